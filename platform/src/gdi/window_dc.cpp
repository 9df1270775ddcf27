// Contexts that draw onto the screen: a window's client area, or the whole screen.
#include "gdi/registry.h"
#include "platform/window.h"
#include "window/nonclient.h"
#include "window/window_internal.h"

namespace platform {

namespace {

// The unique_ptr owns the context until AdoptDC takes it and gives back the handle. Both origins
// start at the same base, and clip is in screen coordinates like them.
HDC NewScreenContext(DeviceContext::Type type, HWND hwnd, POINT base, RECT clip) {
  auto dc = std::make_unique<DeviceContext>();
  dc->type = type;
  dc->window = hwnd;
  dc->baseOrigin = base;
  dc->origin = base;
  dc->clip = clip;
  detail::SelectDefaults(*dc);
  return detail::AdoptDC(std::move(dc));
}

}  // namespace

// A null window gives a context over the entire screen surface; its window field stays null, which
// ReleaseDC later compares.
HDC GetDC(HWND hwnd) {
  if (!hwnd) {
    const Surface& screen = detail::ScreenSurface();
    return NewScreenContext(DeviceContext::Type::Screen, nullptr, POINT{0, 0},
                            RECT{0, 0, screen.width, screen.height});
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT client = detail::ClientScreenRect(hwnd);
  return NewScreenContext(DeviceContext::Type::Window, hwnd, POINT{client.left, client.top},
                          detail::VisibleClientClip(hwnd));
}

// Differs from GetDC in origin and clip, which come from the whole window rectangle instead of the
// client area.
HDC GetWindowDC(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  RECT whole = detail::WindowScreenRect(hwnd);
  return NewScreenContext(DeviceContext::Type::Window, hwnd, POINT{whole.left, whole.top},
                          detail::VisibleWindowClip(hwnd));
}

// The caller must pass the same window it gave when getting the context, so a screen context is
// released with null. Memory contexts are refused.
int ReleaseDC(HWND hwnd, HDC hdc) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return 0;
  if (dc->type == DeviceContext::Type::Memory || dc->window != hwnd) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  detail::FreeDC(hdc);
  return 1;
}

namespace detail {

// Marks the screen dirty before handing it out, because the caller then writes through the pointer
// directly.
Surface* ScreenTarget() {
  MarkScreenDirty();
  return &ScreenSurface();
}

const Surface* ScreenSource() {
  return &ScreenSurface();
}

}  // namespace detail

}  // namespace platform
