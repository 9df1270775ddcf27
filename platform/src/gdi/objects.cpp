/*
 * Creates solid brushes and pens and deletes drawing objects of any kind. The create calls fill in
 * a fresh object and hand it to the registry through Adopt, which owns it from then on.
 * DeleteObject looks a handle up there before using it, and the typed overloads all end in the
 * HGDIOBJ one.
 */
#include "gdi/objects.h"

#include <algorithm>

#include "gdi/registry.h"

namespace platform {

namespace {
// Wider pens are drawn at this width; nothing on a small screen needs more.
constexpr int kMaxPenWidth = 100;
}  // namespace

HBRUSH CreateSolidBrush(COLORREF color) {
  auto brush = std::make_unique<Brush>();
  // Drops the top byte: 0xFF0000FF is stored as 0x000000FF.
  brush->color = color & 0x00FFFFFF;
  return detail::Adopt(std::move(brush));
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto pen = std::make_unique<Pen>();
  pen->style = style;
  // Width 0 is the thinnest pen, as 1; dashes are always thin.
  pen->width = (width < 1 || style == PS_DASH) ? 1 : std::min(width, kMaxPenWidth);
  pen->color = color & 0x00FFFFFF;
  return detail::Adopt(std::move(pen));
}

BOOL DeleteObject(HGDIOBJ obj) {
  GdiObject* live = detail::LiveObject(obj);
  if (!live) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (live->stock) return TRUE;
  // Saved context states count here too, so an object can be busy although no context has it
  // selected at the moment.
  if (live->selectedIn > 0) {
    SetLastError(ERROR_BUSY);
    return FALSE;
  }
  detail::FreeObject(live);
  return TRUE;
}

BOOL DeleteObject(HBRUSH brush) {
  // The cast picks the HGDIOBJ overload; without it this function would call itself.
  return DeleteObject(static_cast<HGDIOBJ>(brush));
}
BOOL DeleteObject(HPEN pen) {
  return DeleteObject(static_cast<HGDIOBJ>(pen));
}
BOOL DeleteObject(HBITMAP bmp) {
  return DeleteObject(static_cast<HGDIOBJ>(bmp));
}
BOOL DeleteObject(HFONT font) {
  return DeleteObject(static_cast<HGDIOBJ>(font));
}

}  // namespace platform
