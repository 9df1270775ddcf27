// Font records: creation, description, selection and metrics.
#include "gdi/objects.h"
#include "platform/error.h"
#include "text/font_face.h"
#include "text/text_internal.h"

namespace platform {

// The face is obtained first, so a description with no usable face returns null before a record or
// handle exists.
HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto face = detail::FaceForLogFont(*lf);
  if (!face) return nullptr;
  auto font = std::make_unique<Font>();
  // The record keeps the caller's description unchanged, so GetObject later reports the requested
  // height and weight, not values worked out by the face.
  font->desc = *lf;
  font->face = std::move(face);
  return detail::Adopt(std::move(font));
}

int GetObject(HFONT font, int size, LOGFONT* out) {
  Font* record = detail::LiveAs(font, GdiKind::Font);
  if (!record) return 0;
  // A null buffer is a size query: it ignores size, but still needs a live font handle.
  if (!out) return static_cast<int>(sizeof(LOGFONT));
  if (size < static_cast<int>(sizeof(LOGFONT))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  *out = record->desc;
  return static_cast<int>(sizeof(LOGFONT));
}

HFONT SelectObject(HDC hdc, HFONT font) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return nullptr;
  // Both handles are resolved before dc->font is passed on, so if either fails the current
  // selection stays as it was.
  Font* record = detail::LiveAs(font, GdiKind::Font);
  if (!record) return nullptr;
  return detail::ReplaceSelected(dc->font, record);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  if (!tm) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return FALSE;
  FontFace* face = detail::FaceOf(dc);
  if (!face) return FALSE;
  *tm = face->Metrics();
  return TRUE;
}

}  // namespace platform
