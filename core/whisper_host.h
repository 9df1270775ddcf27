// The main window as host of the input line's suggestion window.
#pragma once

#include "platform/types.h"

// A notification of the input box (the combo box, ID_INPUTBOX): the
// suggestion window follows it, with the current channel's nicks first.
void OnInputBoxNotify(platform::HWND hwnd, platform::WORD code, platform::LPARAM combo);
