// The input line: a combo box whose edit field (child 1001) takes the typing.
#pragma once

#include "platform/types.h"

platform::HWND tworz_okno_input(platform::HWND hwndMain);
platform::LRESULT comboproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::LRESULT editproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
int Focus2Input(platform::HWND hwndEdit);
