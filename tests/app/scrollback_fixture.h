// Scrollback views on a headless screen with a settings store of their own.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "core/reset_state.h"
#include "platform/clipboard.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/scrollbar.h"
#include "platform/temp_dir.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "scrollback/color_edit_state.h"
#include "storage/config.h"
#include "storage/install.h"

namespace sbtest {

using namespace platform;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Pixels of a device context, copied out for comparison.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> data;
  COLORREF at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
  bool operator==(const Pixels&) const = default;
};

inline Pixels ReadPixels(HDC dc, int width, int height) {
  Pixels p;
  p.width = width;
  p.height = height;
  p.data.reserve(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) p.data.push_back(GetPixel(dc, x, y));
  return p;
}

class ScrollbackTest : public ::testing::Test {
 public:
  void SetUp() override {
    SetHomeDir(home_.path());
    ReloadRegistryForTests();
    backend_ = &InstallHeadlessBackend(240, 320);
    ResetApplicationState();
    DomyslneKolory(App().colours);
    RegisterColorEdit();
    WNDCLASS wc;
    wc.lpfnWndProc = HostProc;
    wc.lpszClassName = u"ScrollbackHost";
    ASSERT_NE(RegisterClass(&wc), 0);
    host_ = CreateWindowEx(0, u"ScrollbackHost", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                           nullptr);
    ASSERT_NE(host_, nullptr);
    backend_->SetEventSource([this](InputEvent& out, int timeoutMs) { return NextEvent(out, timeoutMs); });
    RegisterTestMenus();
  }

  void TearDown() override {
    ResetWindowSystem();
    ResetApplicationState();
    ReloadRegistryForTests();
  }

  // The settings key with its defaults and the installation folder, as the
  // first start leaves them.
  static void Install() {
    EnsureInstallation();
    RegTworzKlucz();
  }

  HWND View(HWND parent, int x, int y, int w, int h) {
    return CreateWindowEx(WS_EX_CLIENTEDGE, kColorEditClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, x, y, w,
                          h, parent, nullptr, nullptr, nullptr);
  }
  HWND View(int w = 240, int h = 200) { return View(host_, 0, 17, w, h); }

  static void Add(HWND view, const std::u16string& text, COLORREF colour = 0) {
    SendMessage(view, UM_ADDLINE, colour, reinterpret_cast<LPARAM>(text.c_str()));
  }
  static ColorEditState& State(HWND view) { return *ColorEdit_State(view, u"test"); }

  // The back buffer, brought up to date as the next paint would.
  static Pixels Back(HWND view) {
    ColorEditState& st = State(view);
    ColorEdit_FlushPending(view, st);
    return ReadPixels(st.backDC, st.rcClient.right, st.rcClient.bottom);
  }

  static SCROLLINFO Bar(HWND view) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    GetScrollInfo(view, SB_VERT, &si);
    return si;
  }

  static std::u16string Clipboard() {
    if (!OpenClipboard(nullptr)) return u"<closed>";
    HCLIPTEXT text = GetClipboardData(CF_UNICODETEXT);
    std::u16string out = text ? std::u16string(text) : u"<none>";
    CloseClipboard();
    return out;
  }
  static void SetClipboard(const std::u16string& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_UNICODETEXT, text);
    CloseClipboard();
  }

  // Stylus input at client coordinates of a window.
  void Stylus(HWND hwnd, InputEvent::Kind kind, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    backend_->Push(e);
  }
  void Drag(HWND hwnd, POINT from, POINT to) {
    Stylus(hwnd, InputEvent::Kind::StylusDown, from.x, from.y);
    Stylus(hwnd, InputEvent::Kind::StylusMove, to.x, to.y);
    Stylus(hwnd, InputEvent::Kind::StylusUp, to.x, to.y);
    PumpMessages();
  }

  // Keys typed once a pop-up menu is open; each menu closes with Escape
  // unless the keys chose an item.
  void KeysForNextMenu(std::vector<UINT> keys) { menuKeys_.assign(keys.begin(), keys.end()); }

  // Context menus as the menu resources would have them: every drop-down
  // starts with an item naming its menu, then the two "Scroll" items.
  static void RegisterTestMenus() {
    for (int id : {IDM_CHANNEL_MENU, IDM_STATUS_MENU, IDM_QUERY_MENU}) {
      MenuTemplateItem dropDown;
      dropDown.text = u"menu";
      dropDown.children = {MenuTemplateItem{u"which", static_cast<UINT>(id), MF_STRING, {}},
                           MenuTemplateItem{u"On", static_cast<UINT>(IDM_SCROLL_ON), MF_STRING, {}},
                           MenuTemplateItem{u"Off", static_cast<UINT>(IDM_SCROLL_OFF), MF_STRING, {}}};
      MenuTemplate t;
      t.items = {dropDown};
      RegisterMenuResource(id, t);
    }
  }

  static LRESULT HostProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }

  TempDir home_;
  HeadlessBackend* backend_ = nullptr;
  HWND host_ = nullptr;

 private:
  // An open menu gets the keys given for it, or else one Escape.
  bool NextEvent(InputEvent& out, int timeoutMs) {
    if (IsMenuTracking() && (!menuKeys_.empty() || !menuFed_)) {
      out = InputEvent{};
      out.kind = InputEvent::Kind::KeyDown;
      out.vk = VK_ESCAPE;
      if (!menuKeys_.empty()) {
        out.vk = menuKeys_.front();
        menuKeys_.pop_front();
      }
      menuFed_ = true;
      return true;
    }
    if (!IsMenuTracking()) menuFed_ = false;
    if (timeoutMs < 0) throw std::logic_error("test waits forever");
    backend_->AdvanceClock(static_cast<std::uint64_t>(timeoutMs));
    return false;
  }

  std::deque<UINT> menuKeys_;
  bool menuFed_ = false;
};

}  // namespace sbtest
