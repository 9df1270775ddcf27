// The shutdown sequence: nothing is written here, every setting is saved
// when it changes.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "commands/notify_list.h"
#include "core/main_window.h"
#include "core/single_instance.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "session/connection.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"WndProc";

void ReleaseSurface() {
  AppState& app = App();
  if (!app.memDC) return;
  // A bitmap can't be deleted while it is selected into a device context, so the original one goes
  // back in first, then the background is deleted and the context last.
  if (app.oldBitmap && !SelectObject(app.memDC, app.oldBitmap)) LogError(u"SelectObject", kCaller);
  if (app.background && !DeleteObject(app.background)) LogError(u"DeleteObject", kCaller);
  app.background = nullptr;
  if (!DeleteDC(app.memDC)) LogError(u"DeleteDC", kCaller);
  app.memDC = nullptr;
  app.oldBitmap = nullptr;
}

// Reads the panel's settings first, so that only the completion flag changes and the rest is
// written back as found. A failed read returns before anything is written.
void GiveBackPanelCompletion() {
  SIPINFO info;
  info.cbSize = sizeof info;
  if (!SHSipInfo(SPI_GETSIPINFO, 0, &info, 0)) {
    LogError(u"SHSipInfo3", kCaller);
    return;
  }
  info.fdwFlags &= ~SIPF_DISABLECOMPLETION;
  if (!SHSipInfo(SPI_SETSIPINFO, 0, &info, 0)) LogError(u"SHSipInfo4", kCaller);
}

}  // namespace

void OnDestroy(HWND hwnd) {
  NotifyList_Delete();
  SetConnectionDroppedHook(nullptr);
  KillTimer(hwnd, kInstanceTimerId);
  ReleaseSurface();
  GiveBackPanelCompletion();
  if (App().hwndMenuBar) DestroyWindow(App().hwndMenuBar);
  // Cleared so that no later code uses the destroyed bar's handle.
  App().hwndMenuBar = nullptr;
  PostQuitMessage(0);
}
