// Creating the input box at the bottom of the main window, and giving its
// edit field the focus with the caret at the end.
#include "display/inputbox.h"

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/controls.h"
#include "platform/subclass.h"
#include "platform/window.h"

using namespace platform;

// The edit field's replaced procedure, kept by editproc (input_edit.cpp).
void InputEdit_KeepProc(WNDPROC proc);

namespace {

// The resize button keeps the 20 x 20 pixels at the right.
constexpr int kResizeRoom = 20;
constexpr int kFallbackWidth = 240;

}  // namespace

HWND tworz_okno_input(HWND hwndMain) {
  constexpr char16_t kCaller[] = u"tworz_okno_input";
  int width = kFallbackWidth;
  int y = 0;
  RECT rc;
  if (GetClientRect(hwndMain, &rc)) {
    width = rc.right;
    y = rc.bottom - kInputBoxHeight;
  } else {
    LogError(u"GetClientRect", kCaller);
  }
  constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
  HWND combo = CreateWindowEx(0, kInputBoxClass, u"", kStyle, 0, y, width - kResizeRoom, kInputBoxHeight,
                              hwndMain, reinterpret_cast<HMENU>(ID_INPUTBOX), App().instance, nullptr);
  if (!combo) {
    LogError(u"CreateWindowEx", kCaller);
    return nullptr;
  }
  HWND edit = GetDlgItem(combo, ID_INPUTEDIT);
  if (WNDPROC old = SubclassWindow(edit, &editproc)) {
    InputEdit_KeepProc(old);
  } else {
    LogError(u"SetWindowLong", kCaller);
  }
  return combo;
}

int Focus2Input(HWND hwndEdit) {
  SetFocus(hwndEdit);
  const int end = GetWindowTextLength(hwndEdit);
  SendMessage(hwndEdit, EM_SETSEL, static_cast<WPARAM>(end), end);
  if (!InvalidateRect(hwndEdit, nullptr, TRUE)) LogError(u"InvalidateRect", u"Focus2Input");
  return 1;
}
