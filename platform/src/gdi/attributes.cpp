// Text colour, background colour and background mode of a context.
#include "gdi/registry.h"

namespace platform {

// Reads and sets a context's text colour, background colour and background mode. Setters return
// the previous value so that a caller can restore it; without a live context the colour calls give
// CLR_INVALID and the mode calls 0.
COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->textColor;
  dc->textColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetTextColor(HDC hdc) {
  DeviceContext* dc = detail::LiveDC(hdc);
  return dc ? dc->textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return CLR_INVALID;
  COLORREF old = dc->bkColor;
  // Drops the top byte, so 0xFF112233 is kept as 0x112233 and a stored colour cannot equal
  // CLR_INVALID.
  dc->bkColor = color & 0x00FFFFFF;
  return old;
}

COLORREF GetBkColor(HDC hdc) {
  DeviceContext* dc = detail::LiveDC(hdc);
  return dc ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return 0;
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    // Zero is neither mode, so it can only mean failure.
    return 0;
  }
  int old = dc->bkMode;
  dc->bkMode = mode;
  return old;
}

int GetBkMode(HDC hdc) {
  DeviceContext* dc = detail::LiveDC(hdc);
  return dc ? dc->bkMode : 0;
}

}  // namespace platform
