// SelectObject for a handle of any kind; fonts go to the text module's overload.
#include "gdi/registry.h"

namespace platform {

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  if (!detail::LiveDC(hdc)) return nullptr;
  GdiObject* live = detail::LiveObject(obj);
  if (!live) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  switch (live->kind) {
    case GdiKind::Bitmap:
      return SelectObject(hdc, static_cast<HBITMAP>(live));
    case GdiKind::Brush:
      return SelectObject(hdc, static_cast<HBRUSH>(live));
    case GdiKind::Pen:
      return SelectObject(hdc, static_cast<HPEN>(live));
    case GdiKind::Font:
      return SelectObject(hdc, static_cast<HFONT>(live));
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

}  // namespace platform
