// Small handlers of the main window: size, owner drawing, tab notifications,
// the input line and the suggestion window.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "commands/commands.h"
#include "core/main_window.h"
#include "display/inputbox.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/window.h"

using namespace platform;

// A size change can arrive before the tab control exists; there is nothing to lay out then.
void OnSize(HWND hwnd) {
  AppState& app = App();
  if (app.hwndTab) RozmiescOkna(hwnd, app.hwndTab, app.hwndInput, app.hwndResizeBtn);
}

// TRUE reports the item as drawn; a control id without a case gets FALSE and is left undrawn here.
LRESULT OnDrawItem(HWND, const DRAWITEMSTRUCT* item) {
  AppState& app = App();
  switch (item->CtlID) {
    case ID_TABCONTROL:
      RysujZakladke(app.hwndTab, item);
      break;
    case ID_RESIZEBTN:
      if (app.fullScreen)
        DrawBtn(app.hwndResizeBtn, item, app.hwndTab, IDB_BTN_BASE, IDB_SHRINK, IDB_SHRINK_PRESSED);
      else
        DrawBtn(app.hwndResizeBtn, item, app.hwndTab, IDB_BTN_BASE, IDB_GROW, IDB_GROW_PRESSED);
      break;
    case ID_SLIDEBTN:
      DrawBtn(app.hwndSlideBtn, item, app.hwndTab, IDB_BTN_BASE, IDB_SLIDE, IDB_SLIDE_PRESSED);
      break;
    default:
      return FALSE;
  }
  return TRUE;
}

void OnNotify(HWND, const NMHDR* header) {
  if (header->idFrom != static_cast<UINT_PTR>(ID_TABCONTROL)) return;
  if (header->code == TCN_SELCHANGE)
    ZmienZakladke(App().hwndTab);
  else if (header->code == static_cast<UINT>(NM_CLICK))
    Focus2Input(App().hwndEdit);
}

void OnInputLine(HWND hwnd, WPARAM key, LPARAM edit) {
  AppState& app = App();
  // Escape goes on to the view shown, which ends its search.
  const int shown = key == VK_ESCAPE && app.hwndTab ? TabCtrl_GetCurSel(app.hwndTab) : -1;
  // -1 stands for another key, a missing tab control or no selected tab; view is then null and
  // nothing is sent.
  if (HWND view = shown >= 0 ? pobierz_hwndtxtbiez(app.hwndTab, shown) : nullptr)
    SendMessage(view, WM_KEYDOWN, VK_ESCAPE, 0);
  if (key != VK_RETURN) return;  // every key of the input line comes here; Enter sends it
  // Each Enter overwrites userDisconnect with parsuj's result, so the last line sent decides it.
  app.userDisconnect = parsuj(reinterpret_cast<HWND>(edit), app.socket, app.hwndTab);
  // With 0 as the window, OnCloseWhisper closes the one recorded in hwndWhisper.
  SendMessage(hwnd, UM_CLOSEWHISPER, 0, 0);
}

// A window given replaces the recorded one before the close, and null closes the recorded one. The
// handle is cleared even when DestroyWindow fails, so a second close with null destroys nothing
// and just calls Focus2Input.
void OnCloseWhisper(HWND, LPARAM whisper) {
  AppState& app = App();
  if (whisper) app.hwndWhisper = reinterpret_cast<HWND>(whisper);
  if (app.hwndWhisper && !DestroyWindow(app.hwndWhisper)) LogError(u"DestroyWindow", u"WndProc");
  app.hwndWhisper = nullptr;
  Focus2Input(app.hwndEdit);
}
