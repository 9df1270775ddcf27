// The input line's tap-and-hold menu: cut, copy, paste and delete.
#pragma once

#include "platform/types.h"

// Menu 126 and its items.
constexpr int IDM_INPUT_EDIT_MENU = 126;
constexpr int IDM_INPUT_CUT = 40601;
constexpr int IDM_INPUT_COPY = 40602;
constexpr int IDM_INPUT_PASTE = 40603;
constexpr int IDM_INPUT_DELETE = 40604;

// InputContextEnable: greys "Cut", "Copy" and "Delete" when the edit has no
// selection, and "Paste" when the clipboard opens and holds no text. 1.
int InputContextEnable(platform::HWND edit, platform::HMENU dropDown);
// InputContextProc: the menu tracked at the screen position (x low, y high
// 16 bits), the chosen item sent to the edit as its standard message. 1
// when an item was chosen.
int InputContextProc(platform::HWND edit, platform::HMENU dropDown, platform::LPARAM position);
