// Selecting bitmaps, brushes and pens into contexts.
#include <algorithm>

#include "gdi/registry.h"

namespace platform {

HBITMAP SelectObject(HDC hdc, HBITMAP hbmp) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return nullptr;
  Bitmap* bmp = detail::LiveAs(hbmp, GdiKind::Bitmap);
  if (!bmp) return nullptr;
  if (dc->type != DeviceContext::Type::Memory) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (bmp == dc->bitmap) return bmp;
  // A bitmap is drawn into through one context at a time (this one's saved
  // states may hold it); a context's own default bitmap belongs to it alone.
  const auto heldHere = std::count_if(dc->saved.begin(), dc->saved.end(),
                                      [bmp](const DeviceContext::Saved& s) { return s.bitmap == bmp; });
  const bool foreignDefault = bmp->stock && bmp != dc->defaultBitmap.get();
  if (bmp->selectedIn > heldHere || foreignDefault) {
    SetLastError(ERROR_BUSY);
    return nullptr;
  }
  return detail::ReplaceSelected(dc->bitmap, bmp);
}

HBRUSH SelectObject(HDC hdc, HBRUSH hbrush) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return nullptr;
  Brush* brush = detail::LiveAs(hbrush, GdiKind::Brush);
  if (!brush) return nullptr;
  return detail::ReplaceSelected(dc->brush, brush);
}

HPEN SelectObject(HDC hdc, HPEN hpen) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return nullptr;
  Pen* pen = detail::LiveAs(hpen, GdiKind::Pen);
  if (!pen) return nullptr;
  return detail::ReplaceSelected(dc->pen, pen);
}

HGDIOBJ GetCurrentObject(HDC hdc, int kind) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return nullptr;
  switch (kind) {
    case OBJ_PEN:
      return dc->pen;
    case OBJ_BRUSH:
      return dc->brush;
    case OBJ_FONT:
      return dc->font;
    case OBJ_BITMAP:
      return dc->bitmap;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
  }
}

}  // namespace platform
