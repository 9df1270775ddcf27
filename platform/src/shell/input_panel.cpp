// SHSipInfo and SHSipPreference over the installed input panel.
#include <algorithm>
#include <vector>

#include "platform/error.h"
#include "shell/shell_state.h"

namespace platform {

namespace {

RECT VisibleDesktop() {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  shell::InputPanel& panel = shell::Panel();
  if (panel.IsUp()) {
    RECT sip = panel.Rect();
    // With a work area from 26 to 320, a panel starting at 240 moves the bottom to 240, while one
    // starting at 400 leaves it at 320. The clamp also keeps the bottom from rising above the top.
    if (!IsRectEmpty(&sip)) work.bottom = std::clamp(sip.top, work.top, work.bottom);
  }
  return work;
}

void FillInfo(SIPINFO* info) {
  shell::InputPanel& panel = shell::Panel();
  // SIPF_ON is taken from the panel itself each time; the stored flags supply only the other bits.
  info->fdwFlags = (shell::Shell().sipFlags & ~SIPF_ON) | (panel.IsUp() ? SIPF_ON : 0);
  info->rcVisibleDesktop = VisibleDesktop();
  info->rcSipRect = panel.IsUp() ? panel.Rect() : RECT{};
  // No input method hands out data of its own.
  info->dwImDataSize = 0;
}

// Top-level windows hear that the panel went up or down.
void AnnounceChange() {
  // Any top-level window will do as a way into the window order; the task bar serves when nothing
  // is in the foreground.
  HWND any = GetForegroundWindow();
  if (!any) any = shell::Shell().taskBar;
  if (!IsWindow(any)) return;
  // Handles are collected before sending, since a handler may create, destroy or reorder windows
  // during the walk. For the same reason each one is checked again before its message.
  std::vector<HWND> tops;
  for (HWND h = GetWindow(any, GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (!shell::IsShellWindow(h)) tops.push_back(h);
  }
  for (HWND h : tops) {
    if (IsWindow(h)) SendMessage(h, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  }
}

// Moves the panel; false when it cannot go where it is asked.
bool MovePanel(bool up) {
  shell::InputPanel& panel = shell::Panel();
  // Compares the panel's state before and after rather than trusting the result, so a request that
  // changes nothing sends no messages.
  bool was = panel.IsUp();
  bool ok = panel.SetUp(up);
  if (panel.IsUp() != was) AnnounceChange();
  return ok;
}

BOOL GetInfo(void* data) {
  auto* info = static_cast<SIPINFO*>(data);
  if (!info || info->cbSize != sizeof(SIPINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  FillInfo(info);
  return TRUE;
}

BOOL SetInfo(const void* data) {
  const auto* info = static_cast<const SIPINFO*>(data);
  if (!info || info->cbSize != sizeof(SIPINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The other flags are stored first and stay stored even if the panel then cannot move.
  shell::Shell().sipFlags = info->fdwFlags & ~SIPF_ON;
  bool wantUp = (info->fdwFlags & SIPF_ON) != 0;
  // Asking for the present state succeeds without touching the panel, so on a desktop asking for
  // down works and asking for up fails.
  if (wantUp == shell::Panel().IsUp()) return TRUE;
  if (!MovePanel(wantUp)) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL SHSipInfo(UINT action, UINT, void* data, UINT) {
  shell::EnsureRegistered();
  switch (action) {
    case SPI_GETSIPINFO: return GetInfo(data);
    case SPI_SETSIPINFO: return SetInfo(data);
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

// The window is only validated, and null is accepted. Whether the panel could follow is not
// reported, unlike SPI_SETSIPINFO.
BOOL SHSipPreference(HWND hwnd, SIPSTATE state) {
  if (hwnd && !IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  shell::EnsureRegistered();
  switch (state) {
    case SIP_UP:
    case SIP_INPUTDIALOG:
      // A desktop's panel stays down; asking is not an error.
      MovePanel(true);
      return TRUE;
    case SIP_DOWN:
    case SIP_FORCEDOWN: MovePanel(false); return TRUE;
    case SIP_UNCHANGED: return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
}

}  // namespace platform
