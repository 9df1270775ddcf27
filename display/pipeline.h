// Every shown line passes here: stamp, destination tab, chat log, new-text mark.
// In the names: Dodaj add, Linia line, loguj log, pobierz get.
#pragma once

#include <string>
#include <string_view>

#include "display/log_names.h"
#include "platform/types.h"

// Add a line to the tab of target ("" or a name without a tab: the status
// tab), with the time stamp in front and its chat log written; 1. With
// "mirc_colors" 0 the formatting codes are dropped before the view gets it.
// A log that cannot be written is said once per log and reason in the
// status tab.
int RIDodajLinie(platform::HWND hwndTab, std::u16string_view target, std::u16string_view text,
                 platform::COLORREF colour);
// The status tab is told again of logs that failed before (a new session).
void ForgetLogFailures();
// Log a line: appends one record (text already UTF-8, then CR LF) to today's
// log of name (its file named by LogFileName). failure, when given, gets the
// error code the record was lost to, ERROR_SUCCESS when it was written.
int loguj(std::u16string_view name, std::string_view text, platform::DWORD* failure = nullptr);
// Get today's date for a log's file name: "YYYY-MM-DD".
std::u16string pobierz_date();
