// The keyboard of dialogs: tab order, default and cancel buttons.
#include <algorithm>
#include <string_view>
#include <vector>

#include "dialogs/dialog_internal.h"
#include "platform/controls.h"
#include "platform/error.h"

namespace platform {

namespace dialogs {

namespace {

// Turns keyboard messages for a dialog into focus moves and button presses. IsDialogMessage is the
// way in from a message loop: it gives key-downs to HandleKey, which asks the focused control what
// it keeps for itself, then acts on Tab, Enter, Escape and the arrows or leaves the key to normal
// dispatch. Movement rests on two wrapping searches over the dialog's direct children in sibling
// order, one for tab stops and one for groups. FocusControl makes the move and notes it in the
// dialog's state, so that a later activation can return there.
DWORD StyleOf(HWND control) {
  return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
}

// Judged by the control's own style bits, so controls count as usable even while the dialog itself
// is still hidden.
bool Usable(HWND control) {
  const DWORD style = StyleOf(control);
  return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

bool TakesFocus(HWND control) {
  return (StyleOf(control) & WS_TABSTOP) && Usable(control);
}

std::vector<HWND> Controls(HWND dialog) {
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// The direct child of the dialog that holds `hwnd` (a combo box's edit part
// counts as the combo box).
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  // Null when the climb runs out of parents, that is, when `hwnd` is null or not inside the
  // dialog.
  return hwnd;
}

// With a message the control can answer for that one key; with null it gives its general answer.
LRESULT DlgCode(HWND control, const MSG* msg) {
  return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(LRESULT code) {
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// WM_COMMAND for a button id, unless that button exists and is disabled.
bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) return false;
  // Sent even when no such button exists, with a null handle, so Escape also reaches a dialog that
  // has no Cancel button.
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
              reinterpret_cast<LPARAM>(button));
  return true;
}

// The reply carries a flag in its high word: MAKELONG(7, DC_HASDEFID) yields 7, while a reply
// without the flag falls back to IDOK.
int DefaultId(HWND dialog) {
  const auto def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
  return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

void OnEnter(HWND dialog, HWND focus) {
  const LRESULT code = focus ? DlgCode(focus, nullptr) : 0;
  // A focused push button wins over the default one, so Enter on a focused Cancel button cancels.
  const int id = focus && IsPushButton(code) ? GetDlgCtrlID(focus) : DefaultId(dialog);
  PressButton(dialog, id);
}

// An open drop-down list keeps Enter and Escape for itself.
bool IsDroppedCombo(HWND control) {
  char16_t cls[16] = {};
  return control && GetClassName(control, cls, 16) > 0 && std::u16string_view(cls) == WC_COMBOBOX &&
         SendMessage(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Arrows move between the controls of a group unless the control takes them.
bool MoveInGroup(HWND dialog, HWND focus, LRESULT code, bool back) {
  if ((code & DLGC_WANTARROWS) || !focus) return false;
  HWND from = ControlOf(dialog, focus);
  HWND next = GetNextDlgGroupItem(dialog, from, back ? TRUE : FALSE);
  // A control alone in its group gets itself back; the focus stays put, yet the key counts as
  // handled.
  if (next && next != from) FocusControl(dialog, next);
  return true;
}

// Keys the dialog takes for itself; false leaves the key to the control.
bool HandleKey(HWND dialog, MSG* msg) {
  HWND focus = GetFocus();
  const LRESULT code = focus ? DlgCode(focus, msg) : 0;
  if (code & DLGC_WANTALLKEYS) return false;
  // Must come before the switch, or Escape would cancel the dialog instead of closing the list.
  // The direct child is asked because the focus may sit in the combo box's edit part.
  if ((msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) && IsDroppedCombo(ControlOf(dialog, focus)))
    return false;
  switch (msg->wParam) {
    case VK_TAB: {
      if (code & DLGC_WANTTAB) return false;
      const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      HWND next = GetNextDlgTabItem(dialog, ControlOf(dialog, focus), back ? TRUE : FALSE);
      if (next) FocusControl(dialog, next);
      return true;
    }
    case VK_RETURN:
      OnEnter(dialog, focus);
      return true;
    case VK_ESCAPE:
      PressButton(dialog, IDCANCEL);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      return MoveInGroup(dialog, focus, code, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
    default:
      return false;
  }
}

bool IsDialogKeyChar(WPARAM ch) {
  return ch == u'\t' || ch == u'\r' || ch == 0x1B;
}

}  // namespace

void FocusControl(HWND dialog, HWND control) {
  if (!control) return;
  // Selects the whole text, so that typing replaces it.
  if (DlgCode(control, nullptr) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, -1);
  SetFocus(control);
  // Looked up after SetFocus, whose handlers may have destroyed the dialog; StateOf then gives
  // null.
  if (DialogState* s = StateOf(dialog)) s->savedFocus = control;
}

HWND FirstTabStop(HWND dialog) {
  return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

}  // namespace dialogs

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<HWND> all = dialogs::Controls(dialog);
  const int n = static_cast<int>(all.size());
  if (n == 0) return nullptr;
  int start = -1;
  for (int i = 0; i < n; ++i) {
    if (all[static_cast<std::size_t>(i)] == control) start = i;
  }
  const int step = previous ? -1 : 1;
  // An unknown or null control starts just outside the list: forward from -1 lands on 0, backward
  // from n lands on n - 1.
  int i = start < 0 ? (previous ? n : -1) : start;
  for (int tries = 0; tries < n; ++tries) {
    // Adding n keeps the dividend from going negative: back from 0 among 5 children gives (0 - 1 +
    // 5) % 5 = 4.
    i = (i + step + n) % n;
    if (dialogs::TakesFocus(all[static_cast<std::size_t>(i)])) return all[static_cast<std::size_t>(i)];
  }
  return start >= 0 ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const std::vector<HWND> all = dialogs::Controls(dialog);
  const auto at = std::find(all.begin(), all.end(), control);
  if (at == all.end()) return GetNextDlgTabItem(dialog, nullptr, previous);
  // The group: back to its WS_GROUP control, forward to the next group's.
  std::size_t first = static_cast<std::size_t>(at - all.begin());
  while (first > 0 && !(dialogs::StyleOf(all[first]) & WS_GROUP)) --first;
  // With WS_GROUP on children 0 and 3 of 5, child 1 gives first = 0 and end = 3.
  std::size_t end = first + 1;
  while (end < all.size() && !(dialogs::StyleOf(all[end]) & WS_GROUP)) ++end;
  const std::size_t n = end - first;
  std::size_t i = static_cast<std::size_t>(at - all.begin()) - first;
  for (std::size_t tries = 0; tries < n; ++tries) {
    i = previous ? (i + n - 1) % n : (i + 1) % n;
    if (dialogs::Usable(all[first + i])) return all[first + i];
  }
  return control;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!msg || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN && dialogs::HandleKey(dialog, msg)) return TRUE;
  if (msg->message == WM_CHAR && dialogs::IsDialogKeyChar(msg->wParam)) {
    HWND focus = GetFocus();
    const LRESULT code = focus ? dialogs::DlgCode(focus, msg) : 0;
    if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTCHARS))) return TRUE;  // already acted on as a key
  }
  // A message for the dialog is dispatched here, so after TRUE the caller must not dispatch it
  // again.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

}  // namespace platform
