// Lines with the selected pen: MoveToEx, LineTo, Polyline.
#include <algorithm>
#include <cstdlib>

#include "gdi/pen.h"

namespace platform {

namespace detail {

namespace {

// Dashes: this many pixels on, then as many off.
constexpr long long kDashOn = 6;
constexpr long long kDashOff = 3;

// Division rounding toward negative infinity (b > 0); 128 bits because a
// product of two far-apart coordinates does not fit in 64.
long long FloorDiv(__int128 a, __int128 b) {
  return static_cast<long long>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

}  // namespace

bool PenVisible(const Canvas& canvas) {
  const Pen* pen = canvas.dc->pen;
  return pen && pen->style != PS_NULL;
}

void StampPen(Canvas& canvas, long long x, long long y) {
  const Pen& pen = *canvas.dc->pen;
  const std::uint32_t pixel = PixelFromColorref(pen.color);
  if (pen.width <= 1) {
    canvas.Plot(x, y, pixel);
    return;
  }
  const long long half = pen.width / 2;
  canvas.Fill(canvas.Clipped(x - half, y - half, x - half + pen.width, y - half + pen.width), pixel);
}

void PenSegment(Canvas& canvas, long long x0, long long y0, long long x1, long long y1) {
  if (!PenVisible(canvas)) return;
  const long long dx = x1 - x0, dy = y1 - y0;
  const long long adx = std::llabs(dx), ady = std::llabs(dy);
  const long long steps = std::max(adx, ady);
  if (steps == 0) return;
  const bool xMajor = adx >= ady;
  const long long major0 = xMajor ? x0 : y0;
  const long long dir = (xMajor ? dx : dy) > 0 ? 1 : -1;
  // Only the steps whose major coordinate can reach the clip (widened by the pen).
  const long long reach = canvas.dc->pen->width;
  const long long lo = (xMajor ? canvas.clip.left : canvas.clip.top) - reach;
  const long long hi = (xMajor ? canvas.clip.right : canvas.clip.bottom) + reach;
  long long first = dir > 0 ? lo - major0 : major0 - hi;
  long long last = dir > 0 ? hi - major0 : major0 - lo;
  first = std::max(first, 0LL);
  last = std::min(last, steps - 1);
  const long long minorDelta = xMajor ? dy : dx;
  const long long dashPeriod = kDashOn + kDashOff;
  const bool dashed = canvas.dc->pen->style == PS_DASH;
  for (long long i = first; i <= last; ++i) {
    if (dashed && i % dashPeriod >= kDashOn) continue;
    // The minor coordinate rounded to the nearest pixel, halves upward.
    const long long minor =
        FloorDiv(static_cast<__int128>(2 * i) * minorDelta + steps, 2 * static_cast<__int128>(steps));
    const long long major = major0 + dir * i;
    if (xMajor) {
      StampPen(canvas, major, y0 + minor);
    } else {
      StampPen(canvas, x0 + minor, major);
    }
  }
}

}  // namespace detail

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->penPos;
  dc->penPos = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  POINT from = canvas->dc->penPos;
  detail::PenSegment(*canvas, canvas->X(from.x), canvas->Y(from.y), canvas->X(x), canvas->Y(y));
  canvas->dc->penPos = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  for (int i = 1; i < count; ++i) {
    detail::PenSegment(*canvas, canvas->X(points[i - 1].x), canvas->Y(points[i - 1].y),
                       canvas->X(points[i].x), canvas->Y(points[i].y));
  }
  return TRUE;
}

}  // namespace platform
