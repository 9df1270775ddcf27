// The main window's command routing: menu items and the chrome's buttons.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "commands/menu_commands.h"
#include "core/favourites_menu.h"
#include "core/main_window.h"
#include "core/whisper_host.h"
#include "display/inputbox.h"
#include "display/tabs.h"
#include "options/options_dialog.h"
#include "platform/dialog.h"
#include "platform/process.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "session/connection.h"
#include "session/menu_items.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"WndProc";
constexpr char16_t kHelpPage[] = u"help/help.html";
constexpr int kFirstMenuCommand = 40101;
constexpr int kLastMenuCommand = 40198;
constexpr int kFirstFavourite = 40200;
constexpr int kLastFavourite = 40297;

void ToggleFullScreen(HWND hwnd) {
  AppState& app = App();
  app.fullScreen = ResizeWindow(hwnd, app.fullScreen);
  if (app.hwndMenuBar) ShowWindow(app.hwndMenuBar, app.fullScreen == 1 ? SW_HIDE : SW_SHOW);
}

void OpenHelp(HWND hwnd) {
  const std::u16string path = RegCzytajInstallDir() + kHelpPage;
  PROCESS_INFORMATION info;
  if (CreateProcess(u"iexplore", path.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info))
    return;
  // Without a launcher the user can still open the page by hand: say where it is.
  MessageBox(hwnd, (u"Can't open help file :-(\n" + path).c_str(), u"ERROR!", MB_OK);
}

void ShowAbout(HWND hwnd) {
  if (RunSplash(hwnd) == -1) LogError(u"DialogBox3", kCaller);
}

void ConnectOrDisconnect(HWND hwnd) {
  AppState& app = App();
  if (app.socket != -1) {
    SendMessage(hwnd, UM_DISCONNECT, 0, 0);
    return;
  }
  if (app.timerReconnect) {
    if (KillTimer(hwnd, TIMER_RECONNECT))
      app.timerReconnect = 0;
    else
      LogError(u"KillTimer", kCaller);
    app.timerReconnect = 0;
    rozlacz(app.hwndTab, app.hMenu, &app.socket);
    return;
  }
  app.socket = polacz(app.hwndTab, app.hMenu, &app.timerReceive, &app.timerReconnect, app.receiveBuffer);
}

// The dialog fills the screen: the menu bar and the full-screen layout step
// aside while it runs, and the tab on view is drawn again afterwards, since
// its colours or background may have changed.
void RunOptions(HWND hwnd) {
  AppState& app = App();
  if (!SHSipPreference(hwnd, SIP_FORCEDOWN)) LogError(u"SHSipPreference", kCaller);
  if (app.hwndMenuBar) ShowWindow(app.hwndMenuBar, SW_HIDE);
  if (app.fullScreen) ResizeWindow(hwnd, 1);
  app.optionsOpen = 1;
  if (DialogBoxParam(app.instance, IDD_OPTIONS, hwnd, opcje, 0) == -1) LogError(u"DialogBox", kCaller);
  app.optionsOpen = 0;
  if (app.fullScreen) ResizeWindow(hwnd, 0);
  ZmienZakladke(app.hwndTab);
  if (app.hwndMenuBar) ShowWindow(app.hwndMenuBar, SW_SHOW);
}

void Exit(HWND hwnd) {
  WSzamknij(App().socket);
  App().socket = -1;
  PostMessage(hwnd, WM_CLOSE, 0, 0);
}

// Runs one numbered command; false when the number is none of ours.
bool RunCommand(HWND hwnd, int command) {
  if (command >= kFirstMenuCommand && command <= kLastMenuCommand) {
    // A cancelled prompt leaves an earlier request to disconnect standing.
    if (ObslugaMenuCommands(App().hwndTab, command, App().socket) == 1) App().userDisconnect = 1;
    return true;
  }
  if (command >= kFirstFavourite && command <= kLastFavourite) {
    InsertFavourite(command);
    return true;
  }
  switch (command) {
    case ID_RESIZEBTN:
      ToggleFullScreen(hwnd);
      return true;
    case IDM_HELP_CONTENTS:
      OpenHelp(hwnd);
      return true;
    case IDM_HELP_ABOUT:
      ShowAbout(hwnd);
      return true;
    case IDM_CONNECT:
      ConnectOrDisconnect(hwnd);
      return true;
    case IDM_OPTIONS:
      RunOptions(hwnd);
      return true;
    case IDM_EXIT:
      Exit(hwnd);
      return true;
    case PROMPT_FAV_ADD:
      AddFavourite(hwnd);
      return true;
    case PROMPT_FAV_REMOVE:
      RemoveFavourite(hwnd);
      return true;
    default:
      return false;
  }
}

bool FromInputLine(LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  return from && (from == App().hwndInput || from == App().hwndEdit);
}

}  // namespace

bool OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const int command = LOWORD(wParam);
  if (command == ID_INPUTBOX) {
    OnInputBoxNotify(hwnd, HIWORD(wParam), lParam);
    return true;
  }
  if (!RunCommand(hwnd, command)) return false;
  if (!FromInputLine(lParam) && command != ID_INPUTBOX) Focus2Input(App().hwndEdit);
  return true;
}
