// What people say: the inner steps of PRIVMSG, NOTICE and CTCP.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/irc_text.h"
#include "platform/types.h"

// Bytes read of "hlights", and the longest entry compared.
constexpr platform::DWORD kHighlightBytes = 2002;
constexpr std::size_t kHighlightEntryMax = 250;

// reply_ACTION: a CTCP ACTION ("/me") in the channel's or the sender's query tab.
int reply_ACTION(platform::HWND hwndTab, std::u16string_view action);
// WyswietlAction (show an action): "* nick action" in the named tab.
int WyswietlAction(platform::HWND hwndTab, std::u16string_view nick, std::u16string_view tabName,
                   std::u16string_view action);
// reply_CTCP_PING: a PING request is answered, a PING reply shows the delay.
int reply_CTCP_PING(platform::HWND hwndTab, int socket);
// The highlight colour when the text holds an entry of "hlights" (and plays
// "highlight"), otherwise colour unchanged.
platform::COLORREF HighlightLine(std::u16string_view text, platform::COLORREF colour);
// The first entry of a blank-terminated list found in text, letter case
// ignored; npos when none. Entries are cut to kHighlightEntryMax.
std::size_t FindHighlightEntry(std::u16string_view text, std::u16string_view list);
// True when the nick is on the ignore list (and the list is switched on).
bool IsIgnored(std::u16string_view nick);
