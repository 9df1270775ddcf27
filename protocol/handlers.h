// The inbound handlers the dispatcher routes to. They read the tokens of the
// current message with pobierz_token while they run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// Membership events.
int reply_JOIN(platform::HWND hwndTab, platform::HWND hwndText);
int reply_PART(platform::HWND hwndTab, platform::HWND hwndText);
int reply_NICK(platform::HWND hwndTab);
int reply_Disconnected(platform::HWND hwndTab, platform::HWND hwndText);
int reply_QUIT(platform::HWND hwndTab, platform::HWND hwndText, int count);
int reply_KICK(platform::HWND hwndTab, platform::HWND hwndText, int socket);
int reply_PING(platform::HWND hwndTab, int socket);
// Renames the nick in every channel list that has it and tells those channels.
int DisplayNICK(platform::HWND hwndTab, std::u16string_view oldNick, std::u16string_view newNick,
                std::u16string_view text);
// Removes the nick from every channel list that has it and tells those channels.
int DisplayQUIT(platform::HWND hwndTab, std::u16string_view nick, std::u16string_view text);
// Modes, topics and invites.
int reply_TOPIC(platform::HWND hwndTab, platform::HWND hwndText);
int reply_INVITE(platform::HWND hwndTab, platform::HWND hwndText);
int reply_MODE(platform::HWND hwndTab, platform::HWND hwndText, int socket);
// Walks the current MODE message's letters; "o" and "v" reach the user list
// of the channel in token 2.
int ParsujMody(platform::HWND hwndTab);
// One status change of one nick: +2 / -2 operator, +1 / -1 voice.
int ZmienMod(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick, int change);
// The next mode parameter: from the start of `from` up to its first blank (at
// most kModeParamMax characters) into out. Returns the rest, from that blank on.
std::u16string_view nastepny_parametr(std::u16string& out, std::u16string_view from);
constexpr std::size_t kModeParamMax = 255;
// Messages, notices and CTCP.
int reply_NOTICE(platform::HWND hwndTab, platform::HWND hwndText);
int reply_PRIVMSG(platform::HWND hwndTab);
int Parsuj_CTCP(platform::HWND hwndTab, int socket);
// Numeric replies.
int reply_Numeric(platform::HWND hwndTab, platform::HWND hwndEdit, int socket);
