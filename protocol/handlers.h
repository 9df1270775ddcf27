// The inbound handlers the dispatcher routes to. They read the tokens of the
// current message with pobierz_token while they run; the reply_ handlers
// return 1.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// Membership events.
// reply_JOIN: the client's own join opens and selects the channel's tab;
// anybody else's adds the nick to the channel's user list.
int reply_JOIN(platform::HWND hwndTab, platform::HWND hwndText);
// reply_PART: the client's own part closes the tab; anybody else's leaves
// the user list.
int reply_PART(platform::HWND hwndTab, platform::HWND hwndText);
// reply_NICK: a rename, of the client (its registered nick follows) or of
// somebody in its channels.
int reply_NICK(platform::HWND hwndTab);
// reply_Disconnected: the server's "ERROR :Closing Link:"; shown, and the
// connection is dropped once the receive tick ends.
int reply_Disconnected(platform::HWND hwndTab, platform::HWND hwndText);
// reply_QUIT: the nick leaves every channel list that has it.
int reply_QUIT(platform::HWND hwndTab, platform::HWND hwndText, int count);
// reply_KICK: the client's own kick closes the tab (and rejoins when
// "rejoin" is 1); anybody else's leaves the user list.
int reply_KICK(platform::HWND hwndTab, platform::HWND hwndText, int socket);
// reply_AWAY: with away-notify, "AWAY :reason" marks the sender away in
// every channel list that has them, "AWAY" alone marks them back.
int reply_AWAY(platform::HWND hwndTab);
// reply_PING: the server's PING answered with PONG.
int reply_PING(platform::HWND hwndTab, int socket);
// Renames the nick in every channel list that has it and tells those channels.
int DisplayNICK(platform::HWND hwndTab, std::u16string_view oldNick, std::u16string_view newNick,
                std::u16string_view text);
// Removes the nick from every channel list that has it and tells those channels.
int DisplayQUIT(platform::HWND hwndTab, std::u16string_view nick, std::u16string_view text);
// Modes, topics and invites.
// reply_TOPIC: a topic change, shown in the channel's tab.
int reply_TOPIC(platform::HWND hwndTab, platform::HWND hwndText);
// reply_INVITE: an invitation for the client, shown in the status tab.
int reply_INVITE(platform::HWND hwndTab, platform::HWND hwndText);
// reply_MODE: shows the change, then hands it to ParsujMody.
int reply_MODE(platform::HWND hwndTab, platform::HWND hwndText, int socket);
// ParsujMody (parse the modes): walks the current MODE message's letters;
// "o" and "v" reach the user list of the channel in the target slot.
int ParsujMody(platform::HWND hwndTab);
// ZmienMod (change a mode): one status change of one nick: +2 / -2
// operator, +1 / -1 voice.
int ZmienMod(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick, int change);
// nastepny_parametr (next parameter): from the start of `from` up to its
// first blank (at most kModeParamMax characters) into out. Returns the rest,
// from that blank on.
std::u16string_view nastepny_parametr(std::u16string& out, std::u16string_view from);
constexpr std::size_t kModeParamMax = 255;
// Messages, notices and CTCP.
// reply_NOTICE: a notice to the client (or any before registration) in the
// current tab, one to a channel in that channel's tab or the status tab.
int reply_NOTICE(platform::HWND hwndTab, platform::HWND hwndText);
// reply_PRIVMSG: a channel or private message; a private one opens the
// sender's query tab.
int reply_PRIVMSG(platform::HWND hwndTab);
// Parsuj_CTCP (parse CTCP): a PRIVMSG or NOTICE whose text starts with the
// CTCP mark; ACTION and PING are understood, the rest ignored.
int Parsuj_CTCP(platform::HWND hwndTab, int socket);
// Numeric replies.
// reply_Numeric: completes registration when due, then the handler of the
// number; hwndEdit is not read.
int reply_Numeric(platform::HWND hwndTab, platform::HWND hwndEdit, int socket);
