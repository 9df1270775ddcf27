// Every shown line passes here: stamp, destination tab, chat log, new-text mark.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

int RIDodajLinie(platform::HWND hwndTab, std::u16string_view target, std::u16string_view text,
                 platform::COLORREF colour);
// Appends one record (text already UTF-8, then CR LF) to today's log of name.
int loguj(std::u16string_view name, std::string_view text);
// "YYYY-MM-DD"
std::u16string pobierz_date();
// A conversation name made safe as a file name (no separator, "..", control char).
std::u16string SafeLogName(std::u16string_view name);
