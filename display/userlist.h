// A channel's user list: operators, voiced users, others, each sorted.
// In the names: Dodaj add, Nowy new, Lista list, Zmien change, znajdz find,
// usun remove, Porownaj compare, Przestaw move, Rysuj draw, tworz create.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/types.h"

// The status bits of a NickEntry's mode; an operator shows "@" also when voiced.
constexpr int kVoiceBit = 1;     // voiced: "+" in front, sort key "1" + nick
constexpr int kOperatorBit = 2;  // operator: "@" in front, sort key "0" + nick

// One list item's record (its parameter value).
struct NickEntry {
  int mode = 0;            // kVoiceBit and kOperatorBit; no other bit is used
  std::u16string sortKey;  // "0" + nick, "1" + nick or nick
  bool away = false;       // drawn dimmed (away-notify)
};

// The list's window class: the list view with listproc in front.
inline constexpr char16_t kUserListClass[] = u"zorby_lb";
// The user context menu opened by tap-and-hold.
constexpr int IDM_USER_MENU = 113;
// A new list's width in pixels.
constexpr int kUserListWidth = 60;

// "zorby_lb": the list view with listproc; the list view's own procedure is
// kept for listproc. Returns 1 (also when the class is there already).
int RegisterUserListClass();

// Create a channel tab's user list, empty, at the tab control's right edge.
platform::HWND tworz_userliste(platform::HWND hwndTab);
// Add a nick (with its optional "@" or "+", or both, as multi-prefix sends
// them) at its sorted place, shown with its highest mark; 1.
int DodajDoListyOpt(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
// Add a nick only when it is not listed yet: 1 when added, 0 when it was there.
int DodajNowyDoListy(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
// Add the nicks of one NAMES line, then ifNew unless that nick is listed by
// then: each item where DodajDoListyOpt and DodajNowyDoListy one after
// another would put it, placed in one pass. The count added.
int DodajDoListyWiele(platform::HWND hwndTab, std::u16string_view channel,
                      std::span<const std::u16string_view> nicks, std::u16string_view ifNew = {});
// Change a nick on the list, keeping its mark: 1, or 0 when the old one is not listed.
int ZmienNickNaLiscie(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view oldNick,
                      std::u16string_view newNick);
// ZmienNieobecnosc (change the absence): marks a listed nick away or back
// and redraws its item: 1, or 0 when it is not listed.
int ZmienNieobecnosc(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick,
                     bool away);
// Find a nick on the list, mark and letter case ignored: its index, or -1.
int znajdz_na_liscie(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
// Empty a channel's user list in one pass; 0 when it has none.
int OproznijListe(platform::HWND hwndTab, std::u16string_view channel);
// Remove a nick from the list: 1, or 0 when it is not listed.
int usun_z_listy(platform::HWND hwndTab, std::u16string_view channel, std::u16string_view nick);
// Compare two entries by sort key, letter case ignored: the list's order.
int PorownajNicki(const NickEntry& a, const NickEntry& b);
// The list view's sort callback: the items' entries compared as above.
int PorownajNicki(platform::LPARAM a, platform::LPARAM b, platform::LPARAM sortParam);
// After an entry's key changed in place (a mode change): moves item i to the
// place a stable re-sort with PorownajNicki would give it. Returns its new index.
int PrzestawNaLiscie(platform::HWND list, int index);
// Draw one list item in its status colour over the list's background; 1.
int RysujUserliste(platform::HWND list, const platform::DRAWITEMSTRUCT* item);
// Paint the part of the list below its last item with the list's background.
void UserList_EraseBelowItems(platform::HWND list, platform::HDC hdc);
// The procedure of "zorby_lb": its background, scrolling, arrow keys and tap-and-hold.
platform::LRESULT listproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
