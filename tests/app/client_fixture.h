// A client's main window for the connection tests: its timers go to the
// main window's own timer handler and the receive continuation is wired as
// the main window wires it; the real tab control with the status tab, and
// the File menu's Connect item. Until the scrollback view is linked in, a
// recording "ColorEdit" class keeps the lines each view is given.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/app_home_fixture.h"
#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "core/main_window.h"
#include "core/single_instance.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "scrollback/color_edit.h"
#include "session/connection.h"
#include "session/menu_items.h"
#include "storage/config.h"

namespace clienttest {

struct ViewLine {
  std::u16string text;
  platform::COLORREF colour;
};

inline std::map<platform::HWND, std::vector<ViewLine>>& ViewLines() {
  static std::map<platform::HWND, std::vector<ViewLine>> lines;
  return lines;
}

inline platform::LRESULT RecordingViewProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                           platform::LPARAM lParam) {
  if (msg == UM_ADDLINE) {
    ViewLines()[hwnd].push_back(
        {reinterpret_cast<const char16_t*>(lParam), static_cast<platform::COLORREF>(wParam)});
    return 1;
  }
  return platform::DefWindowProc(hwnd, msg, wParam, lParam);
}

// Ticks of extra timers a test runs on the main window, each with the
// number of lines the status tab had at that moment.
struct TestTick {
  platform::UINT_PTR id;
  std::size_t statusLines;
};
inline std::vector<TestTick>& TestTicks() {
  static std::vector<TestTick> ticks;
  return ticks;
}

// The ids the client's main window runs timers under; any other is a test's.
inline bool IsClientTimer(platform::UINT_PTR id) {
  for (platform::UINT_PTR own : {TIMER_RECEIVE, TIMER_RECONNECT, TIMER_BANLIST, TIMER_CONTINUERECEIVE,
                                 TIMER_SENDQUEUE, static_cast<platform::UINT_PTR>(kInstanceTimerId)}) {
    if (id == own) return true;
  }
  return false;
}

inline platform::LRESULT TestMainProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                      platform::LPARAM lParam) {
  AppState& app = App();
  switch (msg) {
    case platform::WM_TIMER:
      if (IsClientTimer(wParam))
        OnTimer(hwnd, wParam);
      else
        TestTicks().push_back({wParam, ViewLines()[app.hwndText].size()});
      return 0;
    case UM_CONTINUERECEIVE:
      ContinueReceive(app, przetwarzaj);
      return 0;
    case UM_SOCKETREADY:
      SocketReadyReceive(app, wParam, przetwarzaj);
      return 0;
    case UM_DISCONNECT:
      app.connected = 0;
      app.userDisconnect = 1;
      return 0;
    case UM_GETSOCKET:
      return app.socket;
    default:
      return platform::DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

class ClientTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    backend_ = &platform::InstallHeadlessBackend(240, 320, clock_);
    ViewLines().clear();
    TestTicks().clear();
    platform::WNDCLASS view;
    if (!platform::GetClassInfo(nullptr, u"ColorEdit", &view)) {
      view = platform::WNDCLASS{};
      view.lpfnWndProc = RecordingViewProc;
      view.lpszClassName = u"ColorEdit";
      view.cbWndExtra = 8;
      ASSERT_NE(platform::RegisterClass(&view), 0);
    }
    platform::WNDCLASS main;
    main.lpfnWndProc = TestMainProc;
    main.lpszClassName = u"ZorbyTestMain";
    ASSERT_NE(platform::RegisterClass(&main), 0);
    RegTworzKlucz();
    AppState& app = App();
    app.hwndMain = platform::CreateWindowEx(0, u"ZorbyTestMain", u"Zorby", platform::WS_VISIBLE, 0, 26, 240,
                                            268, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(app.hwndMain, nullptr);
    app.hMenu = platform::CreatePopupMenu();
    platform::AppendMenu(app.hMenu, platform::MF_STRING, IDM_CONNECT, u"Connect");
    DomyslneKolory(app.colours);
    app.hwndTab = tworz_tab(app.hwndMain);
    ASSERT_NE(app.hwndTab, nullptr);
    app.hwndText = pobierz_hwndtxtbiez(app.hwndTab, 0);
    ASSERT_NE(app.hwndText, nullptr);
    RegZapiszMsg(u"nick", u"tester", 120);
    RegZapiszMsg(u"email", u"alice@example.org", 240);
    RegZapiszMsg(u"fullname", u"Alice Tester", 500);
    RegZapiszLONG(u"server", 0);
    RegZapiszLONG(u"reconnect", 0);
    platform::SetMessageBoxHook(
        [this](const std::u16string& text, const std::u16string& caption, platform::UINT) {
          boxes.push_back(caption + u": " + text);
          return platform::IDOK;
        });
  }

  void TearDown() override {
    AppState& app = App();
    WSzamknij(app.socket);
    app.socket = -1;
    platform::SetMessageBoxHook({});
    if (app.hMenu) platform::DestroyMenu(app.hMenu);
    app.hMenu = nullptr;
    platform::ResetWindowSystem();
    AppHomeTest::TearDown();
  }

  // "servers.txt" with one server at 127.0.0.1 and that port list.
  void UseServer(const std::string& ports, const std::string& host = "127.0.0.1") {
    WriteFile(DataPath("servers.txt"), "Local\t" + host + "\t" + ports + "\t\r\n");
  }
  void UsePort(unsigned short port) { UseServer(std::to_string(port)); }

  // The "Connect" command's attempt.
  int Connect() {
    AppState& app = App();
    app.socket = polacz(app.hwndTab, app.hMenu, &app.timerReceive, &app.timerReconnect, app.receiveBuffer);
    return app.socket;
  }

  // The texts the status tab's view was given, in order.
  std::vector<std::u16string> StatusTexts() const {
    std::vector<std::u16string> out;
    for (const ViewLine& l : ViewLines()[App().hwndText]) out.push_back(l.text);
    return out;
  }
  const std::vector<ViewLine>& StatusLines() const { return ViewLines()[App().hwndText]; }

  std::u16string ConnectItemText() const {
    char16_t text[65] = {};
    platform::GetMenuString(App().hMenu, IDM_CONNECT, text, 65, platform::MF_BYCOMMAND);
    return text;
  }

  platform::HeadlessBackend::Clock clock_ = platform::HeadlessBackend::Clock::Virtual;
  platform::HeadlessBackend* backend_ = nullptr;
  std::vector<std::u16string> boxes;
};

}  // namespace clienttest
