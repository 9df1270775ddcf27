// The handheld shell around the program's windows: the task bar at the top,
// the menu bar at the bottom, full-screen switching, the soft input panel,
// full-screen dialogs, tap-and-hold recognition, activation handling and
// loading a bitmap file.
#pragma once

#include "platform/types.h"

namespace platform {

// Heights of the shell's bars.
constexpr int kTaskBarHeight = 26;
constexpr int kMenuBarHeight = 26;

// ---- Activation ---------------------------------------------------------

// The handheld's record is 12 bytes (three 32-bit fields); programs pass
// that size.
constexpr DWORD kShActivateInfoSize = 12;
struct SHACTIVATEINFO {
  DWORD cbSize = 0;
  HWND hwndLastFocus = nullptr;
  UINT fSipUp : 1 = 0;
  UINT fSipOnDeactivation : 1 = 0;
  UINT fActive : 1 = 0;
  UINT fReserved : 29 = 0;
};
constexpr DWORD SHA_INPUTDIALOG = 0x00000001;

// Keeps what the program passes (the focus when the window loses activation,
// the panel state, whether it is active); on a desktop there is nothing else
// to do. FALSE (ERROR_INVALID_PARAMETER) for a missing or too small record.
BOOL SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info, DWORD flags);
BOOL SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* info);

// ---- Soft input panel ---------------------------------------------------

constexpr UINT SPI_SETSIPINFO = 224;
constexpr UINT SPI_GETSIPINFO = 225;

constexpr DWORD SIPF_OFF = 0x00000000;
constexpr DWORD SIPF_ON = 0x00000001;
constexpr DWORD SIPF_DOCKED = 0x00000002;
constexpr DWORD SIPF_LOCKED = 0x00000004;
constexpr DWORD SIPF_DISABLECOMPLETION = 0x00000008;

struct SIPINFO {
  DWORD cbSize = 0;
  DWORD fdwFlags = 0;
  RECT rcVisibleDesktop;  // the desktop area the panel leaves visible
  RECT rcSipRect;         // the panel's rectangle; empty when there is none
  DWORD dwImDataSize = 0;
  void* pvImData = nullptr;
};

// SPI_GETSIPINFO fills *(SIPINFO*)data; SPI_SETSIPINFO takes its fdwFlags.
// SIPF_ON reflects (and on set requests) the panel being up; the other flags
// are kept and read back. A change of the panel's state is announced to the
// top-level windows with WM_SETTINGCHANGE, wParam SPI_SETSIPINFO.
BOOL SHSipInfo(UINT action, UINT param, void* data, UINT winIni);

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND hwnd, SIPSTATE state);

// ---- Full screen --------------------------------------------------------

constexpr DWORD SHFS_SHOWTASKBAR = 0x0001;
constexpr DWORD SHFS_HIDETASKBAR = 0x0002;
constexpr DWORD SHFS_SHOWSIPBUTTON = 0x0004;
constexpr DWORD SHFS_HIDESIPBUTTON = 0x0008;
constexpr DWORD SHFS_SHOWSTARTICON = 0x0010;
constexpr DWORD SHFS_HIDESTARTICON = 0x0020;

// Hides or shows the task bar; the work area (SPI_GETWORKAREA) follows: it
// starts at the top of the screen while the task bar is hidden.
BOOL SHFullScreen(HWND hwnd, DWORD state);

// ---- Menu bar -----------------------------------------------------------

// The handheld's record is 36 bytes (nine 32-bit fields).
constexpr DWORD kShMenuBarInfoSize = 36;
struct SHMENUBARINFO {
  DWORD cbSize = 0;
  HWND hwndParent = nullptr;
  DWORD dwFlags = 0;
  UINT nToolBarId = 0;  // the menu resource whose sub-menus become drop-down buttons
  HINSTANCE hInstRes = nullptr;
  int nBmpId = 0;
  int cBmpImages = 0;
  HWND hwndMB = nullptr;  // out: the bar
  COLORREF clrBk = 0;
};
constexpr DWORD SHCMBF_EMPTYBAR = 0x0001;
constexpr DWORD SHCMBF_HIDDEN = 0x0002;
constexpr DWORD SHCMBF_HIDESIPBUTTON = 0x0004;

// Creates the bar window across the bottom of the screen, owned by
// hwndParent, one drop-down button per sub-menu of the menu resource (texts
// from the menu's top-level items). A tap opens that drop-down above the bar;
// the chosen command is posted to the parent as WM_COMMAND. The parent makes
// room for the bar itself; ShowWindow hides and shows it.
BOOL SHCreateMenuBar(SHMENUBARINFO* info);

// Messages of the bar.
// Returns the menu whose sub-menus are the drop-downs. The program may
// append, delete and rename items in it; the bar shows them as they are.
constexpr UINT SHCMBM_GETMENU = 0x0400 + 402;
// lParam: a button's position from the left; returns its drop-down (null
// for a plain command button or a position past the last).
constexpr UINT SHCMBM_GETSUBMENU = 0x0400 + 401;

// ---- Full-screen dialogs ------------------------------------------------

constexpr DWORD SHIDIM_FLAGS = 0x0001;
constexpr DWORD SHIDIF_DONEBUTTON = 0x0001;
constexpr DWORD SHIDIF_SIZEDLG = 0x0002;
constexpr DWORD SHIDIF_SIZEDLGFULLSCREEN = 0x0004;
constexpr DWORD SHIDIF_SIPDOWN = 0x0008;
constexpr DWORD SHIDIF_FULLSCREENNOMENUBAR = 0x0010;

struct SHINITDLGINFO {
  DWORD dwMask = 0;
  HWND hDlg = nullptr;
  DWORD dwFlags = 0;
};

// Sizes the dialog to the work area (leaving the menu bar's strip with
// SHIDIF_SIZEDLGFULLSCREEN), puts the panel down with SHIDIF_SIPDOWN and,
// with SHIDIF_DONEBUTTON, shows "ok" in the task bar while the dialog is in
// front: a tap on it sends the dialog WM_COMMAND IDOK.
BOOL SHInitDialog(SHINITDLGINFO* info);
// Whether the window shows the task bar's "ok" button.
bool HasDoneButton(HWND hwnd);

// ---- Tap and hold -------------------------------------------------------

// The handheld's record is 20 bytes.
constexpr DWORD kShRgInfoSize = 20;
struct SHRGINFO {
  DWORD cbSize = 0;
  HWND hwndClient = nullptr;
  POINT ptDown;  // client coordinates of hwndClient
  DWORD dwFlags = 0;
};
constexpr DWORD SHRG_RETURNCMD = 0x0001;
constexpr DWORD SHRG_NOTIFYPARENT = 0x0002;
constexpr DWORD SHRG_LONGDELAY = 0x0008;
constexpr DWORD SHRG_NOANIMATION = 0x0010;
constexpr DWORD GN_CONTEXTMENU = 1000;

// How long and how still the stylus must be held.
constexpr int kHoldMs = 500;
constexpr int kLongHoldMs = 1000;
constexpr int kHoldSlopPixels = 5;

// Called while a WM_LBUTTONDOWN is handled. Waits (timers keep firing) until
// the stylus has stayed down and still for the hold time: then posts
// WM_CONTEXTMENU (wParam the window, lParam the screen point) to hwndClient
// and returns GN_CONTEXTMENU. Returns 0 when the stylus lifts or moves away
// first; the lifting or the move is left queued for the caller. A secondary
// click (right click, long touch) is recognised at once. SHRG_NOTIFYPARENT
// sends nothing more: the context menu message is the one notification.
DWORD SHRecognizeGesture(SHRGINFO* info);

// ---- Bitmap files -------------------------------------------------------

// A device-independent bitmap from a BMP file; its pixel bytes can be
// rewritten through GetObject's bmBits. Null with the last error on failure.
HBITMAP SHLoadDIBitmap(LPCWSTR path);

}  // namespace platform
