// The window system's side of the non-client area: repaint, size changes and
// the stylus held by a scroll bar.
#include "window/nonclient.h"

#include "window/window_state.h"

namespace platform::detail {

void NonClientChanged(HWND hwnd) {
  if (!Lookup(hwnd)) return;
  InvalidateRect(hwnd, nullptr, TRUE);
  InvalidateNonClient(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
}

void BeginNonClientTracking(HWND hwnd, LRESULT hit) {
  WS().ncTrack = hwnd;
  WS().ncTrackHit = hit;
}

void EndNonClientTracking() {
  WS().ncTrack = nullptr;
}

HWND NonClientTrackingWindow() {
  return Lookup(WS().ncTrack) ? WS().ncTrack : nullptr;
}

}  // namespace platform::detail
