// The main window's timers: receive poll, reconnect delay, ban list, send
// queue, and the poll for a later start of the client asking this one to
// come forward.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "commands/notify_list.h"
#include "core/main_window.h"
#include "core/single_instance.h"
#include "core/url_start.h"
#include "platform/window.h"
#include "protocol/framing.h"
#include "protocol/numerics.h"
#include "session/connection.h"
#include "session/send_queue.h"

using namespace platform;

namespace {

constexpr char16_t kTickCaller[] = u"WndProc WM_TIMER";

void ReceivePoll(AppState& app) {
  if (app.socket == -1) return;
  NotifyList_Tick(app);
  ReceiveTick(app, przetwarzaj);
}

// The first tick ends the timer, which would otherwise repeat. If KillTimer fails, timerBanList
// stays set and the next tick tries again; a tick that finds it 0 does nothing.
void BanListTick(HWND hwnd, AppState& app) {
  if (!app.timerBanList) return;
  if (KillTimer(hwnd, TIMER_BANLIST))
    app.timerBanList = 0;
  else
    LogError(u"KillTimer", kTickCaller);
  koniec_banlisty(app.hwndTab, app.socket);
}

void FrontRequestTick(HWND hwnd) {
  if (!TakeFrontRequest()) return;
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  // TakeHandedUrls must follow TakeFrontRequest, whose read fills the list. It moves the links
  // out, so a tick that comes while a link's message box is open does not disturb this loop.
  for (const IrcUrl& url : TakeHandedUrls()) OpenHandedUrl(hwnd, url);
}

}  // namespace

// The link timers, 7 and 8, need no case: they are set with procedures of their own. An id without
// a case is ignored.
void OnTimer(HWND hwnd, UINT_PTR id) {
  AppState& app = App();
  switch (id) {
    case TIMER_RECEIVE:
      ReceivePoll(app);
      break;
    case TIMER_RECONNECT:
      ReconnectTick(app);
      break;
    case TIMER_BANLIST:
      BanListTick(hwnd, app);
      break;
    case TIMER_CONTINUERECEIVE:
      ContinueReceiveTimer(app, przetwarzaj);
      break;
    case TIMER_SENDQUEUE:
      SendQueueTick(app);
      break;
    case kInstanceTimerId:
      FrontRequestTick(hwnd);
      break;
    default:
      break;
  }
}
