// The screen surface that windows paint into, and presenting it.
#include "platform/backend.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform::detail {

Surface& ScreenSurface() {
  return WS().screen;
}

void MarkScreenDirty() {
  WS().screenDirty = true;
}

void InitScreen() {
  SIZE size = HasBackend() ? CurrentBackend().ScreenSize() : SIZE{};
  WS().screen = Surface(size.cx, size.cy, kDesktopPixel);
  // Only the top edge of the work area survives, so ResetWindowSystem sets it before calling this.
  WS().workArea = RECT{0, WS().workArea.top, size.cx, size.cy};
  WS().screenDirty = true;
}

void PresentIfDirty() {
  auto& ws = WS();
  // Without a backend the flag stays set, so the surface is still presented once there is one.
  if (!ws.screenDirty || !HasBackend()) return;
  ws.screenDirty = false;
  CurrentBackend().Present(ws.screen);
}

}  // namespace platform::detail
