// The main window's layout: the menu bar below it, the tab control over the
// input row, the resize button at the row's right end, the full-screen switch.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "display/tabs.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "resources/resources.h"

using namespace platform;

namespace {

int Width(const RECT& r) {
  return r.right - r.left;
}
int Height(const RECT& r) {
  return r.bottom - r.top;
}

// The room the shell's input-panel button takes from the input row, if any.
int SipButtonOverlap(const RECT& main, HWND resize) {
  // The test is made on screen rectangles, and the result is the panel button's whole width or
  // nothing: a 40 pixel button that reaches only 5 pixels into the resize button still yields 40.
  // Without a panel button, or when a rectangle can't be read, the row gives up no room.
  HWND sip = FindWindow(u"MS_SIPBUTTON", nullptr);
  if (!sip) return 0;
  RECT s;
  RECT b;
  if (!GetWindowRect(sip, &s) || !GetWindowRect(resize, &b)) return 0;
  const bool inMain = s.left < main.right && s.top < main.bottom;
  const bool overButton = s.right > b.left && s.bottom > b.top;
  return inMain && overButton ? Width(s) : 0;
}

}  // namespace

// The height taken off is relative to the window's current one, so each successful call shortens
// it by another bar. When the bar can't be made, the window keeps its size.
HWND CreateRpCommandBar(HWND hwndMain) {
  constexpr char16_t kCaller[] = u"CreateRpCommandBar";
  SHMENUBARINFO info;
  info.cbSize = kShMenuBarInfoSize;
  info.hwndParent = hwndMain;
  info.nToolBarId = IDM_MENU;
  info.hInstRes = App().instance;
  if (!SHCreateMenuBar(&info)) {
    LogError(u"SHCreateMenuBar", kCaller);
    return nullptr;
  }
  RECT main;
  RECT bar;
  if (!GetWindowRect(hwndMain, &main)) LogError(u"GetWindowRect", kCaller);
  if (!GetWindowRect(info.hwndMB, &bar)) LogError(u"GetWindowRect2", kCaller);
  if (!MoveWindow(hwndMain, main.left, main.top, Width(main), Height(main) - Height(bar), FALSE)) {
    LogError(u"MoveWindow", kCaller);
  }
  return info.hwndMB;
}

// Works from right to left and then upwards: the width given up at the right end fixes the input's
// width, and the input's height fixes the tab's. With w 240, h 268, a 20x20 resize button, no
// overlap and an input 20 high, the button goes to (220, 248), the input gets 220x20 at (0, 248)
// and the tab is 248 high.
int RozmiescOkna(HWND hwndMain, HWND hwndTab, HWND hwndInput, HWND hwndResize) {
  constexpr char16_t kCaller[] = u"RozmiescOkna";
  RECT main;
  if (!GetWindowRect(hwndMain, &main)) LogError(u"GetWindowRect", kCaller);
  const int w = Width(main);
  int h = Height(main);
  SIPINFO sip;
  sip.cbSize = sizeof sip;
  // With the input panel up, the usable height ends where the visible desktop does. Both values
  // are screen coordinates: a bottom of 214 and a window top of 26 leave 188.
  if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON))
    h = sip.rcVisibleDesktop.bottom - main.top;
  // Stays zero without an input box, so the tab control then gets the full height.
  RECT input{};
  if (hwndInput) GetWindowRect(hwndInput, &input);
  int o = 0;
  if (hwndResize) {
    RECT resize;
    GetWindowRect(hwndResize, &resize);
    o = Width(resize) + SipButtonOverlap(main, hwndResize);
    if (!MoveWindow(hwndResize, w - o, h - Height(resize), Width(resize), Height(resize), TRUE)) {
      LogError(u"MoveWindow", kCaller);
    }
  }
  if (hwndInput && !MoveWindow(hwndInput, 0, h - Height(input), w - o, Height(input), TRUE)) {
    LogError(u"MoveWindow2", kCaller);
  }
  RECT tab;
  GetWindowRect(hwndTab, &tab);
  // GetWindowRect answers in screen coordinates, but MoveWindow places a child in its parent's
  // client coordinates.
  POINT origin{tab.left, tab.top};
  ScreenToClient(hwndMain, &origin);
  if (!MoveWindow(hwndTab, origin.x, origin.y, w, h - Height(input), TRUE)) LogError(u"MoveWindow3", kCaller);
  ZmienZakladke(hwndTab);
  return 1;
}

// fullScreen is the state being left, and the result is the one entered. Entering turns top 26 and
// height 268 into 0 and 320; leaving, with d at -52, moves the top down by 26 and restores 268.
int ResizeWindow(HWND hwndMain, int fullScreen) {
  constexpr char16_t kCaller[] = u"ResizeWindow";
  int d;
  int result;
  if (fullScreen) {
    if (!SHFullScreen(hwndMain, SHFS_SHOWTASKBAR)) LogError(u"SHFullScreen", kCaller);
    d = -kFullScreenGrowth;
    result = 0;
  } else {
    if (!SHFullScreen(hwndMain, SHFS_HIDETASKBAR)) LogError(u"SHFullScreen2", kCaller);
    d = kFullScreenGrowth;
    result = 1;
  }
  RECT r;
  if (!GetWindowRect(hwndMain, &r)) LogError(u"GetWindowRect", kCaller);
  if (!MoveWindow(hwndMain, r.left, r.top - d / 2, Width(r), Height(r) + d, FALSE))
    LogError(u"MoveWindow", kCaller);
  return result;
}
