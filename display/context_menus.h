// Tap-and-hold menus of the display's windows whose items are carried out
// above this layer: the layer that carries them out puts its procedures here.
#pragma once

#include "platform/types.h"

// Tracks the user list's drop-down at the screen position (x low, y high
// 16 bits) and carries out the chosen item.
using UserListMenuProc = int (*)(platform::HWND list, platform::HMENU dropDown, int socket,
                                 platform::LPARAM position);

// The input line's: tracks the edit's drop-down at the screen position.
using InputMenuProc = int (*)(platform::HWND edit, platform::HMENU dropDown, platform::LPARAM position);

struct DisplayMenus {
  UserListMenuProc userList = nullptr;  // null: a hold only selects the entry
  InputMenuProc input = nullptr;        // null: a hold opens no menu
};
DisplayMenus& DisplayMenuProcs();
