// The shell's state and its life across resets of the window system.
#include "shell/shell_state.h"

#include <algorithm>

namespace platform::shell {

namespace {

std::unique_ptr<InputPanel>& PanelSlot() {
  static std::unique_ptr<InputPanel> panel = std::make_unique<DesktopPanel>();
  return panel;
}

// Runs at registration and after every reset: the windows of the old state
// are gone (their handles may be reused), so the state starts afresh.
void OnWindowSystemReset() {
  Shell() = ShellState{};
  RegisterTaskBarClass();
  RegisterMenuBarClass();
}

}  // namespace

ShellState& Shell() {
  static ShellState state;
  return state;
}

InputPanel& Panel() { return *PanelSlot(); }

void SetPanel(std::unique_ptr<InputPanel> panel) {
  PanelSlot() = panel ? std::move(panel) : std::make_unique<DesktopPanel>();
}

void EnsureRegistered() {
  // Deduplicated by the window system; the first call runs it at once.
  detail::AddSystemClassRegistrar(OnWindowSystemReset);
}

bool IsShellWindow(HWND hwnd) {
  if (!hwnd) return false;
  const ShellState& s = Shell();
  if (hwnd == s.taskBar) return true;
  return std::find(s.menuBars.begin(), s.menuBars.end(), hwnd) != s.menuBars.end();
}

HWND ProgramForegroundWindow() {
  HWND fg = GetForegroundWindow();
  if (fg && !IsShellWindow(fg)) return fg;
  // The shell's bars never count: fall back to the owner of a bar, else to
  // the highest visible program window.
  if (fg) {
    HWND owner = GetWindow(fg, GW_OWNER);
    if (owner && !IsShellWindow(owner)) return owner;
  }
  HWND any = Shell().taskBar;
  if (!IsWindow(any)) return nullptr;
  for (HWND h = GetWindow(any, GW_HWNDLAST); h; h = GetWindow(h, GW_HWNDPREV)) {
    if (!IsShellWindow(h) && IsWindowVisible(h)) return h;
  }
  return nullptr;
}

void PlaceBars() {
  ShellState& s = Shell();
  int width = GetSystemMetrics(SM_CXSCREEN);
  int height = GetSystemMetrics(SM_CYSCREEN);
  if (IsWindow(s.taskBar)) {
    RECT r;
    GetWindowRect(s.taskBar, &r);
    if (r.left != 0 || r.top != 0 || r.right != width) {
      MoveWindow(s.taskBar, 0, 0, width, kTaskBarHeight, TRUE);
    }
  }
  for (HWND bar : s.menuBars) {
    RECT r;
    if (!GetWindowRect(bar, &r)) continue;
    if (r.left != 0 || r.top != height - kMenuBarHeight || r.right != width) {
      MoveWindow(bar, 0, height - kMenuBarHeight, width, kMenuBarHeight, TRUE);
    }
  }
}

}  // namespace platform::shell
