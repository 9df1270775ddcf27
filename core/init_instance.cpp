// Start-up of the process: the window class, the single-instance rule and
// the main window.
#include <array>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "core/single_instance.h"
#include "core/url_start.h"
#include "platform/entry.h"
#include "platform/gdi.h"
#include "platform/paths.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "resources/resources.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"InitInstance";
constexpr int kNameChars = 100;

std::u16string LoadName(HINSTANCE instance, UINT id, const char16_t* call, const char16_t* fallback) {
  std::array<char16_t, kNameChars> buffer{};
  if (LoadString(instance, id, buffer.data(), kNameChars) > 0) return buffer.data();
  LogError(call, kCaller);
  return fallback;
}

// Brings the running window and the windows it owns to the front.
void BringToFront(HWND hwnd) {
  SetForegroundWindow(hwnd);
  for (HWND w = GetWindow(hwnd, GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (GetWindow(w, GW_OWNER) == hwnd) BringWindowToTop(w);
  }
}

}  // namespace

ATOM MyRegisterClass(HINSTANCE instance, const char16_t* className) {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.hInstance = instance;
  // Icon 101 has no loader on this platform: the shell shows no icons.
  wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
  wc.lpszClassName = className;
  const ATOM atom = RegisterClass(&wc);
  if (!atom) LogError(u"MyRegisterClass", kCaller);
  return atom;
}

int InitInstance(HINSTANCE instance, int show) {
  App().instance = instance;
  const std::u16string className = LoadName(instance, IDS_WINDOW_CLASS, u"LoadString", kMainClassFallback);
  const std::u16string title = LoadName(instance, IDS_APP_TITLE, u"LoadString2", kMainTitleFallback);
  // The window system is per process: a client of the same home in another
  // process answers through the home's lock.
  if (HWND running = FindWindow(className.c_str(), title.c_str())) {
    BringToFront(running);
    return 0;
  }
  // A link the second start was given goes to the running client.
  if (ClaimInstance(ConfigDir(), FindStartUrl(ProgramArguments())) == InstanceClaim::AlreadyRunning) return 0;
  MyRegisterClass(instance, className.c_str());
  HWND hwnd = CreateWindowEx(0, className.c_str(), title.c_str(), WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!hwnd) {
    LogError(u"CreateWindow", kCaller);
    return 0;
  }
  ShowWindow(hwnd, show);
  if (!UpdateWindow(hwnd)) LogError(u"UpdateWindow", kCaller);
  return 1;
}
