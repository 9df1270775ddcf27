// Full-screen switching: the task bar hidden or shown, the work area after it.
#include "platform/error.h"
#include "shell/shell_state.h"

namespace platform {

namespace {

constexpr DWORD kKnownFlags = SHFS_SHOWTASKBAR | SHFS_HIDETASKBAR | SHFS_SHOWSIPBUTTON | SHFS_HIDESIPBUTTON |
                              SHFS_SHOWSTARTICON | SHFS_HIDESTARTICON;

bool Contradicts(DWORD state, DWORD show, DWORD hide) { return (state & show) && (state & hide); }

// Reads the current area first so that the left, right and bottom edges are kept.
void SetWorkAreaTop(LONG top) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  work.top = top;
  SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
}

// The work area follows the flag even when there is no bar window. SW_SHOWNA shows the bar without
// activating it, so the active window stays active.
void SetTaskBarHidden(bool hidden) {
  shell::ShellState& s = shell::Shell();
  s.taskBarHidden = hidden;
  HWND bar = shell::EnsureTaskBar();
  if (bar) ShowWindow(bar, hidden ? SW_HIDE : SW_SHOWNA);
  SetWorkAreaTop(hidden ? 0 : kTaskBarHeight);
}

}  // namespace

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Everything is checked before anything changes, so a refused call leaves the shell state as it
  // was. At least one known flag is required, unknown bits are refused, and so is asking to show
  // and hide the same item.
  if ((state & kKnownFlags) == 0 || (state & ~kKnownFlags) != 0 ||
      Contradicts(state, SHFS_SHOWTASKBAR, SHFS_HIDETASKBAR) ||
      Contradicts(state, SHFS_SHOWSIPBUTTON, SHFS_HIDESIPBUTTON) ||
      Contradicts(state, SHFS_SHOWSTARTICON, SHFS_HIDESTARTICON)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  shell::EnsureRegistered();
  shell::ShellState& s = shell::Shell();
  // Each item has its own pair of flags, and an item named by neither keeps its present state.
  if (state & SHFS_HIDETASKBAR) SetTaskBarHidden(true);
  if (state & SHFS_SHOWTASKBAR) SetTaskBarHidden(false);
  // A desktop has no input-panel button; the request is remembered only.
  if (state & SHFS_HIDESIPBUTTON) s.sipButtonHidden = true;
  if (state & SHFS_SHOWSIPBUTTON) s.sipButtonHidden = false;
  if (state & SHFS_HIDESTARTICON) s.startIconHidden = true;
  if (state & SHFS_SHOWSTARTICON) s.startIconHidden = false;
  shell::RefreshTaskBar();
  return TRUE;
}

}  // namespace platform
