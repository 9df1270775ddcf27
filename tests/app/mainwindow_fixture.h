// The client's real main window, headless with the virtual clock: created as
// the process entry creates it, with a home of its own.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_home_fixture.h"
#include "app/window_rects.h"
#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "core/main_window.h"
#include "display/tabs.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "scrollback/color_edit_state.h"
#include "session/connection.h"
#include "session/menu_items.h"
#include "storage/config.h"

class MainWindowTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    backend = &platform::InstallHeadlessBackend(240, 320);
    RegisterBuiltInResources();
    platform::SetMessageBoxHook(
        [this](const std::u16string& text, const std::u16string& caption, platform::UINT) {
          boxes.push_back(caption + u": " + text);
          return platform::IDOK;
        });
    // The first start's defaults, so that a test can change them before the window exists.
    RegTworzKlucz();
    RegZapiszLONG(u"splashscr", 0);
  }

  void TearDown() override {
    WSzamknij(App().socket);
    platform::SetMessageBoxHook({});
    platform::SetBrowserLauncher("xdg-open");
    platform::ResetWindowSystem();
    AppHomeTest::TearDown();
  }

  // The main window as InitInstance creates it, its start-up message handled.
  platform::HWND Start() {
    MyRegisterClass(nullptr, u"ZORBY");
    main = platform::CreateWindowEx(0, u"ZORBY", u"Zorby", platform::WS_VISIBLE, platform::CW_USEDEFAULT,
                                    platform::CW_USEDEFAULT, platform::CW_USEDEFAULT, platform::CW_USEDEFAULT,
                                    nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(main, nullptr);
    platform::PumpMessages();
    return main;
  }

  // The status tab's lines as its view holds them.
  std::vector<std::pair<std::u16string, platform::COLORREF>> StatusLines() const {
    return LinesOf(App().hwndText);
  }
  static std::vector<std::pair<std::u16string, platform::COLORREF>> LinesOf(platform::HWND view) {
    std::vector<std::pair<std::u16string, platform::COLORREF>> out;
    ColorEditState* st = ColorEdit_State(view, u"test");
    if (!st) return out;
    for (const LineNode* n = st->lines.head; n && n != st->lines.tail; n = n->next)
      out.emplace_back(n->text, n->colour);
    return out;
  }
  int CountStatus(const std::u16string& text) const {
    int n = 0;
    for (const auto& line : StatusLines()) n += line.first == text ? 1 : 0;
    return n;
  }

  void Command(int id, platform::LPARAM from = 0) {
    platform::SendMessage(main, platform::WM_COMMAND, static_cast<platform::WPARAM>(id), from);
    platform::PumpMessages();
  }

  // Starts the window and connects it to a loopback test server (one with
  // ok(), port() and Accept(ms)), which must take the connection in acceptMs.
  template <class Server>
  void StartConnectedTo(Server& server, int acceptMs) {
    ASSERT_TRUE(server.ok());
    UsePort(server.port());
    Start();
    Command(IDM_CONNECT);
    ASSERT_NE(App().socket, -1);
    ASSERT_TRUE(server.Accept(acceptMs));
  }

  // Text typed into the input line, and what it causes handled.
  void TypeIntoInput(const std::u16string& text) {
    platform::SetFocus(App().hwndEdit);
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::Text;
    e.text = text;
    backend->Push(e);
    platform::RunFor(100);
  }

  // Enter in the input line: the typed line is sent.
  void PressEnter() {
    platform::InputEvent e;
    e.kind = platform::InputEvent::Kind::KeyDown;
    e.vk = platform::VK_RETURN;
    backend->Push(e);
    e.kind = platform::InputEvent::Kind::KeyUp;
    backend->Push(e);
    platform::PumpMessages();
  }

  // "servers.txt" with one server at 127.0.0.1 on that port.
  void UsePort(unsigned short port) {
    WriteFile(DataPath("servers.txt"), "Local\t127.0.0.1\t" + std::to_string(port) + "\t\r\n");
    RegZapiszLONG(u"server", 0);
    RegZapiszMsg(u"nick", u"tester", 120);
    RegZapiszMsg(u"email", u"alice@example.org", 240);
    RegZapiszMsg(u"fullname", u"Alice Tester", 500);
  }

  // Stylus input at client coordinates of a window.
  void Stylus(platform::HWND hwnd, platform::InputEvent::Kind kind, int x, int y) {
    platform::POINT p{x, y};
    platform::ClientToScreen(hwnd, &p);
    platform::InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    backend->Push(e);
  }

  static platform::RECT RectIn(platform::HWND of, platform::HWND parent) { return RectInParent(of, parent); }
  static platform::RECT ScreenRect(platform::HWND of) {
    platform::RECT r{};
    platform::GetWindowRect(of, &r);
    return r;
  }

  platform::HeadlessBackend* backend = nullptr;
  platform::HWND main = nullptr;
  std::vector<std::u16string> boxes;
};
