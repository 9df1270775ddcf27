// The tab set: status, channel and query tabs with their windows. Every
// conversation is reached by name ("" for the status tab) or by tab index.
// In the names: zakladka tab, pobierz get, nazwa name, biez current, usun
// remove, dodaj add, znajdz find, tworz create, okno window, Zmien change,
// Pokaz show, Rysuj draw, Przelacz switch, Oprocz but, Oproznij empty.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls.h"
#include "platform/types.h"

// What a tab item carries as its parameter: the tab's windows and marks.
struct TabInfo {
  platform::HWND hwndList = nullptr;     // the user list; channels only
  platform::HWND hwndTxt = nullptr;      // the scrollback view
  int nameLen = 0;                       // length of the name; the caption is the item's text
  platform::COLORREF captionColour = 0;  // the new-text mark; 0: nothing new
  int listWidth = 60;                    // the user list's width, moved by the slide button
};

// Every tab window starts below the strip of tabs.
constexpr int kTabStripHeight = 17;
// The new-text mark of a line whose colour is 0 (black).
constexpr platform::COLORREF kGreyMark = 0x808080;
// Tiles of the current and the other tabs.
constexpr int IDB_TAB_CURRENT = 5201;
constexpr int IDB_TAB_OTHER = 5203;

// A channel's name (its tab has a user list), not a query's.
bool IsChannelName(std::u16string_view name);
// Create the tab set: the tab control, with the status tab as index 0.
platform::HWND tworz_tab(platform::HWND hwndMain);
// Add a tab (or find the existing one): its index, -1 when it cannot be made.
int dodaj_zakladke(platform::HWND hwndTab, std::u16string_view name);
// Find a tab by name, letter case ignored: its index, 0 for "", -1 when none.
int znajdz_zakladke(platform::HWND hwndTab, std::u16string_view name);
// Get a tab's caption: its first n characters (fewer when it is shorter).
std::u16string pobierz_nazwe(platform::HWND hwndTab, int index, int n);
// Get the current tab's name; empty when it cannot be read.
std::u16string pobierz_nazwebiez(platform::HWND hwndTab);
// Get a tab's record (its item parameter), null when it cannot be read.
TabInfo* pobierz_lparam(platform::HWND hwndTab, int index);
// Get the scrollback view of the tab at an index.
platform::HWND pobierz_hwndtxtbiez(platform::HWND hwndTab, int index);
// Get the scrollback view of the named tab, null when there is no such tab.
platform::HWND pobierz_hwndtxt(platform::HWND hwndTab, std::u16string_view name);
// Get the user list of the named tab, null when there is none (or no tab).
platform::HWND pobierz_hwndlisty(platform::HWND hwndTab, std::u16string_view name);
// Get the user list of the tab at an index, null for status and query tabs.
platform::HWND pobierz_hwndlistybiez(platform::HWND hwndTab, int index);
// Remove the tab at an index with its windows; the status tab is shown then.
int usun_zakladke(platform::HWND hwndTab, int index);
// Remove the named tab; nothing when there is no such tab.
int usun_zakladkeT(platform::HWND hwndTab, std::u16string_view name);
// Remove every tab but the status tab.
int usun_zakladki(platform::HWND hwndTab);
// Remove every tab but the status tab and the channel tabs named in keep.
int UsunZakladkiOprocz(platform::HWND hwndTab, const std::vector<std::u16string>& keep);
// Change to the selected tab: raise its windows and lay its view out again.
int ZmienZakladke(platform::HWND hwndTab);
// Show a tab's window: stretch it down to the tab control's bottom and raise it.
int PokazOkno(platform::HWND hwndTab, platform::HWND window);
// Draw one tab: its tile and its caption in the new-text colour.
int RysujZakladke(platform::HWND hwndTab, const platform::DRAWITEMSTRUCT* item);
// Switch to the previous or next tab for the left and right arrow keys.
int PrzelaczZakladke(platform::HWND hwndTab, platform::UINT vk);
// Create a tab's scrollback window, beside its user list when it has one.
platform::HWND tworz_okno_txt(platform::HWND hwndTab, platform::HWND hwndList);
// The tab control's procedure: draws the user lists' items, passes the rest on.
platform::LRESULT tabproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
