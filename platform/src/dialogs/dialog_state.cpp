// The state record of dialogs and the conversion from dialog units.
#include "dialogs/dialog_internal.h"
#include "platform/error.h"

namespace platform::dialogs {

// Keeps a dialog's record behind a pointer in the window's extra bytes and converts dialog units
// to pixels. AttachState hands the record to the window, StateOf lends it out and DestroyState
// takes it back and frees it, so a borrowed pointer must not be used after that.
DialogState* StateOf(HWND dialog) {
  if (!IsWindow(dialog)) return nullptr;
  const DWORD saved = GetLastError();
  DialogState* state = nullptr;
  if (GetClassLong(dialog, GCL_CBWNDEXTRA) >= DLGWINDOWEXTRA) {
    state = reinterpret_cast<DialogState*>(GetWindowLong(dialog, kStateOffset));
  }
  SetLastError(saved);
  return state;
}

void AttachState(HWND dialog, std::unique_ptr<DialogState> state) {
  SetWindowLong(dialog, kStateOffset, reinterpret_cast<LONG_PTR>(state.release()));
}

void DestroyState(HWND dialog) {
  std::unique_ptr<DialogState> state(StateOf(dialog));
  if (!state) return;
  SetWindowLong(dialog, kStateOffset, 0);
  if (state->ownsFont && state->font) DeleteObject(state->font);
}

SIZE BaseUnitsOf(HFONT font) {
  // The fallback makes one dialog unit equal one pixel.
  SIZE base{4, 8};
  HDC hdc = CreateCompatibleDC(nullptr);
  if (!hdc) return base;
  HFONT old = font ? SelectObject(hdc, font) : nullptr;
  TEXTMETRIC tm;
  if (GetTextMetrics(hdc, &tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) {
    base = SIZE{tm.tmAveCharWidth, tm.tmHeight};
  }
  if (old) SelectObject(hdc, old);
  DeleteDC(hdc);
  return base;
}

// With a base of 6 by 13, x = 40 gives 40 * 6 / 4 = 60 and y = 14 gives 182 / 8 = 22, the fraction
// dropped.
RECT DialogUnitsToPixels(const RECT& units, SIZE base) {
  auto x = [&](LONG v) { return static_cast<LONG>(v * base.cx / 4); };
  auto y = [&](LONG v) { return static_cast<LONG>(v * base.cy / 8); };
  return RECT{x(units.left), y(units.top), x(units.right), y(units.bottom)};
}

}  // namespace platform::dialogs

namespace platform {

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  dialogs::DialogState* state = dialogs::StateOf(dialog);
  if (!state || !rect) {
    SetLastError(rect ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *rect = dialogs::DialogUnitsToPixels(*rect, state->baseUnits);
  return TRUE;
}

}  // namespace platform
