// A headless screen with the main window's pieces the display works with:
// a main window that keeps what it is sent, the tab control made by
// tworz_tab, the slide button's place, and scrollback views that keep every
// line they are given.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app_home_fixture.h"
#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "display/inputbox.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "resources/bitmaps.h"
#include "scrollback/color_edit.h"
#include "scrollback/line_store.h"
#include "storage/config.h"
#include "window_rects.h"

struct ViewLine {
  platform::COLORREF colour;
  std::u16string text;
};

// What the main window and the views were sent.
struct DisplayLog {
  std::vector<std::pair<platform::WPARAM, platform::LPARAM>> inputLines;  // UM_INPUTLINE
  int focusInput = 0;                                                     // UM_FOCUSINPUT
  std::map<platform::HWND, std::vector<ViewLine>> viewLines;              // UM_ADDLINE
  std::map<platform::HWND, int> refreshes;                                // UM_REFRESH
};

inline DisplayLog& Shown() {
  static DisplayLog log;
  return log;
}

// The main window routes tab drawing and tab changes as the client does.
inline platform::LRESULT TestMainProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                      platform::LPARAM lParam) {
  using namespace platform;
  switch (msg) {
    case UM_INPUTLINE:
      Shown().inputLines.emplace_back(wParam, lParam);
      return 0;
    case UM_FOCUSINPUT:
      ++Shown().focusInput;
      return 0;
    case WM_DRAWITEM:
      if (wParam == ID_TABCONTROL) {
        RysujZakladke(GetDlgItem(hwnd, ID_TABCONTROL), reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      }
      return TRUE;
    case WM_NOTIFY: {
      const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr->idFrom == static_cast<UINT_PTR>(ID_TABCONTROL) && hdr->code == TCN_SELCHANGE) {
        ZmienZakladke(hdr->hwndFrom);
      }
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Stands where the scrollback view goes: keeps the lines it is handed.
inline platform::LRESULT RecordingViewProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                           platform::LPARAM lParam) {
  using namespace platform;
  switch (msg) {
    case UM_ADDLINE:
      Shown().viewLines[hwnd].push_back(
          {static_cast<COLORREF>(wParam), std::u16string(reinterpret_cast<const char16_t*>(lParam))});
      return 0;
    case UM_REFRESH:
      ++Shown().refreshes[hwnd];
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// The real view's own procedure, behind the recording one put in front of it.
inline platform::WNDPROC& RealViewProc() {
  static platform::WNDPROC proc = nullptr;
  return proc;
}

// The real scrollback view that also keeps the lines it is handed.
inline platform::LRESULT RecordingRealViewProc(platform::HWND hwnd, platform::UINT msg,
                                               platform::WPARAM wParam, platform::LPARAM lParam) {
  if (msg == UM_ADDLINE || msg == UM_REFRESH) RecordingViewProc(hwnd, msg, wParam, lParam);
  return platform::CallWindowProc(RealViewProc(), hwnd, msg, wParam, lParam);
}

class DisplayTest : public AppHomeTest {
 protected:
  // With the real scrollback views instead of the recording ones; they keep
  // their lines in Shown() too.
  virtual bool RealViews() const { return false; }

  static constexpr int kMainWidth = 240;
  static constexpr int kMainHeight = 268;

  void SetUp() override {
    AppHomeTest::SetUp();
    backend = &platform::InstallHeadlessBackend(240, 320);
    Shown() = DisplayLog{};
    RegisterBuiltInBitmaps();
    ASSERT_EQ(RegisterUserListClass(), 1);
    ASSERT_EQ(RegisterInputBoxClass(), 1);
    if (RealViews()) {
      ASSERT_EQ(RegisterColorEdit(), 1);
      RecordInFrontOfRealViews();
    } else {
      RegisterClassOnce(kColorEditClass, RecordingViewProc);
    }
    RegisterClassOnce(u"DisplayTestMain", TestMainProc);
    DomyslneKolory(App().colours);
    main = platform::CreateWindowEx(0, u"DisplayTestMain", u"Zorby", platform::WS_VISIBLE, 0, 26, kMainWidth,
                                    kMainHeight, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main, nullptr);
    App().hwndMain = main;
    slide = platform::CreateWindowEx(0, platform::WC_BUTTON, u"", platform::WS_CHILD, 150, 100, 10, 20, main,
                                     reinterpret_cast<platform::HMENU>(ID_SLIDEBTN), nullptr, nullptr);
    tab = tworz_tab(main);
    ASSERT_NE(tab, nullptr);
  }

  void TearDown() override {
    DropBackground();
    platform::ResetWindowSystem();
    AppHomeTest::TearDown();
  }

  // The class as the client registers it, with the recording procedure put
  // in front of its own.
  static void RecordInFrontOfRealViews() {
    platform::WNDCLASS wc;
    ASSERT_TRUE(platform::GetClassInfo(nullptr, kColorEditClass, &wc));
    if (wc.lpfnWndProc == RecordingRealViewProc) return;
    RealViewProc() = wc.lpfnWndProc;
    ASSERT_TRUE(platform::UnregisterClass(kColorEditClass, wc.hInstance));
    wc.lpszClassName = kColorEditClass;  // the copied name went with the class
    wc.lpfnWndProc = RecordingRealViewProc;
    ASSERT_NE(platform::RegisterClass(&wc), 0);
  }

  static void RegisterClassOnce(const char16_t* name, platform::WNDPROC proc) {
    platform::WNDCLASS wc;
    if (platform::GetClassInfo(nullptr, name, &wc)) return;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = name;
    wc.hbrBackground = platform::GetStockBrush(platform::WHITE_BRUSH);
    platform::RegisterClass(&wc);
  }

  void SetSetting(const char16_t* name, platform::DWORD value) { SetDword(kSettingsKey, name, value); }

  const std::vector<ViewLine>& LinesOf(int index) {
    return Shown().viewLines[pobierz_hwndtxtbiez(tab, index)];
  }

  std::vector<std::u16string> Captions() {
    std::vector<std::u16string> out;
    for (int i = 0; i < platform::TabCtrl_GetItemCount(tab); ++i) out.push_back(pobierz_nazwe(tab, i, 1000));
    return out;
  }

  void Select(int index) {
    platform::TabCtrl_SetCurSel(tab, index);
    ZmienZakladke(tab);
  }

  platform::RECT RectIn(platform::HWND of, platform::HWND parent) { return RectInParent(of, parent); }

  // The screen as last presented, after everything pending was painted.
  platform::COLORREF ScreenPixel(int x, int y) {
    platform::PumpMessages();
    return platform::ColorrefFromPixel(backend->LastPresented().at(x, y));
  }

  // A background surface of the screen's size in stripes of colour, so that
  // a pixel tells where on the screen it was copied from.
  void UseStripedBackground() {
    using namespace platform;
    SetSetting(u"bmp", 1);
    HDC screen = GetDC(nullptr);
    App().memDC = CreateCompatibleDC(screen);
    App().background = CreateCompatibleBitmap(screen, 240, 320);
    ReleaseDC(nullptr, screen);
    oldBackground = SelectObject(App().memDC, App().background);
    for (int x = 0; x < 240; x += 3) {
      for (int y = 0; y < 320; y += 5) {
        HBRUSH brush = CreateSolidBrush(RGB(static_cast<BYTE>(x), static_cast<BYTE>(y / 2), 77));
        RECT r{x, y, x + 3, y + 5};
        FillRect(App().memDC, &r, brush);
        DeleteObject(brush);
      }
    }
  }
  void DropBackground() {
    if (!App().memDC) return;
    platform::SelectObject(App().memDC, oldBackground);
    platform::DeleteObject(App().background);
    platform::DeleteDC(App().memDC);
    App().memDC = nullptr;
    App().background = nullptr;
  }
  // How many pixels of the window's client area show the background surface's
  // pixel at the same screen position.
  int PixelsFromBackground(platform::HWND w) {
    using namespace platform;
    PumpMessages();
    RECT r;
    GetClientRect(w, &r);
    POINT a{0, 0};
    ClientToScreen(w, &a);
    const Surface& screen = backend->LastPresented();
    int n = 0;
    for (int y = a.y; y < a.y + r.bottom; ++y) {
      for (int x = a.x; x < a.x + r.right; ++x)
        n += ColorrefFromPixel(screen.at(x, y)) == GetPixel(App().memDC, x, y);
    }
    return n;
  }

  platform::HBITMAP oldBackground = nullptr;
  platform::HeadlessBackend* backend = nullptr;
  platform::HWND main = nullptr;
  platform::HWND slide = nullptr;
  platform::HWND tab = nullptr;
};
