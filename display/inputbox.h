// The input line: a combo box whose edit field (child 1001) takes the typing.
#pragma once

#include "platform/types.h"

inline constexpr char16_t kInputBoxClass[] = u"zorby_ed";
// The edit field's tap-and-hold menu.
constexpr int IDM_INPUT_MENU = 126;
constexpr int kInputBoxHeight = 20;

// "zorby_ed": the combo box with comboproc; the combo box's own procedure is
// kept for comboproc. Returns 1 (also when the class is there already).
int RegisterInputBoxClass();

platform::HWND tworz_okno_input(platform::HWND hwndMain);
platform::LRESULT comboproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::LRESULT editproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
int Focus2Input(platform::HWND hwndEdit);
