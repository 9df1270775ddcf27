// What the display benchmarks set up alike: the program's classes and
// colours on a headless screen, a main window, and many distinct nicks.
#pragma once

#include <string>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/window.h"
#include "resources/bitmaps.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

// A headless screen with the bitmaps, the list and scroll-back classes and
// the default colours.
inline void InstallBenchScreen() {
  platform::InstallHeadlessBackend();
  RegisterBuiltInBitmaps();
  RegisterUserListClass();
  RegisterColorEdit();
  DomyslneKolory(App().colours);
}

// The main window (class cls, procedure proc) where the client puts it.
inline platform::HWND MakeBenchMain(const char16_t* cls, platform::WNDPROC proc) {
  using namespace platform;
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClass(&wc);
  HWND main =
      CreateWindowEx(0, cls, u"Zorby", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
  App().hwndMain = main;
  return main;
}

// A main window that draws the tab control's tiles, as the client's does.
inline platform::LRESULT TabDrawingMainProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                            platform::LPARAM lParam) {
  using namespace platform;
  if (msg == WM_DRAWITEM && wParam == ID_TABCONTROL) {
    RysujZakladke(GetDlgItem(hwnd, ID_TABCONTROL), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return TRUE;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Nick number i: the nicks come in no particular order, a fifth of them
// operators or voiced.
inline std::u16string ScrambledNick(int i) {
  const unsigned scrambled = static_cast<unsigned>(i) * 2654435761u;
  std::u16string nick = i % 10 == 0 ? u"@" : i % 10 == 1 ? u"+" : u"";
  nick += static_cast<char16_t>(u'a' + scrambled % 26);
  for (char c : std::to_string(scrambled % 1000003)) nick.push_back(static_cast<char16_t>(c));
  nick += u"_";
  for (char c : std::to_string(i)) nick.push_back(static_cast<char16_t>(c));
  return nick;
}
