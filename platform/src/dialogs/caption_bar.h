// The caption bar above a dialog with WS_CAPTION: the dialog's title centred,
// and the handheld's "OK" button at its right end when asked for.
#pragma once

#include "platform/window.h"

namespace platform::dialogs {

HWND CreateCaptionBar(HWND dialog);
// Puts the bar just above the dialog, as wide as it; shows or hides it with it.
void PlaceCaptionBar(HWND dialog, HWND bar);
void SetCaptionDoneButton(HWND bar, bool show);
bool CaptionHasDoneButton(HWND bar);
// Where the done button sits in the bar's client area.
RECT DoneButtonRect(HWND bar);

}  // namespace platform::dialogs
