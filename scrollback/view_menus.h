// The view's tap-and-hold menus whose items are carried out above this
// layer: the layer that carries them out puts its procedures here.
#pragma once

#include <string>

#include "platform/types.h"

// Tracks a view's drop-down at the screen position (x low, y high 16 bits)
// and carries out the chosen item; name is the tab's name.
using ViewMenuProc = int (*)(platform::HWND view, platform::HMENU dropDown, int socket,
                             platform::LPARAM position, const std::u16string& name);

// Null: the view acts only on the "Scroll" items itself.
struct ViewMenus {
  ViewMenuProc channel = nullptr;
  ViewMenuProc query = nullptr;
  ViewMenuProc status = nullptr;
};
ViewMenus& ViewMenuProcs();
