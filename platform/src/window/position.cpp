// Showing, enabling, moving and restacking windows.
#include <algorithm>

#include "platform/error.h"
#include "window/nonclient.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform {

namespace {

bool IsShowCommand(int cmd) {
  return cmd != SW_HIDE && cmd != SW_MINIMIZE;
}

bool ActivatesOnShow(int cmd) {
  return cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE && cmd != SW_HIDE &&
         cmd != SW_MINIMIZE;
}

void InvalidateWindowAndAbove(HWND hwnd) {
  detail::InvalidateWholeWindow(hwnd);
}

}  // namespace

namespace detail {

// Takes the window off the screen without sending it a message; ShowWindow has already sent
// WM_SHOWWINDOW by the time it calls this. The screen rectangle is read before WS_VISIBLE is
// cleared, so that the area the window filled can still be repainted afterwards.
void Hide(HWND hwnd) {
  RECT was = detail::VisibleWindowClip(hwnd);
  hwnd->style &= ~WS_VISIBLE;
  detail::PaintStateChanged();
  // Pending painting is dropped, since ShowWindow invalidates the whole window again when it is
  // next shown.
  hwnd->update = RECT{};
  hwnd->erase = false;
  hwnd->ncDirty = false;
  detail::InvalidateScreenArea(was);
  // The capture may belong to a descendant, so the whole subtree is tested.
  if (detail::IsAncestorOrSelf(hwnd, WS().capture)) ReleaseCapture();
  if (!hwnd->parent && WS().active == hwnd) {
    WS().active = nullptr;
    detail::ActivateAfterLoss(hwnd);
  }
}

}  // namespace detail

namespace {

// The sibling list runs from bottom to top: HWND_BOTTOM goes to the front, and HWND_TOP, the
// topmost values or a handle that is not a sibling go to the back. With {A, B, C}, placing A after
// C first leaves {B, C} and then gives {B, A, C}. Naming w itself puts it on top, because it has
// already been removed when the search runs.
void PlaceInZOrder(Window* w, HWND insertAfter) {
  auto& siblings = detail::Siblings(w);
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
  if (insertAfter == HWND_TOPMOST) {
    w->exStyle |= WS_EX_TOPMOST;
  } else if (insertAfter == HWND_NOTOPMOST) {
    w->exStyle &= ~WS_EX_TOPMOST;
  }
  auto target = std::find(siblings.begin(), siblings.end(), insertAfter);
  if (insertAfter == HWND_BOTTOM) {
    siblings.insert(siblings.begin(), w);
  } else if (insertAfter && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST &&
             target != siblings.end()) {
    siblings.insert(target, w);  // just below the given sibling
  } else {
    siblings.push_back(w);
  }
  if (!w->parent) detail::NormalizeTopLevelOrder();
}

// The bounding box of what of a lies outside b.
RECT BoundsOfDifference(const RECT& a, const RECT& b) {
  RECT overlap{};
  // Without an overlap all of a is exposed. Otherwise up to four strips around the overlap are
  // joined into one box, which can again be all of a: {0,0,100,50} against {10,10,110,60} leaves a
  // top and a left strip whose box is {0,0,100,50}.
  if (!IntersectRect(&overlap, &a, &b)) return a;
  RECT out{};
  auto add = [&out](RECT strip) { UnionRect(&out, &out, &strip); };
  if (b.top > a.top) add(RECT{a.left, a.top, a.right, overlap.top});
  if (b.bottom < a.bottom) add(RECT{a.left, overlap.bottom, a.right, a.bottom});
  if (b.left > a.left) add(RECT{a.left, overlap.top, overlap.left, overlap.bottom});
  if (b.right < a.right) add(RECT{overlap.right, overlap.top, a.right, overlap.bottom});
  return out;
}

// Without redraw the parts that stay in place are left alone. Nothing copies
// pixels along, so a moved window is repainted where it now is, and what it
// uncovered or newly covers is repainted too.
void RepaintOnlyExposed(HWND hwnd, const RECT& oldScreen, bool moved) {
  RECT newScreen = detail::VisibleWindowClip(hwnd);
  detail::InvalidateScreenArea(BoundsOfDifference(oldScreen, newScreen));
  // Non-client parts move with the edges, over what was client area.
  RECT in = detail::NonClientInsets(hwnd);
  if (moved || in.left || in.top || in.right || in.bottom) {
    InvalidateWindowAndAbove(hwnd);
    return;
  }
  // Here the window was neither moved nor has edges of its own, so only growth needs paint: from
  // {0,0,100,50} to {0,0,120,50} this is {100,0,120,50}. Shrinking exposes nothing of the window
  // itself.
  RECT exposed = BoundsOfDifference(newScreen, oldScreen);
  if (IsRectEmpty(&exposed)) return;
  POINT o = detail::ClientOrigin(hwnd);
  OffsetRect(&exposed, -o.x, -o.y);
  InvalidateRect(hwnd, &exposed, TRUE);
}

// The size is told before the move, and the handle is looked up in between because the size
// handler may destroy the window.
void NotifyGeometry(HWND hwnd, bool moved, bool sized) {
  if (sized) detail::SendSize(hwnd);
  if (moved && detail::Lookup(hwnd)) detail::SendMove(hwnd);
}

}  // namespace

// Returns whether the window was visible before, not whether the call succeeded. Message and
// repaint happen only on a change, but a visible top-level window can still be activated by
// showing it again.
BOOL ShowWindow(HWND hwnd, int cmd) {
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  bool wasVisible = w->visibleSelf();
  bool show = IsShowCommand(cmd);
  if (show != wasVisible) {
    detail::PaintStateChanged();
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, and w must not be touched then.
    if (!detail::Lookup(hwnd)) return wasVisible;
    if (show) {
      w->style |= WS_VISIBLE;
      InvalidateWindowAndAbove(hwnd);
    } else {
      detail::Hide(hwnd);
    }
  }
  if (show && !w->parent && ActivatesOnShow(cmd)) detail::Activate(hwnd, true);
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
  return detail::Lookup(hwnd) && detail::VisibleChain(hwnd) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  bool wasDisabled = !w->enabledSelf();
  // Nothing is sent when the state already matches: disabling a disabled window compares true with
  // true and returns TRUE.
  if (wasDisabled == !enable) return wasDisabled ? TRUE : FALSE;
  if (enable) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (detail::IsAncestorOrSelf(hwnd, WS().focus)) SetFocus(nullptr);
    if (detail::IsAncestorOrSelf(hwnd, WS().capture)) ReleaseCapture();
  }
  SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = detail::Lookup(hwnd);
  return w && w->enabledSelf() ? TRUE : FALSE;
}

// Applies position, size and stacking first, then repaints, shows or hides, activates, and sends
// the size and move messages last, when the new state is in place.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  detail::PaintStateChanged();
  RECT old = w->rect;
  // Must be read before w->rect changes, as it is the area the window uncovers.
  RECT oldScreen = detail::VisibleWindowClip(hwnd);
  RECT next = old;
  if (!(flags & SWP_NOMOVE)) {
    OffsetRect(&next, x - old.left, y - old.top);
  }
  if (!(flags & SWP_NOSIZE)) {
    // Negative sizes become zero. From {10,10,110,60}, x 30, y 10, cx 50 and cy -5 give
    // {30,10,130,60} after the offset and {30,10,80,10} here.
    next.right = next.left + std::max(cx, 0);
    next.bottom = next.top + std::max(cy, 0);
  }
  bool moved = next.left != old.left || next.top != old.top;
  bool sized = (next.right - next.left) != (old.right - old.left) ||
               (next.bottom - next.top) != (old.bottom - old.top);
  w->rect = next;

  bool restacked = false;
  if (!(flags & SWP_NOZORDER)) {
    auto& siblings = detail::Siblings(w);
    std::vector<HWND> before = siblings;
    DWORD exBefore = w->exStyle;
    PlaceInZOrder(w, insertAfter);
    // The style is compared too, as the topmost bit can change while the order stays the same.
    restacked = siblings != before || exBefore != w->exStyle;
  }

  if ((moved || sized || restacked) && w->visibleSelf()) {
    if (flags & SWP_NOREDRAW) {
      RepaintOnlyExposed(hwnd, oldScreen, moved);
    } else {
      detail::InvalidateScreenArea(oldScreen);
      InvalidateWindowAndAbove(hwnd);
    }
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if ((flags & SWP_HIDEWINDOW) && detail::Lookup(hwnd)) ShowWindow(hwnd, SW_HIDE);
  if (!w->parent && !(flags & SWP_NOACTIVATE) && !(flags & SWP_NOZORDER) && w->visibleSelf() &&
      insertAfter != HWND_BOTTOM && detail::Lookup(hwnd)) {
    detail::Activate(hwnd, true);
  }
  if (detail::Lookup(hwnd)) NotifyGeometry(hwnd, moved, sized);
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW);
  return SetWindowPos(hwnd, nullptr, x, y, width, height, flags);
}

// SWP_NOACTIVATE is not passed, so a visible top-level window is also activated.
BOOL BringWindowToTop(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

}  // namespace platform
