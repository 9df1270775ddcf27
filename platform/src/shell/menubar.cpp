// The menu bar window: one drop-down button per sub-menu of its menu.
#include "shell/shell_state.h"

namespace platform::shell {

namespace {

LRESULT MenuBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ACTIVATE: return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterMenuBarClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = MenuBarProc;
  wc.lpszClassName = kMenuBarClass;
  RegisterClass(&wc);
}

}  // namespace platform::shell
