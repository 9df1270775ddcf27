// The tab set: status, channel and query tabs with their windows.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

struct DRAWITEMSTRUCT;

struct TabInfo {
  platform::HWND hwndList = nullptr;  // channels only
  platform::HWND hwndTxt = nullptr;   // the scrollback view
  int nameLen = 0;
  platform::COLORREF captionColour = 0;  // 0: nothing new
  int listWidth = 60;
};

platform::HWND tworz_tab(platform::HWND hwndMain);
int dodaj_zakladke(platform::HWND hwndTab, std::u16string_view name);
int znajdz_zakladke(platform::HWND hwndTab, std::u16string_view name);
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
int RysujZakladke(platform::HWND hwndTab, const DRAWITEMSTRUCT* item);
int PrzelaczZakladke(platform::HWND hwndTab, platform::UINT vk);
platform::HWND tworz_okno_txt(platform::HWND hwndTab, platform::HWND hwndList);
platform::LRESULT tabproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
