// Every shown line passes here: stamp, destination tab, chat log, new-text mark.
// In the names: Dodaj add, Linia line, loguj log, pobierz get.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Add a line to the tab of target ("" or a name without a tab: the status
// tab), with the time stamp in front and its chat log written; 1.
int RIDodajLinie(platform::HWND hwndTab, std::u16string_view target, std::u16string_view text,
                 platform::COLORREF colour);
// Log a line: appends one record (text already UTF-8, then CR LF) to today's log of name.
int loguj(std::u16string_view name, std::string_view text);
// Get today's date for a log's file name: "YYYY-MM-DD".
std::u16string pobierz_date();
// A conversation name made safe as a file name (no separator, "..", control char).
std::u16string SafeLogName(std::u16string_view name);
