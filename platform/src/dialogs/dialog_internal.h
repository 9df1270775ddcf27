// What the dialog files share: the state record of a dialog window.
#pragma once

#include <memory>

#include "platform/dialog.h"
#include "platform/gdi.h"

namespace platform::dialogs {

// Slot (byte offset) of the state record in the dialog's extra bytes.
constexpr int kStateOffset = 12;

struct DialogState {
  HFONT font = nullptr;
  bool ownsFont = false;
  SIZE baseUnits{4, 8};  // average character width, character height of the font
  bool modal = false;
  bool ended = false;
  INT_PTR result = 0;
  int defaultId = IDOK;
  HWND savedFocus = nullptr;  // the control that had the focus when the dialog lost activation
  HWND caption = nullptr;     // the caption bar, when the dialog has WS_CAPTION
};

// Null when hwnd is not a window of a dialog class.
DialogState* StateOf(HWND dialog);
void AttachState(HWND dialog, std::unique_ptr<DialogState> state);
// Frees the record (and the font it owns).
void DestroyState(HWND dialog);

// Average character width and height of a font, as GetTextMetrics reports them.
SIZE BaseUnitsOf(HFONT font);
RECT DialogUnitsToPixels(const RECT& units, SIZE base);

// Registers WC_DIALOG when it is missing (after a reset of the window system).
bool EnsureDialogClass();

// The control a dialog gives the focus to: for an edit field its text is
// selected, as when moving there with Tab.
void FocusControl(HWND dialog, HWND control);
// The first control that takes the focus: the first WS_TABSTOP one, or null.
HWND FirstTabStop(HWND dialog);

}  // namespace platform::dialogs
