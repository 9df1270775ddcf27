// The start-up message: the splash when asked for, then the welcome banner.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "display/inputbox.h"
#include "display/pipeline.h"
#include "platform/dialog.h"
#include "storage/config.h"

using namespace platform;

void WriteBanner(HWND hwndTab) {
  for (const BannerLine& line : kBanner) RIDodajLinie(hwndTab, u"", line.text, line.colour);
}

void OnStartup(HWND hwnd) {
  if (RegCzytajLONG(u"splashscr") == 1 && RunSplash(hwnd) == -1) {
    LogError(u"DialogBox", u"WndProc");
  }
  WriteBanner(App().hwndTab);
  Focus2Input(App().hwndEdit);
}
