// The main window's procedures and its chrome, shared by the core's files.
#pragma once

#include <string>

#include "display/background.h"
#include "display/texture_button.h"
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
// InitInstance: registers the class and creates the main window; 0 when it
// cannot, or when a client already runs in this home (brought forward).
int InitInstance(platform::HINSTANCE instance, int show);
// MyRegisterClass: the main window's class, with WndProc and icon IDI_MAIN.
platform::ATOM MyRegisterClass(platform::HINSTANCE instance, const char16_t* className);
// WndProc: the main window's event table.
platform::LRESULT WndProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// Handlers of the event table, one file each.
void OnCreate(platform::HWND hwnd);
void OnDestroy(platform::HWND hwnd);
void OnTimer(platform::HWND hwnd, platform::UINT_PTR id);
// false: not a routed command, the default handling runs.
bool OnCommand(platform::HWND hwnd, platform::WPARAM wParam, platform::LPARAM lParam);
// UM_STARTUP: the splash screen when "splashscr" is 1, then the banner.
void OnStartup(platform::HWND hwnd);
void OnSize(platform::HWND hwnd);
platform::LRESULT OnDrawItem(platform::HWND hwnd, const platform::DRAWITEMSTRUCT* item);
void OnNotify(platform::HWND hwnd, const platform::NMHDR* header);
// UM_INPUTLINE: a key of the input line; Enter sends the line.
void OnInputLine(platform::HWND hwnd, platform::WPARAM key, platform::LPARAM edit);
// UM_CLOSEWHISPER: closes the word-completion window.
void OnCloseWhisper(platform::HWND hwnd, platform::LPARAM whisper);
// The kBanner lines in the status tab.
void WriteBanner(platform::HWND hwndTab);

// Chrome.
// CreateRpCommandBar: the shell's menu bar, the main window shortened by
// its height; null when it cannot be made.
platform::HWND CreateRpCommandBar(platform::HWND hwndMain);
// RozmiescOkna (arrange the windows): the resize button, the input box and
// the tab control laid out along the bottom and over the rest.
int RozmiescOkna(platform::HWND hwndMain, platform::HWND hwndTab, platform::HWND hwndInput,
                 platform::HWND hwndResize);
// ResizeWindow: the full-screen switch; returns the new flag (1 = on).
int ResizeWindow(platform::HWND hwndMain, int fullScreen);
// tworz_resize_btn (create the resize button): the full-screen toggle,
// control ID_RESIZEBTN.
platform::HWND tworz_resize_btn(platform::HWND hwndMain);
// TworzSlideBtn (create the slide button): the hidden button that drags the
// boundary between scrollback and user list, control ID_SLIDEBTN.
platform::HWND TworzSlideBtn(platform::HWND hwndMain, platform::HWND hwndTab);
// The "zorby_btn" class of the slide button, with buttonproc.
int RegisterSlideButtonClass();
// buttonproc: the slide button's procedure; its drag sets the tab's list width.
platform::LRESULT buttonproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// DrawBtn: an owner-drawn button: the base bitmap, then the normal or the
// pressed glyph over it. The two window arguments are not read.
int DrawBtn(platform::HWND unused, const platform::DRAWITEMSTRUCT* item, platform::HWND unused2, int base,
            int normal, int pressed);
// SplashProc: the splash and About dialog's procedure.
platform::INT_PTR SplashProc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
// Runs dialog 125 modally; -1 when it cannot run.
platform::INT_PTR RunSplash(platform::HWND owner);
// The slide limits: x raised to kSlideMargin, then lowered to
// clientWidth - kSlideMargin.
int ClampSlide(int x, int clientWidth);
