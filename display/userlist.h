// A channel's user list: operators, voiced users, others, each sorted.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

struct DRAWITEMSTRUCT;

struct NickEntry {
  int mode = 0;            // bit 0 voiced, bit 1 operator
  std::u16string sortKey;  // "0" + nick, "1" + nick or nick
};

platform::HWND tworz_userliste(platform::HWND hwndTab);
int DodajDoListyOpt(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int DodajNowyDoListy(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int ZmienNickNaLiscie(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view oldNick,
                      std::u16string_view newNick);
int znajdz_na_liscie(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int usun_z_listy(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
int PorownajNicki(const NickEntry& a, const NickEntry& b);
int RysujUserliste(platform::HWND list, const DRAWITEMSTRUCT* item);
platform::LRESULT listproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
