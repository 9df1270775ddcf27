// What timers 1 and 2 of the main window do with the connection.
#include "base/app_state.h"
#include "platform/window.h"
#include "session/connection.h"
#include "base/diag_log.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kTickCaller[] = u"WndProc WM_TIMER";

int Attempt(AppState& app) {
  return polacz(app.hwndTab, app.hMenu, &app.timerReceive, &app.timerReconnect, app.receiveBuffer);
}

void DropConnection(AppState& app) {
  rozlacz(app.hwndTab, app.hMenu, &app.socket);
  if (KillTimer(app.hwndMain, TIMER_RECEIVE)) app.timerReceive = 0;
  else LogError(u"KillTimer", kTickCaller);
  // The notify list's entries are marked offline here once the list exists.
  if (app.userDisconnect == 1) {
    app.userDisconnect = 0;
    return;
  }
  if (RegCzytajLONG(u"reconnect") == 1) app.socket = Attempt(app);
}

}  // namespace

void ReceiveTick(AppState& app, ReceivedTextHandler process) {
  if (app.socket == -1) return;
  // Inside a modal dialog of a handler: the outer pass checks the connection itself.
  if (app.receiving) return;
  const int result = odbierz(app.hwndTab, app.hwndText, app.hwndEdit, app.socket, app.receiveBuffer, process);
  if (app.connected == 1 && result != 0) return;
  DropConnection(app);
}

void ReconnectTick(AppState& app) {
  if (!app.timerReconnect) return;
  if (KillTimer(app.hwndMain, TIMER_RECONNECT)) app.timerReconnect = 0;
  else LogError(u"KillTimer", kTickCaller);
  if (app.socket == -1) app.socket = Attempt(app);
}
