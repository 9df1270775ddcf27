// The menu records behind HMENU and what the menu files share about them.
#pragma once

#include <string>
#include <vector>

#include "platform/menu.h"

namespace platform {

struct MenuItem {
  bool separator = false;
  std::u16string text;
  UINT id = 0;
  UINT state = 0;  // MFS_GRAYED, MFS_CHECKED
  HMENU subMenu = nullptr;
  UINT_PTR data = 0;

  bool grayed() const { return (state & MFS_GRAYED) != 0; }
  bool checked() const { return (state & MFS_CHECKED) != 0; }
  // Can be chosen: a command that is not greyed.
  bool choosable() const { return !separator && !grayed() && subMenu == nullptr; }
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

namespace detail {

// The live menu behind a handle, or null (ERROR_INVALID_MENU_HANDLE).
Menu* LiveMenu(HMENU menu);

// Where an item was found: its menu and index.
struct MenuItemRef {
  Menu* menu = nullptr;
  std::size_t index = 0;
  MenuItem& item() const { return menu->items[index]; }
};
// By position in `menu`, or by command id searched depth first through the
// sub-menus. False (ERROR_MENU_ITEM_NOT_FOUND) when there is no such item.
bool FindMenuItem(HMENU menu, UINT item, bool byPosition, MenuItemRef& out);

// Builds an item from AppendMenu-style flags; false for a sub-menu that is no menu.
bool ItemFromFlags(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text, MenuItem& out);

}  // namespace detail

}  // namespace platform
