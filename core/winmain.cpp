// The program's entry: the settings command line, or the client's main
// window and its message loop (started from an irc:// link when given one).
#include "base/app_state.h"
#include "core/main_window.h"
#include "core/url_start.h"
#include "platform/entry.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "storage/settings_cli.h"

using namespace platform;

int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int show) {
  const int settingsStatus = RunSettingsCommand(ProgramArguments());
  if (settingsStatus != -1) return settingsStatus;
  RegisterBuiltInResources();
  if (!InitInstance(instance, show)) return 0;
  if (const auto url = FindStartUrl(ProgramArguments())) StartFromUrl(App().hwndMain, *url);
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return static_cast<int>(msg.wParam);
}
