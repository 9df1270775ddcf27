// Rectangle fills: FillRect and the pattern raster operations of PatBlt.
#include <algorithm>

#include "gdi/canvas.h"

namespace platform {

namespace {

// Replaces each pixel by op of its old value. Nothing is checked here, so the rectangle must come
// from Clipped.
template <class Op>
void ModifyRect(detail::Canvas& canvas, const RECT& clipped, Op op) {
  for (int y = clipped.top; y < clipped.bottom; ++y) {
    std::uint32_t* row = canvas.Row(y);
    for (int x = clipped.left; x < clipped.right; ++x) row[x] = op(row[x]);
  }
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH hbrush) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return 0;
  const Brush* brush = detail::ResolveBrush(hbrush);
  if (!brush) return 0;
  // A null brush paints nothing, yet the call succeeds.
  if (brush->null) return 1;
  // Clipped makes an inverted rectangle empty, so unlike PatBlt nothing is drawn for it.
  RECT target = canvas->Clipped(canvas->X(rect->left), canvas->Y(rect->top), canvas->X(rect->right),
                                canvas->Y(rect->bottom));
  canvas->Fill(target, PixelFromColorref(brush->color));
  return 1;
}

// Paints with the brush selected in the context. Without a usable brush, the two pattern
// operations draw nothing and still succeed, while the other three never look at it.
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  long long left = canvas->X(x), top = canvas->Y(y);
  // Summed in 64 bits, so large sizes cannot overflow. x = 10 with w = -4 gives 10 and 6, swapped
  // below to cover columns 6 to 9.
  long long right = left + w, bottom = top + h;
  if (right < left) std::swap(left, right);  // a negative size extends left or up
  if (bottom < top) std::swap(top, bottom);
  RECT r = canvas->Clipped(left, top, right, bottom);
  const Brush* brush = canvas->dc->brush;
  const std::uint32_t pattern = brush ? PixelFromColorref(brush->color) : 0;
  const bool noPattern = !brush || brush->null;
  switch (rop) {
    case PATCOPY:
      if (!noPattern) canvas->Fill(r, pattern);
      return TRUE;
    case PATINVERT:
      if (!noPattern) ModifyRect(*canvas, r, [pattern](std::uint32_t p) { return p ^ pattern; });
      return TRUE;
    case DSTINVERT:
      // The mask keeps the unused top byte zero: 0x00FF0000 becomes 0x0000FFFF.
      ModifyRect(*canvas, r, [](std::uint32_t p) { return ~p & 0x00FFFFFF; });
      return TRUE;
    case BLACKNESS:
      canvas->Fill(r, 0x000000);
      return TRUE;
    case WHITENESS:
      canvas->Fill(r, 0xFFFFFF);
      return TRUE;
    // Source operations end up here too when passed directly, and leave the pixels unchanged.
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}

}  // namespace platform
