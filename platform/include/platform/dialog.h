// Dialogs from templates, the dialog helpers, and message boxes.
//
// A template gives the dialog and its controls in dialog units of its font:
// x pixels = x * average character width / 4, y pixels = y * character height / 8
// (both as GetTextMetrics reports them; point sizes become pixels at 96 dpi).
// Positions of a pop-up dialog are relative to its owner's client area
// (screen coordinates without an owner, or with DS_ABSALIGN).
//
// A dialog with WS_CAPTION gets a caption bar: a separate window just above
// the dialog's own rectangle (the platform's windows have no frames), kept in
// step with it; x, y place the caption's top-left corner, cx, cy the client.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x0001;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_SETFOREGROUND = 0x0200;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;

// Command ids of the standard buttons and the results of message boxes.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Window values of dialogs (SetWindowLong / GetWindowLong).
constexpr int DWL_MSGRESULT = 0;  // the result of a message the dialog procedure handled
constexpr int DWL_DLGPROC = 4;
constexpr int DWL_USER = 8;
// Extra bytes a window class needs to be used as a dialog class with DefDlgProc.
constexpr int DLGWINDOWEXTRA = 16;

constexpr UINT WM_NEXTDLGCTL = 0x0028;  // wParam: control (lParam TRUE) or previous (TRUE) / next
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// The class of dialogs without a class of their own.
inline constexpr const char16_t* WC_DIALOG = u"Dialog";

// Height of the caption bar of dialogs with WS_CAPTION: the task bar's height,
// so that a full-screen dialog's caption lies over the task bar.
constexpr int kDialogCaptionHeight = 26;

struct DialogItemTemplate {
  std::u16string className;  // "button", "static", "edit", "combobox", "listbox", ...
  std::u16string text;
  int id = 0;
  DWORD style = 0;  // WS_CHILD is implied; give WS_VISIBLE for visible controls
  DWORD exStyle = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
};

struct DialogTemplate {
  DWORD style = 0;  // WS_VISIBLE shows a modeless dialog at once
  DWORD exStyle = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  std::u16string caption;
  std::u16string className;  // empty: WC_DIALOG
  std::u16string fontFace;   // used with DS_SETFONT
  int pointSize = 0;
  std::vector<DialogItemTemplate> items;
};

void RegisterDialogResource(int id, DialogTemplate dialog);
// The registered template, or null.
const DialogTemplate* FindDialogResource(int id);

// Modeless. The dialog procedure sees WM_INITDIALOG (wParam: the control that
// will get the focus, lParam: param); returning TRUE gives that control the
// focus. Null when the template is missing (ERROR_RESOURCE_NAME_NOT_FOUND) or
// a control cannot be created.
HWND CreateDialogParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc) {
  return CreateDialogParam(instance, templateId, owner, proc, 0);
}
HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param);

// Modal: the owner's top-level window is disabled while a nested loop runs
// (timers keep firing), re-enabled before the dialog is destroyed. Returns the
// EndDialog result, -1 when the dialog cannot be created, 0 when WM_QUIT ended
// the loop (WM_QUIT is posted again).
INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param);
inline INT_PTR DialogBox(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc) {
  return DialogBoxParam(instance, templateId, owner, proc, 0);
}
INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param);
// Ends a modal dialog with result (its loop returns it); a modeless dialog is hidden.
BOOL EndDialog(HWND dialog, INT_PTR result);

// The window procedure of dialogs: the dialog procedure first; when it returns
// TRUE the message is handled (the result is DWL_MSGRESULT, or its own return
// for WM_CTLCOLOR..., WM_INITDIALOG). Otherwise: background in the brush that
// WM_CTLCOLORDLG returns, WM_CLOSE as IDCANCEL, focus kept across activation.
LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Keyboard of a dialog: Tab and Shift+Tab move the focus between WS_TABSTOP
// controls, Enter is the default button (IDOK unless DM_SETDEFID changed it,
// or the focused push button) when that button is enabled, Escape is IDCANCEL
// unless a disabled Cancel button exists. Handles (and dispatches) every
// message for the dialog and its controls; FALSE for other messages.
BOOL IsDialogMessage(HWND dialog, MSG* msg);

BOOL SetDlgItemText(HWND dialog, int id, LPCWSTR text);
// At most maxCount - 1 characters and a terminator; returns the number copied.
UINT GetDlgItemText(HWND dialog, int id, LPWSTR buffer, int maxCount);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// translated (may be null) tells whether the text was a whole number in range.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels with the dialog's font.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The next (or previous) visible, enabled WS_TABSTOP control after `control`,
// wrapping around; from the first (last) one when control is null.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// The next (or previous) visible, enabled control of control's group (from a
// WS_GROUP control up to the next one), wrapping around within the group.
// The arrow keys move the focus so in controls that do not take them.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The "OK" button in the caption bar (the handheld's done button): a tap sends
// WM_COMMAND IDOK to the dialog. FALSE for a dialog without a caption bar.
BOOL SetDialogDoneButton(HWND dialog, BOOL show);
// The caption bar window of a dialog, or null.
HWND GetDialogCaptionBar(HWND dialog);

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// A modal box centred on the screen with the word-wrapped text and one button
// per answer; returns IDOK, IDCANCEL, IDYES, IDNO, ... (0 on failure). Escape
// answers IDCANCEL when there is a Cancel button, IDOK for MB_OK.
int MessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// For tests: a hook asked before a box is shown. A non-zero answer is returned
// at once without showing anything; 0 shows the box. An empty function removes it.
using MessageBoxHook =
    std::function<int(const std::u16string& text, const std::u16string& caption, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);
// What the last message box asked and answered (count: boxes since the start).
struct MessageBoxRecord {
  int count = 0;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int result = 0;
  HWND window = nullptr;  // while it is shown
};
const MessageBoxRecord& LastMessageBox();

}  // namespace platform
