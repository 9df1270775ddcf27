// The main window's event table: each event goes to its own small handler.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "core/single_instance.h"
#include "display/inputbox.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "protocol/framing.h"
#include "session/connection.h"

using namespace platform;

namespace {

// SHHandleWMActivate keeps its state here from one activation to the next, so it has to outlive a
// single message. The size field must be set before the first use.
SHACTIVATEINFO g_activateInfo{kShActivateInfoSize};

// For the slide button the empty brush and transparent text leave what lies behind it visible.
// lParam is the control and wParam its DC.
LRESULT OnCtlColorButton(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) != App().hwndSlideBtn) return DefWindowProc(hwnd, msg, wParam, lParam);
  SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
  return reinterpret_cast<LRESULT>(GetStockBrush(NULL_BRUSH));
}

// The combo box and the edit inside it are separate windows, so both are matched to get one
// colour. The brush belongs to the system and must not be deleted.
LRESULT OnCtlColorEdit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  if (from != App().hwndInput && from != App().hwndEdit) return DefWindowProc(hwnd, msg, wParam, lParam);
  return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// Changes just the two flags; the socket is not touched here.
void OnDisconnectRequest() {
  App().connected = 0;
  App().userDisconnect = 1;
}

// With no callback given, the tick arrives as WM_TIMER and goes through OnTimer to BanListTick,
// which stops the timer again. A failed SetTimer leaves 0, which BanListTick takes as no timer
// running.
void OnBanListTimer(HWND hwnd) {
  App().timerBanList = SetTimer(hwnd, TIMER_BANLIST, kBanListTimerMs, nullptr);
  if (!App().timerBanList) LogError(u"SetTimer", u"WndProc");
}

}  // namespace

// Return values carry meaning: the colour messages give back a brush, drawing says whether it was
// done, and UM_GETSOCKET answers with the socket itself. Messages without a case must reach
// DefWindowProc.
LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      g_activateInfo = SHACTIVATEINFO{kShActivateInfoSize};
      OnCreate(hwnd);
      return 0;
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_SIZE:
      OnSize(hwnd);
      return 0;
    case WM_SETTINGCHANGE:
      // Sent when the on-screen keyboard is shown, hidden or changed, which alters the room left
      // for the controls. Other settings are ignored.
      if (wParam == SPI_SETSIPINFO) OnSize(hwnd);
      return 0;
    case WM_ACTIVATE:
      SHHandleWMActivate(hwnd, wParam, lParam, &g_activateInfo, 0);
      return 0;
    case WM_DRAWITEM:
      return OnDrawItem(hwnd, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    case WM_NOTIFY:
      OnNotify(hwnd, reinterpret_cast<const NMHDR*>(lParam));
      return 0;
    case WM_COMMAND:
      // A command that OnCommand does not take still gets the default handling.
      if (OnCommand(hwnd, wParam, lParam)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_TIMER:
      OnTimer(hwnd, wParam);
      return 0;
    case WM_CTLCOLOREDIT:
      return OnCtlColorEdit(hwnd, msg, wParam, lParam);
    case WM_CTLCOLORBTN:
      return OnCtlColorButton(hwnd, msg, wParam, lParam);
    case UM_INPUTLINE:
      OnInputLine(hwnd, wParam, lParam);
      return 0;
    case UM_GETSOCKET:
      // -1 means that there is no connection.
      return App().socket;
    case UM_DISCONNECT:
      OnDisconnectRequest();
      return 0;
    case UM_FOCUSINPUT:
      Focus2Input(App().hwndEdit);
      return 0;
    case UM_STARTUP:
      OnStartup(hwnd);
      return 0;
    case UM_BANLISTTIMER:
      OnBanListTimer(hwnd);
      return 0;
    case UM_CLOSEWHISPER:
      OnCloseWhisper(hwnd, lParam);
      return 0;
    case UM_CONTINUERECEIVE:
      // The three receive paths, this one, the next and the timers, are all given the same line
      // handler, przetwarzaj.
      ContinueReceive(App(), przetwarzaj);
      return 0;
    case UM_SOCKETREADY:
      SocketReadyReceive(App(), wParam, przetwarzaj);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}
