// The client against ngircd with its menus live: the built-in menus and
// dialogs, the prompt and menu procedures core provides, the main window's
// answers to them, and the client in "#ops" with the tab shown. Each test's peers join in its own SetUp.
#pragma once

#include "commands/menu_commands.h"
#include "core/main_window.h"
#include "core/prompts.h"
#include "display/context_menus.h"
#include "ngircd_client_fixture.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/modal_script.h"
#include "scrollback/view_menus.h"
#include "support/list_view_points.h"

// From resources/resources.h, whose menu numbers the display headers name too.
void RegisterBuiltInMenus();
void RegisterBuiltInDialogs();

namespace e2e {

inline platform::WNDPROC& KeptMenuTestMain() {
  static platform::WNDPROC kept = nullptr;
  return kept;
}

// What the menus ask of the main window is answered by the client's own
// window procedure: the socket, and the ban list's timer 3 (started at the
// end of the list; its tick opens the picker). The receive poll stays the
// tests' own.
inline platform::LRESULT MenuMainProc(platform::HWND hwnd, platform::UINT msg, platform::WPARAM wParam,
                                      platform::LPARAM lParam) {
  const bool client = msg == UM_GETSOCKET || msg == UM_BANLISTTIMER ||
                      (msg == platform::WM_TIMER && wParam == static_cast<platform::WPARAM>(TIMER_BANLIST));
  if (client) return WndProc(hwnd, msg, wParam, lParam);
  return platform::CallWindowProc(KeptMenuTestMain(), hwnd, msg, wParam, lParam);
}

class MenuNgircdTest : public NgircdClientTest {
 protected:
  void SetUp() override {
    NgircdClientTest::SetUp();
    if (HasFatalFailure()) return;
    RegisterBuiltInMenus();
    RegisterBuiltInDialogs();
    ProvidePromptDialogs();
    ProvideMenuCommands();
    KeptMenuTestMain() = reinterpret_cast<platform::WNDPROC>(platform::SetWindowLong(
        main, platform::GWL_WNDPROC, reinterpret_cast<platform::LONG_PTR>(MenuMainProc)));
    ClientJoins(u"#ops");  // the first in the channel: its operator
  }
  void TearDown() override {
    DisplayMenuProcs() = DisplayMenus{};
    ViewMenuProcs() = ViewMenus{};
    PromptProcs() = PromptDialogs{};
    NgircdClientTest::TearDown();
  }

  // The channel shown once its peers are in.
  void ShowChannel() {
    platform::TabCtrl_SetCurSel(tab, znajdz_zakladke(tab, u"#ops"));
    ZmienZakladke(tab);
  }
};

}  // namespace e2e
