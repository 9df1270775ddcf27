// Ellipse: filled with the brush, outlined with the pen, inside its box
// (right and bottom edges excluded).
#include <algorithm>
#include <cmath>

#include "gdi/pen.h"

namespace platform {

namespace {

struct Span {
  long long x0 = 0, x1 = -1;  // inclusive; empty when x1 < x0
  bool Empty() const { return x1 < x0; }
};

// The ellipse inscribed in the box; a pixel belongs to it when its centre does.
struct EllipseShape {
  double cx, cy, rx, ry;
  long long top, bottom;  // rows [top, bottom)

  Span Row(long long y) const {
    if (y < top || y >= bottom) return {};
    const double dy = static_cast<double>(y) + 0.5 - cy;
    const double k = 1.0 - (dy * dy) / (ry * ry);
    if (k < 0) return {};
    const double half = rx * std::sqrt(k);
    constexpr double kEps = 1e-9;  // centres exactly on the curve count as inside
    return Span{static_cast<long long>(std::ceil(cx - half - 0.5 - kEps)),
                static_cast<long long>(std::floor(cx + half - 0.5 + kEps))};
  }
};

void FillSpan(detail::Canvas& canvas, long long y, long long x0, long long x1Inclusive, std::uint32_t pixel) {
  if (x1Inclusive < x0) return;
  canvas.Fill(canvas.Clipped(x0, y, x1Inclusive + 1, y + 1), pixel);
}

// Stamps the pen on x0..x1 of row y, skipping what no stamp can bring into the clip.
void StampRun(detail::Canvas& canvas, long long y, long long x0, long long x1) {
  const long long reach = canvas.dc->pen->width;
  x0 = std::max(x0, canvas.clip.left - reach);
  x1 = std::min(x1, canvas.clip.right + reach);
  for (long long x = x0; x <= x1; ++x) detail::StampPen(canvas, x, y);
}

// Outline pixels of a row: those of its span not covered by both neighbours' spans.
void OutlineRow(detail::Canvas& canvas, long long y, Span row, Span above, Span below) {
  if (above.Empty() || below.Empty()) {
    StampRun(canvas, y, row.x0, row.x1);
    return;
  }
  const long long innerL = std::max({above.x0, below.x0, row.x0 + 1});
  const long long innerR = std::min({above.x1, below.x1, row.x1 - 1});
  const long long leftEnd = std::min(row.x1, innerL - 1);
  StampRun(canvas, y, row.x0, leftEnd);
  StampRun(canvas, y, std::max(leftEnd + 1, innerR + 1), row.x1);
}

}  // namespace

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  long long l = canvas->X(left), r = canvas->X(right), t = canvas->Y(top), b = canvas->Y(bottom);
  if (r < l) std::swap(l, r);
  if (b < t) std::swap(t, b);
  if (r - l < 1 || b - t < 1) return TRUE;
  const EllipseShape shape{(static_cast<double>(l) + static_cast<double>(r)) / 2,
                           (static_cast<double>(t) + static_cast<double>(b)) / 2,
                           static_cast<double>(r - l) / 2,
                           static_cast<double>(b - t) / 2,
                           t,
                           b};
  const bool pen = detail::PenVisible(*canvas);
  const Brush* brush = canvas->dc->brush;
  const bool fill = brush && !brush->null;
  const long long reach = pen ? canvas->dc->pen->width : 0;
  const long long y0 = std::max(t, canvas->clip.top - reach), y1 = std::min(b, canvas->clip.bottom + reach);
  for (long long y = y0; y < y1; ++y) {
    const Span row = shape.Row(y);
    if (row.Empty()) continue;
    if (fill) {
      // Under a pen only the inside is the brush's; the pen covers the edge.
      const Span inner = pen ? Span{row.x0 + 1, row.x1 - 1} : row;
      FillSpan(*canvas, y, inner.x0, inner.x1, PixelFromColorref(brush->color));
    }
    if (pen) OutlineRow(*canvas, y, row, shape.Row(y - 1), shape.Row(y + 1));
  }
  return TRUE;
}

}  // namespace platform
