// The main window's creation sequence: settings before colours, colours
// before any window, the tab control before the current text window.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "commands/menu_commands.h"
#include "commands/notify_list.h"
#include "core/main_window.h"
#include "core/prompts.h"
#include "core/single_instance.h"
#include "display/inputbox.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "options/colour_picker.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "scrollback/line_store.h"
#include "session/connection.h"
#include "storage/config.h"
#include "storage/favourites.h"
#include "whisper/dictionary.h"
#include "whisper/suggestions.h"

using namespace platform;

namespace {

// Builds the main window's contents and the shared state in App() that the other handlers work
// from. OnCreate runs the steps in a fixed order, with window classes registered before the
// windows that use them. A failed system call is logged and start-up goes on, so handles in App()
// may be null afterwards.
constexpr char16_t kCaller[] = u"InitInstance";

void InitControls() {
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_BAR_CLASSES;
  if (!InitCommonControlsEx(&init)) LogError(u"InitCommonControlsEx", kCaller);
}

void RegisterClientClasses() {
  RegisterUserListClass();
  RegisterWhisperClass();
  RegisterInputBoxClass();
  RegisterSlideButtonClass();
  RegisterColorEdit();
  OpTworzOldNewCol(App().instance);
  OpTworzGreyPal(App().instance);
  OpTworzBigPal(App().instance);
}

// The client offers its own completion: the panel's is switched off while it runs.
void SwitchOffPanelCompletion() {
  // The current settings are read first and one flag is added, so that writing them back leaves
  // the panel's other settings as they were.
  SIPINFO info;
  info.cbSize = sizeof info;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) {
    LogError(u"SHSipInfo", kCaller);
    return;
  }
  info.fdwFlags |= SIPF_DISABLECOMPLETION;
  if (!SHSipInfo(SPI_SETSIPINFO, 0, &info, 0)) LogError(u"SHSipInfo2", kCaller);
}

// The screen DC serves only as a model and is released; the compatible memory DC stays in App().
void CreateSurface(HWND hwnd) {
  HDC screen = GetDC(hwnd);
  if (!screen) {
    LogError(u"GetDC", kCaller);
    return;
  }
  App().memDC = CreateCompatibleDC(screen);
  if (!App().memDC) LogError(u"CreateCompatibleDC", kCaller);
  ReleaseDC(hwnd, screen);
}

// Each step feeds later ones: the menu bar yields the menu that the favourites are loaded into,
// the input box holds the edit, and the tab control must exist before the slide button and the
// first tab's text window.
void CreateChrome(HWND hwnd) {
  AppState& app = App();
  app.oldBitmap = WczytajTlo();
  app.hwndMenuBar = CreateRpCommandBar(hwnd);
  if (app.hwndMenuBar)
    app.hMenu = reinterpret_cast<HMENU>(SendMessage(app.hwndMenuBar, SHCMBM_GETMENU, 0, 0));
  app.favouriteCount = FavWczytaj(app.hMenu);
  app.hwndInput = tworz_okno_input(hwnd);
  app.hwndEdit = app.hwndInput ? GetDlgItem(app.hwndInput, ID_INPUTEDIT) : nullptr;
  app.hwndResizeBtn = tworz_resize_btn(hwnd);
  app.hwndTab = tworz_tab(hwnd);
  app.hwndSlideBtn = TworzSlideBtn(hwnd, app.hwndTab);
  app.hwndText = app.hwndTab ? pobierz_hwndtxtbiez(app.hwndTab, 0) : nullptr;
}

}  // namespace

void OnCreate(HWND hwnd) {
  AppState& app = App();
  InitControls();
  RegTworzKlucz();
  RegCzytajKolory(app.colours);
  app.registeredNick.clear();
  // -1 means no connection; ParsujKomende and the Connect command test for it.
  app.socket = -1;
  RegisterClientClasses();
  ProvidePromptDialogs();
  ProvideMenuCommands();
  SwitchOffPanelCompletion();
  CreateSurface(hwnd);
  CreateChrome(hwnd);
  if (RegCzytajLONG(u"whspback") != 0) DbBackup();
  DbTworzSlownik(0);
  // Starting at the limit makes the first tick after registration exceed it, so the first poll
  // need not wait a full interval.
  app.notifyCounter = kNotifyPollTicks;
  NotifyList_Load();
  // When the connection drops, the nicks go offline and awaited replies are forgotten, so the next
  // connection starts its polls afresh.
  SetConnectionDroppedHook(NotifyList_ConnectionDropped);
  app.hwndMain = hwnd;
  if (app.hwndTab && !InvalidateRect(app.hwndTab, nullptr, TRUE)) LogError(u"InvalidateRect", kCaller);
  if (!SetTimer(hwnd, kInstanceTimerId, kInstanceTimerMs, nullptr)) LogError(u"SetTimer", kCaller);
  // Posted rather than sent, so the start-up message waits in the queue until OnCreate is done.
  PostMessage(hwnd, UM_STARTUP, 0, 0);
}
