// The scrollback view "ColorEdit": double-buffered, scrolling, selectable.
#pragma once

#include "base/messages.h"
#include "platform/types.h"

// The view's tap-and-hold menus and the items it answers itself.
constexpr int IDM_CHANNEL_MENU = 114;
constexpr int IDM_QUERY_MENU = 115;
constexpr int IDM_STATUS_MENU = 123;
constexpr int IDM_SCROLL_ON = 40497;
constexpr int IDM_SCROLL_OFF = 40498;

inline constexpr char16_t kColorEditClass[] = u"ColorEdit";

platform::LRESULT ColorEditProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
