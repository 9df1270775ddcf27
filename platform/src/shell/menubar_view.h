// The menu bar's buttons: their texts from the bar's menu, their places and
// their look.
#pragma once

#include <string>
#include <vector>

#include "platform/gdi.h"

namespace platform::shell {

struct MenuBarButton {
  std::u16string text;
  RECT rect;  // client coordinates of the bar
  bool grayed = false;
  int position = 0;  // of the item in the bar's menu
};

// The buttons as the menu's top-level items read now, left to right.
std::vector<MenuBarButton> LayoutMenuBar(HMENU menu);
// The button under a client point, or -1.
int MenuBarButtonAt(const std::vector<MenuBarButton>& buttons, POINT pt);
void PaintMenuBar(HDC hdc, int width, const std::vector<MenuBarButton>& buttons, int pressed);

}  // namespace platform::shell
