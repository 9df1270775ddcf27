// Numeric replies: registration, WHOIS, topics, NAMES, ban lists, MOTD and
// the refused nick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "commands/ban_request.h"
#include "platform/types.h"

// Bytes read of "alternick".
constexpr platform::DWORD kAlternickBytes = 60;
// Room of a ban record's channel and mask.
constexpr std::size_t kBanFieldMax = 127;

// potwierdz_nick (confirm the nick): registration completes when a numeric
// is addressed to the pending nick, which becomes the registered one.
int potwierdz_nick();
// 301: "nick is away: message" in the status tab.
int UserIsAway(platform::HWND hwndTab);
// 303: the notify poll's answer, or "ison: ..." when the user asked.
int reply_ISON(platform::HWND hwndTab, int socket);
// 311: shown as user@host, or, for a pending ban request, the ban sent.
int HostFromWhoisAutoban(platform::HWND hwndTab, int socket);
// 312, 317, 319, 338: shown unless a ban request's WHOIS is pending.
int HideWhois(platform::HWND hwndTab);
// 318: shown, or the end of a ban request's silent WHOIS.
int EndOfWhois(platform::HWND hwndTab);
// 331, 332, 333: no topic, the topic, and who set it, in the channel's tab
// (the status tab when the channel has none).
int NoTopic(platform::HWND hwndTab);
int ShowTopic(platform::HWND hwndTab);
int TopicSetBy(platform::HWND hwndTab);
// 341: "nick has been invited to channel".
int InvitingUser(platform::HWND hwndTab);
// wypelnij_liste (fill the list), 353: the nicks of a NAMES reply into the
// user list of the channel just joined.
int wypelnij_liste(platform::HWND hwndTab);
// koniec_listy (end of the list), 366: the NAMES reply of that channel ends.
int koniec_listy(platform::HWND hwndTab);
// ban2list, 367: a ban collected during a ban-list request, else shown.
int ban2list(platform::HWND hwndTab);
// 368: asks the main window for timer 3 during a ban-list request.
int EndOfBanList(platform::HWND hwndTab);
// koniec_banlisty (end of the ban list), timer 3: the pick-from-list prompt
// over the collected bans; the chosen one is removed.
int koniec_banlisty(platform::HWND hwndTab, int socket);
// banlist2Listbox: fills that prompt with the channel and the collected masks.
int banlist2Listbox(platform::HWND dialog);
// usun_banliste (drop the ban list): forgets every collected ban.
int usun_banliste();
// 432 and 433: during registration the alternative nick, then the prompt.
int NickRefused(platform::HWND hwndTab, int socket);
// The rest slot in the status tab, colour "Normal".
int ShowInStatus(platform::HWND hwndTab);
// True while a ban request's WHOIS for this nick is pending.
bool IsSilentWhois(std::u16string_view aboutNick);
// The first word of a text (up to its first blank).
std::u16string_view FirstWord(std::u16string_view text);
