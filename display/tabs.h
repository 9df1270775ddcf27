// The tab set: status, channel and query tabs with their windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls.h"
#include "platform/types.h"

struct TabInfo {
  platform::HWND hwndList = nullptr;  // channels only
  platform::HWND hwndTxt = nullptr;   // the scrollback view
  int nameLen = 0;
  platform::COLORREF captionColour = 0;  // 0: nothing new
  int listWidth = 60;
};

// Every tab window starts below the strip of tabs.
constexpr int kTabStripHeight = 17;
// The new-text mark of a line whose colour is 0 (black).
constexpr platform::COLORREF kGreyMark = 0x808080;
// Tiles of the current and the other tabs.
constexpr int IDB_TAB_CURRENT = 5201;
constexpr int IDB_TAB_OTHER = 5203;

platform::HWND tworz_tab(platform::HWND hwndMain);
int dodaj_zakladke(platform::HWND hwndTab, std::u16string_view name);
int znajdz_zakladke(platform::HWND hwndTab, std::u16string_view name);
// The first n characters of the tab's caption (fewer when it is shorter).
std::u16string pobierz_nazwe(platform::HWND hwndTab, int index, int n);
std::u16string pobierz_nazwebiez(platform::HWND hwndTab);
TabInfo* pobierz_lparam(platform::HWND hwndTab, int index);
platform::HWND pobierz_hwndtxtbiez(platform::HWND hwndTab, int index);
platform::HWND pobierz_hwndtxt(platform::HWND hwndTab, std::u16string_view name);
platform::HWND pobierz_hwndlisty(platform::HWND hwndTab, std::u16string_view name);
platform::HWND pobierz_hwndlistybiez(platform::HWND hwndTab, int index);
int usun_zakladke(platform::HWND hwndTab, int index);
int usun_zakladkeT(platform::HWND hwndTab, std::u16string_view name);
int usun_zakladki(platform::HWND hwndTab);
int ZmienZakladke(platform::HWND hwndTab);
int PokazOkno(platform::HWND hwndTab, platform::HWND window);
int RysujZakladke(platform::HWND hwndTab, const platform::DRAWITEMSTRUCT* item);
int PrzelaczZakladke(platform::HWND hwndTab, platform::UINT vk);
platform::HWND tworz_okno_txt(platform::HWND hwndTab, platform::HWND hwndList);
platform::LRESULT tabproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
