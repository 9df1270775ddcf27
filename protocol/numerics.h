// Numeric replies: registration, WHOIS, topics, NAMES, ban lists, MOTD and
// the refused nick.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// Bytes read of "alternick".
constexpr platform::DWORD kAlternickBytes = 60;
// Room of a ban record's channel and mask.
constexpr std::size_t kBanFieldMax = 127;

struct BanRecord {
  std::u16string channel;
  std::u16string mask;
};

// A ban asked for from a user's menu, and the bans collected for removal.
struct BanRequest {
  bool kickAfterBan = false;
  std::u16string pendingKick;  // sent right after the ban
  std::vector<BanRecord> bans;
};
BanRequest& Bans();

int potwierdz_nick();
int UserIsAway(platform::HWND hwndTab);
int reply_ISON(platform::HWND hwndTab, int socket);
int HostFromWhoisAutoban(platform::HWND hwndTab, int socket);
int HideWhois(platform::HWND hwndTab);
int EndOfWhois(platform::HWND hwndTab);
int NoTopic(platform::HWND hwndTab);
int ShowTopic(platform::HWND hwndTab);
int TopicSetBy(platform::HWND hwndTab);
int InvitingUser(platform::HWND hwndTab);
int wypelnij_liste(platform::HWND hwndTab);
int koniec_listy(platform::HWND hwndTab);
int ban2list(platform::HWND hwndTab);
// 368: asks the main window for timer 3 during a ban-list request.
int EndOfBanList(platform::HWND hwndTab);
// Timer 3: the pick-from-list prompt over the collected bans.
int koniec_banlisty(platform::HWND hwndTab, int socket);
int banlist2Listbox(platform::HWND dialog);
int usun_banliste();
// 432 and 433: during registration the alternative nick, then the prompt.
int NickRefused(platform::HWND hwndTab, int socket);
// Token 3 in the status tab, colour "Normal".
int ShowInStatus(platform::HWND hwndTab);
// True while a ban request's WHOIS for this nick is pending.
bool IsSilentWhois(std::u16string_view aboutNick);
// The first word of a text (up to its first blank).
std::u16string_view FirstWord(std::u16string_view text);
