// A channel's user list: operators, voiced users, others, each sorted.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/types.h"

struct NickEntry {
  int mode = 0;            // bit 0 voiced, bit 1 operator
  std::u16string sortKey;  // "0" + nick, "1" + nick or nick
};

inline constexpr char16_t kUserListClass[] = u"zorby_lb";
// The user context menu opened by tap-and-hold.
constexpr int IDM_USER_MENU = 113;
constexpr int kUserListWidth = 60;

// "zorby_lb": the list view with listproc; the list view's own procedure is
// kept for listproc. Returns 1 (also when the class is there already).
int RegisterUserListClass();

platform::HWND tworz_userliste(platform::HWND hwndTab);
int DodajDoListyOpt(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int DodajNowyDoListy(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int ZmienNickNaLiscie(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view oldNick,
                      std::u16string_view newNick);
int znajdz_na_liscie(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int usun_z_listy(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int PorownajNicki(const NickEntry& a, const NickEntry& b);
// The list view's sort callback: the items' entries compared as above.
int PorownajNicki(platform::LPARAM a, platform::LPARAM b, platform::LPARAM sortParam);
// After an entry's key changed in place (a mode change): moves item i to the
// place a stable re-sort with PorownajNicki would give it. Returns its new index.
int PrzestawNaLiscie(platform::HWND list, int index);
int RysujUserliste(platform::HWND list, const platform::DRAWITEMSTRUCT* item);
platform::LRESULT listproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
