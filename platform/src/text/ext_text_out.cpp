// ExtTextOut: one run of text at a point, with optional opaque and clip rectangles.
#include <algorithm>
#include <numeric>

#include "gdi/objects.h"
#include "platform/error.h"
#include "text/font_face.h"
#include "text/text_internal.h"

namespace platform {

namespace {

// Draws one run of text with its top left at a point. ExtTextOut resolves the DC, its face and its
// surface, narrows the clip, fills the backgrounds and draws the glyphs last, so that no fill
// covers them. Positions come in relative to the DC origin, which is added before anything touches
// the surface.
RECT ToTarget(const DeviceContext& dc, const RECT& r) {
  return {r.left + dc.origin.x, r.top + dc.origin.y, r.right + dc.origin.x, r.bottom + dc.origin.y};
}

RECT Intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

}  // namespace

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                const int* dx) {
  if (!text && count > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return FALSE;
  FontFace* face = detail::FaceOf(dc);
  if (!face) return FALSE;
  Surface* surface = detail::TargetSurface(dc);
  if (!surface) return FALSE;

  RECT clip = dc->clip;
  if (rect && (options & ETO_CLIPPED)) clip = Intersect(clip, ToTarget(*dc, *rect));
  // Filled before the count is tested, so a call without text can be used to paint just a
  // rectangle.
  if (rect && (options & ETO_OPAQUE))
    text::FillClipped(*surface, dc->clip, ToTarget(*dc, *rect), dc->bkColor);
  if (count == 0) return TRUE;

  const std::u16string_view view(text, count);
  // Given advances replace the measured width: 5, 6 and 7 make 18. The array must hold count
  // entries.
  const int width = dx ? std::accumulate(dx, dx + count, 0) : text::Measure(*face, view, nullptr);
  const int tx = x + dc->origin.x;
  const int ty = y + dc->origin.y;
  if (dc->bkMode == OPAQUE)
    text::FillClipped(*surface, clip, {tx, ty, tx + width, ty + face->Height()}, dc->bkColor);
  text::DrawRun(*surface, clip, tx, ty + face->Ascent(), *face, view, dx, dc->textColor);
  return TRUE;
}

}  // namespace platform
