// Text extents: whole widths, fit counts and cumulative extents.
#include <algorithm>

#include "gdi/objects.h"
#include "platform/error.h"
#include "text/font_face.h"
#include "text/text_internal.h"

namespace platform {

namespace {

FontFace* MeasuringFace(HDC hdc, LPCWSTR text, int count) {
  if (count < 0 || (!text && count > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return nullptr;
  return detail::FaceOf(dc);
}

}  // namespace

BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, SIZE* size) {
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FontFace* face = MeasuringFace(hdc, text, count);
  if (!face) return FALSE;
  size->cx = text::Measure(*face, {text, static_cast<size_t>(count)}, nullptr);
  size->cy = face->Height();
  return TRUE;
}

// A negative maxExtent sets no limit: every character fits.
BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
  FontFace* face = MeasuringFace(hdc, text, count);
  if (!face) return FALSE;
  const std::u16string_view view(text, static_cast<size_t>(count));
  const int width = text::Measure(*face, view, dx);
  if (fit) {
    if (maxExtent < 0)
      *fit = count;
    else if (dx)  // both units of a pair, and all of a shaped cluster, share one extent
      *fit = static_cast<int>(std::upper_bound(dx, dx + count, maxExtent) - dx);
    else
      *fit = text::FitCount(*face, view, maxExtent);
  }
  if (size) *size = {width, face->Height()};
  return TRUE;
}

}  // namespace platform
