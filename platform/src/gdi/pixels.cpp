// Single pixels.
#include "gdi/canvas.h"

namespace platform {

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return CLR_INVALID;
  const long long tx = canvas->X(x), ty = canvas->Y(y);
  // Tested on the 64-bit target coordinates, so the narrowing cast of ty below only sees a value
  // inside the clip.
  if (tx < canvas->clip.left || tx >= canvas->clip.right || ty < canvas->clip.top ||
      ty >= canvas->clip.bottom) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return CLR_INVALID;
  }
  canvas->Row(static_cast<int>(ty))[tx] = PixelFromColorref(color);
  return color & 0x00FFFFFF;
}

// Reads through two lookups: the context gives origin and clip, OpenSource the surface holding the
// pixels.
COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return CLR_INVALID;
  auto source = detail::OpenSource(hdc);
  if (!source) return CLR_INVALID;
  const long long tx = static_cast<long long>(x) + dc->origin.x,
                  ty = static_cast<long long>(y) + dc->origin.y;
  const RECT& c = dc->clip;
  const Surface& s = *source->surface;
  // The surface bounds are tested besides the clip, because tx and ty become indexes into it. With
  // origin.x 10, x = -11 gives tx = -1 and is refused.
  if (tx < c.left || tx >= c.right || ty < c.top || ty >= c.bottom || tx < 0 || ty < 0 || tx >= s.width ||
      ty >= s.height) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return CLR_INVALID;
  }
  return ColorrefFromPixel(s.at(static_cast<int>(tx), static_cast<int>(ty)));
}

}  // namespace platform
