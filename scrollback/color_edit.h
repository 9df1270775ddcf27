// The scrollback view "ColorEdit": double-buffered, scrolling, selectable.
#pragma once

#include "platform/types.h"

// Private messages of a view.
constexpr platform::UINT UM_AUTOSCROLL = 0x8000 + 0;
constexpr platform::UINT UM_ADDLINE = 0x8000 + 1;
constexpr platform::UINT UM_SELSTART = 0x8000 + 2;
constexpr platform::UINT UM_REFRESH = 0x8000 + 3;
// wParam: how many pixels at the right edge of the view's window a control
// above it covers (the slide button); rows wrap clear of what lies over the
// client area.
constexpr platform::UINT UM_RIGHTCOVER = 0x8000 + 4;

// The view's tap-and-hold menus and the items it answers itself.
constexpr int IDM_CHANNEL_MENU = 114;
constexpr int IDM_QUERY_MENU = 115;
constexpr int IDM_STATUS_MENU = 123;
constexpr int IDM_SCROLL_ON = 40497;
constexpr int IDM_SCROLL_OFF = 40498;

inline constexpr char16_t kColorEditClass[] = u"ColorEdit";

platform::LRESULT ColorEditProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
