// Activation and setting changes: what the program hands the shell is kept;
// a desktop has no panel to bring back up, so there is nothing more to do.
#include "platform/error.h"
#include "shell/shell_state.h"

namespace platform {

namespace {

bool ValidRecord(const SHACTIVATEINFO* info) {
  if (info && info->cbSize >= kShActivateInfoSize) return true;
  SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

}  // namespace

BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM, SHACTIVATEINFO* info, DWORD) {
  if (!ValidRecord(info)) return FALSE;
  shell::EnsureRegistered();
  bool active = LOWORD(wParam) != WA_INACTIVE;
  if (active) {
    info->fActive = 1;
    // The panel comes back as the window left it, as far as the panel can.
    if (info->fSipOnDeactivation) shell::Panel().SetUp(info->fSipUp != 0);
  } else {
    info->fActive = 0;
    HWND focus = GetFocus();
    info->hwndLastFocus = (focus && IsChild(hwnd, focus)) ? focus : nullptr;
    info->fSipUp = shell::Panel().IsUp() ? 1 : 0;
    info->fSipOnDeactivation = 1;
  }
  shell::RefreshTaskBar();
  return TRUE;
}

BOOL SHHandleWMSettingChange(HWND, WPARAM wParam, LPARAM, SHACTIVATEINFO* info) {
  if (!ValidRecord(info)) return FALSE;
  if (wParam == SPI_SETSIPINFO && info->fActive) info->fSipUp = shell::Panel().IsUp() ? 1 : 0;
  return TRUE;
}

}  // namespace platform
