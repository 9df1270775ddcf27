// Update regions, WM_PAINT and BeginPaint/EndPaint.
//
// A window's update region is kept as one bounding rectangle. Invalidating a
// window also invalidates what lies above it (its children, later siblings and
// their children) so that they are painted over it again, in order.
#include <vector>

#include "gdi/gdi_internal.h"
#include "gdi/objects.h"
#include "platform/error.h"
#include "platform/gdi.h"
#include "window/nonclient.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform {

namespace {

RECT ClientRectOf(HWND w) {
  SIZE size = detail::ClientSize(w);
  return RECT{0, 0, size.cx, size.cy};
}

bool EqualRects(const RECT& a, const RECT& b) {
  return a == b;
}

// Gives every visible window in paint order after `from` (or all windows when
// from is null) its share of the screen area.
void InvalidateAbove(HWND from, const RECT& screenArea) {
  bool after = from == nullptr;
  for (HWND h : detail::PaintOrder()) {
    if (!after) {
      after = h == from;
      continue;
    }
    RECT whole = detail::VisibleWindowClip(h);
    RECT touched{};
    if (!IntersectRect(&touched, &whole, &screenArea)) continue;
    RECT client = detail::VisibleClientClip(h);
    RECT part{};
    if (!IntersectRect(&part, &client, &screenArea) || !EqualRects(part, touched)) h->ncDirty = true;
    if (IsRectEmpty(&part)) continue;
    POINT o = detail::ClientOrigin(h);
    OffsetRect(&part, -o.x, -o.y);
    detail::AddUpdate(h, part, true);
  }
}

// True when windows painted after `hwnd` (not its own children) lie over all
// of screenArea. Every window paints its whole rectangle, so nothing of hwnd
// would show there: a window raised or uncovered later is invalidated then.
bool CoveredFromAbove(HWND hwnd, const RECT& screenArea) {
  std::vector<RECT> open{screenArea};
  bool after = false;
  for (HWND h : detail::PaintOrder()) {
    if (!after) {
      after = h == hwnd;
      continue;
    }
    if (detail::IsAncestorOrSelf(hwnd, h)) continue;
    const RECT cover = detail::VisibleWindowClip(h);
    if (IsRectEmpty(&cover)) continue;
    std::vector<RECT> next;
    for (const RECT& r : open) {
      RECT overlap{};
      if (!IntersectRect(&overlap, &r, &cover)) {
        next.push_back(r);
        continue;
      }
      // What of r lies outside the cover: up to four strips.
      if (r.top < overlap.top) next.push_back(RECT{r.left, r.top, r.right, overlap.top});
      if (overlap.bottom < r.bottom) next.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
      if (r.left < overlap.left) next.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
      if (overlap.right < r.right) next.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
    }
    open = std::move(next);
    if (open.empty()) return true;
  }
  return false;
}

HWND FirstInvalid(HWND hwnd) {
  if (!hwnd->visibleSelf()) return nullptr;
  if (!IsRectEmpty(&hwnd->update) || hwnd->ncDirty) return hwnd;
  for (HWND child : hwnd->children) {
    if (HWND found = FirstInvalid(child)) return found;
  }
  return nullptr;
}

void SubtractFromUpdate(Window* w, const RECT& r) {
  RECT& u = w->update;
  RECT overlap{};
  if (!IntersectRect(&overlap, &u, &r)) return;
  if (overlap == u) {
    u = RECT{};
    w->erase = false;
    return;
  }
  // Only a full band off one side leaves a rectangle.
  if (overlap.left == u.left && overlap.right == u.right) {
    if (overlap.top == u.top)
      u.top = overlap.bottom;
    else if (overlap.bottom == u.bottom)
      u.bottom = overlap.top;
  } else if (overlap.top == u.top && overlap.bottom == u.bottom) {
    if (overlap.left == u.left)
      u.left = overlap.right;
    else if (overlap.right == u.right)
      u.right = overlap.left;
  }
}

void PaintNow(HWND hwnd) {
  if (detail::Lookup(hwnd) && detail::VisibleChain(hwnd) && (!IsRectEmpty(&hwnd->update) || hwnd->ncDirty)) {
    detail::DeliverPaint(hwnd);
  }
}

}  // namespace

namespace detail {

void AddUpdate(Window* w, const RECT& clientRect, bool erase) {
  RECT r{};
  RECT client = ClientRectOf(w);
  if (!IntersectRect(&r, &client, &clientRect)) return;
  UnionRect(&w->update, &w->update, &r);
  w->erase = w->erase || erase;
}

void InvalidateScreenArea(const RECT& screenRect) {
  Surface& screen = WS().screen;
  RECT area{};
  RECT bounds{0, 0, screen.width, screen.height};
  if (!IntersectRect(&area, &bounds, &screenRect)) return;
  // The desktop shows where no window covers the screen.
  for (LONG y = area.top; y < area.bottom; ++y) {
    for (LONG x = area.left; x < area.right; ++x) screen.at(x, y) = kDesktopPixel;
  }
  MarkScreenDirty();
  InvalidateAbove(nullptr, area);
}

void InvalidateWholeScreen() {
  const Surface& screen = WS().screen;
  InvalidateScreenArea(RECT{0, 0, screen.width, screen.height});
}

LRESULT DeliverPaint(HWND hwnd) {
  Window* w = Checked(hwnd);
  if (!w) return 0;
  LRESULT result = 0;
  if (!IsRectEmpty(&w->update)) {
    w->paintAnswered = false;
    result = SendMessage(hwnd, WM_PAINT, 0, 0);
    if (Lookup(hwnd) && !w->paintAnswered) ValidateRect(hwnd, nullptr);
  }
  // Non-client parts go over the client's edges, after it.
  if (Lookup(hwnd) && w->ncDirty) PaintNonClient(hwnd);
  return result;
}

void InvalidateWholeWindow(HWND hwnd) {
  if (!Lookup(hwnd) || !VisibleChain(hwnd)) return;
  AddUpdate(hwnd, ClientRectOf(hwnd), true);
  hwnd->ncDirty = true;
  InvalidateAbove(hwnd, VisibleWindowClip(hwnd));
}

void InvalidateNonClient(HWND hwnd) {
  if (!Lookup(hwnd) || !VisibleChain(hwnd)) return;
  RECT in = NonClientInsets(hwnd);
  if (in == RECT{}) return;
  hwnd->ncDirty = true;
  // What lies above the window's edges, one strip per side, so that the
  // window's children are left alone.
  RECT whole = WindowScreenRect(hwnd);
  RECT client = ClientScreenRect(hwnd);
  RECT clip = VisibleWindowClip(hwnd);
  const RECT strips[] = {
      {client.right, whole.top, whole.right, whole.bottom},
      {whole.left, client.bottom, client.right, whole.bottom},
      {whole.left, whole.top, client.left, client.bottom},
      {client.left, whole.top, client.right, client.top},
  };
  for (const RECT& strip : strips) {
    RECT part{};
    if (IntersectRect(&part, &strip, &clip)) InvalidateAbove(hwnd, part);
  }
}

HWND NextWindowToPaint() {
  for (HWND top : WS().topLevel) {
    if (HWND found = FirstInvalid(top)) return found;
  }
  return nullptr;
}

}  // namespace detail

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    detail::InvalidateWholeScreen();
    return TRUE;
  }
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  if (!detail::VisibleChain(hwnd)) return TRUE;  // hidden windows are repainted when shown
  RECT client = ClientRectOf(w);
  RECT r{};
  if (!IntersectRect(&r, &client, rect ? rect : &client)) return TRUE;
  POINT o = detail::ClientOrigin(hwnd);
  RECT screenArea = r;
  OffsetRect(&screenArea, o.x, o.y);
  RECT clip = detail::VisibleClientClip(hwnd);
  const bool onScreen = IntersectRect(&screenArea, &screenArea, &clip) != FALSE;
  // A window under others (a tab not shown) would repaint itself and then
  // everything over it for nothing.
  if (onScreen && CoveredFromAbove(hwnd, screenArea)) return TRUE;
  detail::AddUpdate(w, r, erase != FALSE);
  if (onScreen) InvalidateAbove(hwnd, screenArea);
  if (r == client) w->wholeInvalidEpoch = WS().paintEpoch;
  return TRUE;
}

BOOL IsWholeClientPending(HWND hwnd) {
  Window* w = detail::Lookup(hwnd);
  if (!w || w->wholeInvalidEpoch != WS().paintEpoch) return FALSE;
  return w->update == ClientRectOf(w) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  detail::PaintStateChanged();
  w->paintAnswered = true;
  if (!rect) {
    w->update = RECT{};
    w->erase = false;
  } else {
    SubtractFromUpdate(w, *rect);
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!detail::Checked(hwnd)) return FALSE;
  std::vector<HWND> order = detail::PaintOrder();
  bool inside = false;
  for (HWND h : order) {
    if (h == hwnd) inside = true;
    if (!inside) continue;
    if (!detail::IsAncestorOrSelf(hwnd, h)) break;  // past its subtree
    PaintNow(h);
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  bool invalid = !IsRectEmpty(&w->update);
  if (invalid && erase && w->erase) {
    if (HDC hdc = GetDC(hwnd)) {
      POINT o = detail::ClientOrigin(hwnd);
      RECT screenArea = w->update;
      OffsetRect(&screenArea, o.x, o.y);
      detail::IntersectDCClipScreen(hdc, screenArea);
      if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0)) w->erase = false;
      ReleaseDC(hwnd, hdc);
    }
  }
  return invalid ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  Window* w = detail::Checked(hwnd);
  if (!w) return nullptr;
  if (!ps) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HDC hdc = GetDC(hwnd);
  if (!hdc) return nullptr;
  hdc->fromBeginPaint = true;
  w->paintAnswered = true;
  RECT update = w->update;
  bool needErase = w->erase;
  // Validate first: what the paint invalidates again is kept for later.
  detail::PaintStateChanged();
  w->update = RECT{};
  w->erase = false;
  POINT o = detail::ClientOrigin(hwnd);
  RECT screenArea = update;
  OffsetRect(&screenArea, o.x, o.y);
  detail::IntersectDCClipScreen(hdc, screenArea);
  *ps = PAINTSTRUCT{};
  ps->hdc = hdc;
  ps->rcPaint = update;
  if (needErase && !IsRectEmpty(&update)) {
    ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  }
  return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ReleaseDC(hwnd, ps->hdc);
  detail::MarkScreenDirty();
  return TRUE;
}

}  // namespace platform
