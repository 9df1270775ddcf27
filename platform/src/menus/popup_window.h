// The window that shows one open pop-up menu.
#pragma once

#include "menus/menu_layout.h"
#include "platform/window.h"

namespace platform::menus {

inline constexpr const char16_t* kPopupMenuClass = u"PopupMenu";

// What the window shows; owned by the tracker, pointed at by GWL_USERDATA.
struct PopupView {
  HMENU menu = nullptr;
  MenuLayout layout;
  int hot = -1;  // highlighted row
};

// A top-most pop-up at the screen point, shown without taking activation.
HWND CreatePopupWindow(PopupView* view, POINT topLeft, HWND owner);
void SetHot(HWND popup, PopupView& view, int row);

}  // namespace platform::menus
