// Renaming menu items: the Connect/Disconnect switch of the File menu.
#pragma once

#include <string_view>

#include "platform/types.h"

constexpr int IDM_CONNECT = 40008;

int ZmienMenu(platform::HMENU menu, int item, std::u16string_view expected, std::u16string_view text);
int ZmienMenuNaRozlacz(platform::HMENU menu);
int ZmienMenuNaPolacz(platform::HMENU menu);
