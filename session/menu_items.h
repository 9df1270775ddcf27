// Renaming menu items: the Connect/Disconnect switch of the File menu.
#pragma once

#include <string_view>

#include "platform/types.h"

// The File menu's "Connect"/"Disconnect" item.
constexpr int IDM_CONNECT = 40008;

// ZmienMenu (change the menu): the item's text becomes text, only when it
// reads exactly expected. 0 when the item cannot be read or written.
int ZmienMenu(platform::HMENU menu, int item, std::u16string_view expected, std::u16string_view text);
// ZmienMenuNaRozlacz (menu to "Disconnect"): a connection is being made.
int ZmienMenuNaRozlacz(platform::HMENU menu);
// ZmienMenuNaPolacz (menu to "Connect"): the connection is closed.
int ZmienMenuNaPolacz(platform::HMENU menu);
