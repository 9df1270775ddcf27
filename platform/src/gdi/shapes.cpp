// Filled shapes: Rectangle and Polygon (brush inside, pen outline), DrawFocusRect.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/pen.h"

namespace platform {

namespace {

// A missing or null brush leaves the interior as it was. The right and bottom edges are not part
// of the area.
void FillWithBrush(detail::Canvas& canvas, long long l, long long t, long long r, long long b) {
  const Brush* brush = canvas.dc->brush;
  if (!brush || brush->null) return;
  canvas.Fill(canvas.Clipped(l, t, r, b), PixelFromColorref(brush->color));
}

// The outline of a rectangle as four pen-wide bands centred on its edge pixels.
void RectOutline(detail::Canvas& canvas, long long l, long long t, long long r, long long b) {
  // The pen is used without a null test; Rectangle calls this only after PenVisible.
  const Pen& pen = *canvas.dc->pen;
  if (pen.style == PS_DASH) {  // dashes follow the edge clockwise from the top-left corner
    const long long right = r - 1, bottom = b - 1;
    // PenSegment leaves out its end point, so a corner is drawn by the side that starts there. The
    // dash pattern restarts on each side: with l = 0 and r = 10 the top side covers x 0 to 8 and
    // draws 0 to 5.
    detail::PenSegment(canvas, l, t, right, t);
    detail::PenSegment(canvas, right, t, right, bottom);
    detail::PenSegment(canvas, right, bottom, l, bottom);
    detail::PenSegment(canvas, l, bottom, l, t);
    // For a 1x1 rectangle all four segments have zero length and draw nothing, so this stamp is
    // its only pixel.
    if (right == l || bottom == t) detail::StampPen(canvas, right, bottom);  // a line: its end is drawn too
    return;
  }
  const std::uint32_t pixel = PixelFromColorref(pen.color);
  // Width 3 gives h = 1 and covers one pixel on both sides of the edge; width 2 also gives h = 1
  // and covers the edge and the pixel above or left of it.
  const long long w = pen.width, h = pen.width / 2;
  const long long right = r - 1, bottom = b - 1;
  canvas.Fill(canvas.Clipped(l - h, t - h, right - h + w, t - h + w), pixel);
  canvas.Fill(canvas.Clipped(l - h, bottom - h, right - h + w, bottom - h + w), pixel);
  canvas.Fill(canvas.Clipped(l - h, t - h, l - h + w, bottom - h + w), pixel);
  canvas.Fill(canvas.Clipped(right - h, t - h, right - h + w, bottom - h + w), pixel);
}

void Normalize(long long& a, long long& b) {
  if (b < a) std::swap(a, b);
}

// Even-odd fill of a polygon at pixel centres, so shared edges are not painted twice.
void FillPolygon(detail::Canvas& canvas, const std::vector<std::pair<double, double>>& pts) {
  const Brush* brush = canvas.dc->brush;
  if (!brush || brush->null) return;
  const std::uint32_t pixel = PixelFromColorref(brush->color);
  std::vector<double> crossings;
  // Walks the rows of the clip, not of the polygon; a row the polygon misses collects no crossings
  // and fills nothing.
  for (int y = canvas.clip.top; y < canvas.clip.bottom; ++y) {
    const double cy = y + 0.5;
    crossings.clear();
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto& [ax, ay] = pts[i];
      const auto& [bx, by] = pts[(i + 1) % pts.size()];
      // Skips edges that lie wholly on one side of the row centre. Horizontal edges are among
      // them, so by - ay below is not zero.
      if ((ay <= cy) == (by <= cy)) continue;
      crossings.push_back(ax + (cy - ay) * (bx - ax) / (by - ay));
    }
    std::sort(crossings.begin(), crossings.end());
    // Sorted crossings pair up as entry and exit: 2, 5, 8, 11 fills 2 to 5 and 8 to 11 and leaves
    // the gap between as a hole.
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Gives the first pixel whose centre is at or right of the crossing: 2.0 gives 2, 2.6 gives
      // 3. Both ends round alike, so a neighbour sharing the edge starts exactly where this span
      // stops.
      const long long x0 = static_cast<long long>(std::ceil(crossings[i] - 0.5));
      const long long x1 = static_cast<long long>(std::ceil(crossings[i + 1] - 0.5));
      canvas.Fill(canvas.Clipped(x0, y, x1, y + 1), pixel);
    }
  }
}

}  // namespace

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  long long l = canvas->X(left), r = canvas->X(right), t = canvas->Y(top), b = canvas->Y(bottom);
  // Corners may come in either order here, while DrawFocusRect draws nothing for swapped ones.
  Normalize(l, r);
  Normalize(t, b);
  if (r - l < 1 || b - t < 1) return TRUE;
  if (!detail::PenVisible(*canvas)) {
    // Without a pen the filled area is one pixel smaller on the right and bottom.
    FillWithBrush(*canvas, l, t, r - 1, b - 1);
    return TRUE;
  }
  // The fill goes first because a wide pen reaches inside the edge and would be painted over. It
  // leaves the edge pixels alone, so the gaps of a dashed pen keep what was there before.
  FillWithBrush(*canvas, l + 1, t + 1, r - 1, b - 1);
  RectOutline(*canvas, l, t, r, b);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  std::vector<std::pair<double, double>> pts;
  pts.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    pts.emplace_back(static_cast<double>(canvas->X(points[i].x)),
                     static_cast<double>(canvas->Y(points[i].y)));
  }
  FillPolygon(*canvas, pts);
  for (int i = 0; i < count; ++i) {
    const POINT& a = points[i];
    // The modulo closes the shape: with three points the last segment runs from point 2 back to
    // point 0. PenSegment checks the pen itself, so a null pen leaves just the fill.
    const POINT& b = points[(i + 1) % count];
    detail::PenSegment(*canvas, canvas->X(a.x), canvas->Y(a.y), canvas->X(b.x), canvas->Y(b.y));
  }
  return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  long long l = canvas->X(rect->left), r = canvas->X(rect->right);
  long long t = canvas->Y(rect->top), b = canvas->Y(rect->bottom);
  if (r <= l || b <= t) return TRUE;
  // Every other pixel inverted, so drawing it twice removes it.
  auto invert = [&](long long x, long long y) {
    // Tested per pixel because the fixed edge, such as t or r - 1, can lie outside the clip even
    // when span is not empty.
    if (x < canvas->clip.left || x >= canvas->clip.right || y < canvas->clip.top || y >= canvas->clip.bottom)
      return;
    std::uint32_t& p = canvas->Row(static_cast<int>(y))[x];
    p ^= 0x00FFFFFF;
  };
  const RECT span = canvas->Clipped(l, t, r, b);
  for (long long x = span.left; x < span.right; ++x) {
    // Parity counts from the unclipped l, so a partial repaint touches the same pixels as a full
    // one.
    if ((x - l) % 2 != 0) continue;
    invert(x, t);
    // On a rectangle one pixel high, a second inversion would undo the first.
    if (b - 1 != t) invert(x, b - 1);
  }
  // Leaves out the top and bottom rows, since a corner inverted by both loops would disappear.
  for (long long y = std::max<long long>(span.top, t + 1); y < std::min<long long>(span.bottom, b - 1); ++y) {
    if ((y - t) % 2 != 0) continue;
    invert(l, y);
    if (r - 1 != l) invert(r - 1, y);
  }
  return TRUE;
}

}  // namespace platform
