// Full-screen dialogs: sized to the work area, the panel down, and the task
// bar's "ok" button that ends them.
#include <algorithm>

#include "platform/error.h"
#include "shell/shell_state.h"

namespace platform {

namespace {

constexpr DWORD kSizingFlags = SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR;

// Windows can be destroyed without leaving the list, so dead handles are removed before each use
// of it.
void PruneDoneButtons() {
  auto& list = shell::Shell().doneButtons;
  std::erase_if(list, [](HWND h) { return !IsWindow(h); });
}

RECT DialogRect(DWORD flags) {
  RECT work;
  SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
  // The order decides when several sizing flags are set: leaving out the menu bar wins, then full
  // screen, then plain sizing.
  if (flags & SHIDIF_FULLSCREENNOMENUBAR) return work;
  if (flags & SHIDIF_SIZEDLGFULLSCREEN) {
    work.bottom -= kMenuBarHeight;
    return work;
  }
  // SHIDIF_SIZEDLG: what the panel leaves, above the menu bar's strip.
  SIPINFO sip;
  // SHSipInfo refuses a record whose size does not match exactly.
  sip.cbSize = sizeof sip;
  // With the panel up, the visible area is returned as it is, without taking off the menu bar's
  // height.
  if (SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0) && (sip.fdwFlags & SIPF_ON)) return sip.rcVisibleDesktop;
  work.bottom -= kMenuBarHeight;
  return work;
}

}  // namespace

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (!info || !(info->dwMask & SHIDIM_FLAGS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!IsWindow(info->hDlg)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  shell::EnsureTaskBar();
  HWND dlg = info->hDlg;
  DWORD flags = info->dwFlags;
  if (flags & kSizingFlags) {
    RECT r = DialogRect(flags);
    // A work area shorter than the menu bar would give a negative height; this makes it zero.
    r.bottom = std::max(r.bottom, r.top);
    MoveWindow(dlg, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  }
  if (flags & SHIDIF_SIPDOWN) SHSipPreference(dlg, SIP_FORCEDOWN);
  PruneDoneButtons();
  auto& done = shell::Shell().doneButtons;
  // The list holds a dialog at most once. Calling again without SHIDIF_DONEBUTTON takes the button
  // away, so a repeated call must pass the flag to keep it.
  bool listed = std::find(done.begin(), done.end(), dlg) != done.end();
  if ((flags & SHIDIF_DONEBUTTON) && !listed) done.push_back(dlg);
  if (!(flags & SHIDIF_DONEBUTTON) && listed) std::erase(done, dlg);
  shell::RefreshTaskBar();
  return TRUE;
}

// Even this query prunes the list, so it must not be called while iterating over doneButtons.
bool HasDoneButton(HWND hwnd) {
  if (!hwnd || !IsWindow(hwnd)) return false;
  PruneDoneButtons();
  const auto& done = shell::Shell().doneButtons;
  return std::find(done.begin(), done.end(), hwnd) != done.end();
}

}  // namespace platform
