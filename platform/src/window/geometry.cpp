// Window and client rectangles, coordinate mapping, hit testing, screen metrics.
#include "platform/error.h"
#include "window/nonclient.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform {

namespace detail {

RECT WindowScreenRect(HWND hwnd) {
  if (!Lookup(hwnd)) return RECT{};
  // A child's rect is relative to its parent's client area, a top-level rect to the screen. A
  // child at (10,20) in a parent whose client area starts at (100,50) lands at (110,70).
  POINT origin = hwnd->parent ? ClientOrigin(hwnd->parent) : POINT{};
  RECT r = hwnd->rect;
  OffsetRect(&r, origin.x, origin.y);
  return r;
}

RECT ClientScreenRect(HWND hwnd) {
  if (!Lookup(hwnd)) return RECT{};
  POINT o = ClientOrigin(hwnd);
  SIZE size = ClientSize(hwnd);
  return RECT{o.x, o.y, o.x + size.cx, o.y + size.cy};
}

// Starts from the whole screen and cuts it down by the client area of hwnd and of each ancestor,
// so the result is in screen coordinates. It is empty as soon as one step leaves nothing.
RECT VisibleClientClip(HWND hwnd) {
  if (!Lookup(hwnd) || !VisibleChain(hwnd)) return RECT{};
  const Surface& screen = WS().screen;
  RECT clip{0, 0, screen.width, screen.height};
  for (HWND h = hwnd; h; h = h->parent) {
    RECT client = ClientScreenRect(h);
    if (!IntersectRect(&clip, &clip, &client)) return RECT{};
  }
  return clip;
}

}  // namespace detail

BOOL GetWindowRect(HWND hwnd, RECT* out) {
  if (!detail::Checked(hwnd)) return FALSE;
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *out = detail::WindowScreenRect(hwnd);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* out) {
  if (!detail::Checked(hwnd)) return FALSE;
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SIZE size = detail::ClientSize(hwnd);
  *out = RECT{0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* pt) {
  if (!detail::Checked(hwnd)) return FALSE;
  if (!pt) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT o = detail::ClientOrigin(hwnd);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
  if (!detail::Checked(hwnd)) return FALSE;
  if (!pt) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT o = detail::ClientOrigin(hwnd);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

// A null window on either side stands for the screen, whose origin is (0,0).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
  if ((from && !detail::Checked(from)) || (to && !detail::Checked(to))) return 0;
  POINT a = from ? detail::ClientOrigin(from) : POINT{};
  POINT b = to ? detail::ClientOrigin(to) : POINT{};
  // Going through screen coordinates adds the source origin and takes off the target's: from
  // (100,50) to (30,20), every point moves by (70,30).
  int dx = a.x - b.x;
  int dy = a.y - b.y;
  for (UINT i = 0; points && i < count; ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  // Two windows with the same origin also return 0, so the cleared error tells that apart from a
  // rejected handle.
  SetLastError(ERROR_SUCCESS);
  // The offsets are packed as 16-bit words, x low and y high; -5 becomes 0xFFFB and must be read
  // back as signed.
  return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace {

// Descends from a window known to contain the point. Children are tried from the last, which is
// topmost, and the first visible one that contains the point decides; its siblings below are not
// looked at.
HWND DeepestAt(HWND hwnd, POINT screenPt) {
  RECT client = detail::ClientScreenRect(hwnd);
  if (!PtInRect(&client, screenPt)) return hwnd;  // on its non-client parts
  for (auto it = hwnd->children.rbegin(); it != hwnd->children.rend(); ++it) {
    HWND child = *it;
    // Hidden children are passed over, so the point reaches what lies beneath them.
    if (!child->visibleSelf()) continue;
    RECT r = detail::WindowScreenRect(child);
    if (PtInRect(&r, screenPt)) return DeepestAt(child, screenPt);
  }
  return hwnd;
}

}  // namespace

// Disabled windows are found too; StylusTarget in the input code is what turns them away.
HWND WindowFromPoint(POINT screenPt) {
  auto& tops = WS().topLevel;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    HWND top = *it;
    if (!top->visibleSelf()) continue;
    RECT r = detail::WindowScreenRect(top);
    if (PtInRect(&r, screenPt)) return DeepestAt(top, screenPt);
  }
  return nullptr;
}

// Unlike WindowFromPoint this looks only one level down and also finds hidden children. Child
// rects are already in the parent's client coordinates, so they are compared directly. A point
// outside the client area gives null, one that hits no child gives the parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPt) {
  if (!detail::Checked(parent)) return nullptr;
  RECT client{};
  GetClientRect(parent, &client);
  if (!PtInRect(&client, clientPt)) return nullptr;
  for (auto it = parent->children.rbegin(); it != parent->children.rend(); ++it) {
    if (PtInRect(&(*it)->rect, clientPt)) return *it;
  }
  return parent;
}

int GetSystemMetrics(int index) {
  const Surface& screen = WS().screen;
  switch (index) {
    case SM_CXSCREEN:
      return screen.width;
    case SM_CYSCREEN:
      return screen.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 13;
    default:
      return 0;
  }
}

// ResizeScreen later keeps the distance of this area's right and bottom edges from the screen's
// edges.
void SetWorkArea(const RECT& area) {
  WS().workArea = area;
}

RECT GetWorkArea() {
  return WS().workArea;
}

// The unnamed second and last parameters are ignored. For both supported actions data must point
// to a RECT; setting the area only stores it and sends no message.
BOOL SystemParametersInfo(UINT action, UINT, void* data, UINT) {
  if (!data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  switch (action) {
    case SPI_GETWORKAREA:
      *static_cast<RECT*>(data) = WS().workArea;
      return TRUE;
    case SPI_SETWORKAREA:
      WS().workArea = *static_cast<const RECT*>(data);
      return TRUE;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

}  // namespace platform
