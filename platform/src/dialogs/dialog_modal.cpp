// Modal dialogs: the owner disabled, a nested loop, EndDialog.
#include "dialogs/dialog_internal.h"
#include "platform/error.h"

namespace platform {

namespace dialogs {

HWND CreateFromTemplate(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal);

namespace {

HWND TopLevelOf(HWND hwnd) {
  while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) hwnd = GetParent(hwnd);
  return hwnd;
}

// The owner stays disabled while the dialog runs, on every way out (an
// exception from a test backend included) it is enabled again, the dialog
// destroyed and the focus given back to the window that had it before the
// dialog opened, as the owner's activation does.
class ModalScope {
 public:
  ModalScope(HWND dialog, HWND owner, HWND focus) : dialog_(dialog), owner_(owner), focus_(focus) {
    if (owner_ && IsWindowEnabled(owner_)) {
      EnableWindow(owner_, FALSE);
      reenable_ = true;
    }
  }
  ~ModalScope() {
    if (reenable_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
    if (IsWindow(dialog_)) DestroyWindow(dialog_);
    if (focus_ && IsWindow(focus_) && GetFocus() != focus_) SetFocus(focus_);
  }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;

 private:
  HWND dialog_;
  HWND owner_;
  HWND focus_;
  bool reenable_ = false;
};

// Runs the loop; false when WM_QUIT came (posted again for the outer loop).
bool RunDialogLoop(HWND dialog) {
  MSG msg;
  for (;;) {
    DialogState* s = StateOf(dialog);
    if (!s || s->ended) return true;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (!IsDialogMessage(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

}  // namespace

INT_PTR RunModal(HWND dialog, HWND owner, HWND focus) {
  ModalScope scope(dialog, TopLevelOf(owner), focus);
  DialogState* s = StateOf(dialog);
  if (!s) return -1;
  if (!s->ended) ShowWindow(dialog, SW_SHOW);
  if (!RunDialogLoop(dialog)) return 0;
  s = StateOf(dialog);
  return s ? s->result : 0;
}

}  // namespace dialogs

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
  // Taken before WM_INITDIALOG moves it into the dialog.
  HWND focus = GetFocus();
  HWND hwnd = dialogs::CreateFromTemplate(instance, dialog, owner, proc, param, true);
  if (!hwnd) return -1;
  return dialogs::RunModal(hwnd, owner, focus);
}

INT_PTR DialogBoxParam(HINSTANCE instance, int templateId, HWND owner, DLGPROC proc, LPARAM param) {
  const DialogTemplate* t = FindDialogResource(templateId);
  if (!t) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return -1;
  }
  const DialogTemplate copy = *t;
  return DialogBoxIndirectParam(instance, copy, owner, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  dialogs::DialogState* s = dialogs::StateOf(dialog);
  if (!s) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  s->ended = true;
  s->result = result;
  if (!s->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

}  // namespace platform
