// DefDlgProc and the dialog class.
#include "controls/control_common.h"
#include "dialogs/caption_bar.h"
#include "dialogs/dialog_internal.h"
#include "platform/error.h"

namespace platform {

namespace dialogs {

namespace {

// Messages whose result is the dialog procedure's own return, not DWL_MSGRESULT.
bool ReturnsDirectly(UINT msg) {
  // The WM_CTLCOLOR messages are tested as one numeric range; their answer is a brush handle,
  // which the procedure returns itself.
  return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

DLGPROC ProcOf(HWND dialog) {
  return reinterpret_cast<DLGPROC>(GetWindowLong(dialog, DWL_DLGPROC));
}

// Asks the dialog through its own window procedure, so a dialog procedure can choose the
// background; a null answer means the button face colour.
HBRUSH BackgroundBrush(HWND dialog, HDC hdc) {
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessage(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(dialog)));
  return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

LRESULT OnEraseBackground(HWND dialog, HDC hdc) {
  if (!hdc) return 0;
  RECT client;
  GetClientRect(dialog, &client);
  FillRect(hdc, &client, BackgroundBrush(dialog, hdc));
  const DWORD style = static_cast<DWORD>(GetWindowLong(dialog, GWL_STYLE));
  // The frame lies inside the client area, so it has to be drawn after the fill.
  if ((style & (DS_MODALFRAME | WS_BORDER)) && !(style & WS_CHILD)) {
    controls::FrameRect1(hdc, client, GetSysColor(COLOR_WINDOWFRAME));
  }
  return 1;
}

// The saved control may have been destroyed or moved elsewhere since, so it is checked before use;
// failing that, the first tab stop gets the focus.
void RestoreFocus(HWND dialog, DialogState& s) {
  HWND target = IsWindow(s.savedFocus) && IsChild(dialog, s.savedFocus) ? s.savedFocus : FirstTabStop(dialog);
  if (target) SetFocus(target);
}

// Losing activation saves the focus if it is inside the dialog. Gaining it moves the focus only
// when it is outside, so a control that already has it is left alone.
void OnActivate(HWND dialog, DialogState& s, WPARAM wParam) {
  if (LOWORD(wParam) == WA_INACTIVE) {
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) s.savedFocus = focus;
    return;
  }
  HWND focus = GetFocus();
  if (!focus || !IsChild(dialog, focus)) RestoreFocus(dialog, s);
}

void OnNextControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
  HWND target = nullptr;
  // A nonzero low word means wParam is the target's handle; otherwise wParam is a direction,
  // nonzero for the previous tab stop.
  if (LOWORD(lParam)) {
    target = reinterpret_cast<HWND>(wParam);
  } else {
    HWND focus = GetFocus();
    target = GetNextDlgTabItem(dialog, focus && IsChild(dialog, focus) ? focus : nullptr, wParam != 0);
  }
  if (target) FocusControl(dialog, target);
}

// Closing becomes a Cancel command, and a disabled Cancel button blocks it. The command is posted,
// so it runs after WM_CLOSE has returned; the dialog goes away only if its procedure acts on it.
void OnClose(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, IDCANCEL);
  if (cancel && !IsWindowEnabled(cancel)) return;
  PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), reinterpret_cast<LPARAM>(cancel));
}

void FollowWithCaption(HWND dialog, DialogState& s) {
  if (s.caption) PlaceCaptionBar(dialog, s.caption);
}

LRESULT DefaultHandling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogState* s = StateOf(dialog);
  // There is no state before AttachState or after DestroyState, and messages arrive at both times.
  if (!s) return DefWindowProc(dialog, msg, wParam, lParam);
  switch (msg) {
    case WM_ERASEBKGND:
      return OnEraseBackground(dialog, reinterpret_cast<HDC>(wParam));
    case WM_CLOSE:
      OnClose(dialog);
      return 0;
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_ACTIVATE:
      OnActivate(dialog, *s, wParam);
      return 0;
    case WM_SETFOCUS:
      RestoreFocus(dialog, *s);
      return 0;
    case WM_NEXTDLGCTL:
      OnNextControl(dialog, wParam, lParam);
      return 0;
    case DM_GETDEFID:
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s->defaultId), DC_HASDEFID));
    case DM_SETDEFID:
      s->defaultId = static_cast<int>(wParam);
      return TRUE;
    case WM_MOVE:
    case WM_SIZE:
      FollowWithCaption(dialog, *s);
      return 0;
    case WM_SHOWWINDOW:
      if (s->caption) ShowWindow(s->caption, wParam ? SW_SHOWNA : SW_HIDE);
      return 0;
    case WM_SETTEXT: {
      LRESULT r = DefWindowProc(dialog, msg, wParam, lParam);
      if (s->caption) InvalidateRect(s->caption, nullptr, TRUE);
      return r;
    }
    case WM_NCDESTROY:
      // Frees the record, so `s` must not be used past this point.
      DestroyState(dialog);
      return DefWindowProc(dialog, msg, wParam, lParam);
    default:
      return DefWindowProc(dialog, msg, wParam, lParam);
  }
}

}  // namespace

bool EnsureDialogClass() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, WC_DIALOG, &existing)) return true;
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = &DefDlgProc;
  // StateOf checks for this many extra bytes before it reads the state pointer.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = WC_DIALOG;
  return RegisterClass(&wc) != 0;
}

}  // namespace dialogs

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // The bookkeeping around the procedure leaves the last error alone.
  DWORD saved = GetLastError();
  DLGPROC proc = dialogs::ProcOf(dialog);
  // Cleared so that an earlier message's result is not returned for this one. A nested message
  // clears it too, so a procedure should set it just before it returns.
  if (proc) SetWindowLong(dialog, DWL_MSGRESULT, 0);
  SetLastError(saved);
  if (proc) {
    const INT_PTR handled = proc(dialog, msg, wParam, lParam);
    if (handled) {
      // The procedure may have destroyed the dialog, whose window data can then no longer be read.
      if (dialogs::ReturnsDirectly(msg) || !IsWindow(dialog)) return handled;
      saved = GetLastError();
      const LRESULT result = GetWindowLong(dialog, DWL_MSGRESULT);
      SetLastError(saved);
      return result;
    }
    if (!IsWindow(dialog)) return 0;
  }
  return dialogs::DefaultHandling(dialog, msg, wParam, lParam);
}

}  // namespace platform
