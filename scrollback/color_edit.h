// The scrollback view "ColorEdit": double-buffered, scrolling, selectable.
#pragma once

#include "platform/types.h"

// Private messages of a view.
constexpr platform::UINT UM_AUTOSCROLL = 0x8000 + 0;
constexpr platform::UINT UM_ADDLINE = 0x8000 + 1;
constexpr platform::UINT UM_SELSTART = 0x8000 + 2;
constexpr platform::UINT UM_REFRESH = 0x8000 + 3;

platform::LRESULT ColorEditProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
