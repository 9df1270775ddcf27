// The main window's procedures and its chrome, shared by the core's files.
#pragma once

#include <string>

#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/types.h"

inline constexpr char16_t kMainClassFallback[] = u"ZORBY";
inline constexpr char16_t kMainTitleFallback[] = u"Zorby";
inline constexpr char16_t kSlideButtonClass[] = u"zorby_btn";

// Resources of the chrome.
constexpr int IDI_MAIN = 101;
constexpr int IDB_BTN_BASE = 5202;
constexpr int IDB_SLIDE = 5204;
constexpr int IDB_SLIDE_PRESSED = 5205;
constexpr int IDB_GROW = 5206;
constexpr int IDB_GROW_PRESSED = 5207;
constexpr int IDB_SHRINK = 5208;
constexpr int IDB_SHRINK_PRESSED = 5209;
constexpr int IDB_TEXTURE_DISABLED = 5212;
constexpr int IDB_SPLASH = 504;

// Commands of the main window.
constexpr int IDM_OPTIONS = 40009;
constexpr int IDM_EXIT = 40010;
constexpr int IDM_HELP_CONTENTS = 40005;
constexpr int IDM_HELP_ABOUT = 40007;

// Layout in pixels.
constexpr int kButtonSize = 20;
constexpr int kSlideMargin = 30;
constexpr int kFullScreenGrowth = 52;
constexpr int kSplashWidth = 240;
constexpr int kSplashHeight = 151;

// The banner's lines and their colours, top to bottom.
struct BannerLine {
  const char16_t* text;
  platform::COLORREF colour;
};
inline constexpr BannerLine kBanner[] = {
    {u"===================", 0x4000FF},
    {u"Welcome to Zorby, version 1.0", 0x8000C0},
    {u"Internet Relay Chat client for Pocket PC", 0xA000A0},
    {u"-------------------", 0xC00080},
};

// Process entry.
int InitInstance(platform::HINSTANCE instance, int show);
platform::ATOM MyRegisterClass(platform::HINSTANCE instance, const char16_t* className);
platform::LRESULT WndProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// Handlers of the event table, one file each.
void OnCreate(platform::HWND hwnd);
void OnDestroy(platform::HWND hwnd);
void OnTimer(platform::HWND hwnd, platform::UINT_PTR id);
// false: not a routed command, the default handling runs.
bool OnCommand(platform::HWND hwnd, platform::WPARAM wParam, platform::LPARAM lParam);
void OnStartup(platform::HWND hwnd);
void OnSize(platform::HWND hwnd);
platform::LRESULT OnDrawItem(platform::HWND hwnd, const platform::DRAWITEMSTRUCT* item);
void OnNotify(platform::HWND hwnd, const platform::NMHDR* header);
void OnInputLine(platform::HWND hwnd, platform::WPARAM key, platform::LPARAM edit);
void OnCloseWhisper(platform::HWND hwnd, platform::LPARAM whisper);
void WriteBanner(platform::HWND hwndTab);

// Chrome.
platform::HWND CreateRpCommandBar(platform::HWND hwndMain);
int RozmiescOkna(platform::HWND hwndMain, platform::HWND hwndTab, platform::HWND hwndInput,
                 platform::HWND hwndResize);
int ResizeWindow(platform::HWND hwndMain, int fullScreen);
platform::HWND tworz_resize_btn(platform::HWND hwndMain);
platform::HWND TworzSlideBtn(platform::HWND hwndMain, platform::HWND hwndTab);
int RegisterSlideButtonClass();
platform::LRESULT buttonproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
int DrawBtn(platform::HWND unused, const platform::DRAWITEMSTRUCT* item, platform::HWND unused2, int base,
            int normal, int pressed);
int DrawBtnBkgndTexture(platform::HWND button, platform::HBITMAP bitmap,
                        const platform::DRAWITEMSTRUCT* item);
platform::INT_PTR SplashProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// Runs dialog 125 modally; -1 when it cannot run.
platform::INT_PTR RunSplash(platform::HWND owner);
platform::HBITMAP WczytajTlo();
int CzytajSciezkeTla(std::u16string& path);
// Moves every byte toward 255 by blend tenths (0 leaves it, 10 makes it 255).
void BlendTowardWhite(unsigned char* bytes, std::size_t count, platform::DWORD blend);
// The slide limits: x raised to 30, then lowered to width - 30.
int ClampSlide(int x, int clientWidth);
