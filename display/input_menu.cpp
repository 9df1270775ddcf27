// The input line's tap-and-hold menu.
#include "display/input_menu.h"

#include "base/diag_log.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/menu.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Greys the items that cannot act, tracks the menu and turns the choice into a standard edit
// message. InputContextProc runs InputContextEnable first, so the state is settled before the menu
// shows. The menu stays the caller's to destroy.
constexpr char16_t kEnableCaller[] = u"InputContextEnable";

void Grey(HMENU dropDown, UINT item, const char16_t* tag) {
  if (EnableMenuItem(dropDown, item, MF_BYCOMMAND | MF_GRAYED) == kMenuItemNotFound)
    LogError(tag, kEnableCaller);
}

}  // namespace

int InputContextEnable(HWND edit, HMENU dropDown) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  // Equal ends are a bare caret: 3 and 3 select nothing, 3 and 5 two characters.
  if (start == end) {
    Grey(dropDown, IDM_INPUT_CUT, u"EnableMenuItem");
    Grey(dropDown, IDM_INPUT_COPY, u"EnableMenuItem2");
    Grey(dropDown, IDM_INPUT_DELETE, u"EnableMenuItem3");
  }
  // A clipboard that cannot be opened is not known to be empty: "Paste" stays.
  if (!OpenClipboard(edit)) {
    LogError(u"OpenClipboard", kEnableCaller);
    return 1;
  }
  // The handle is only tested; it belongs to the clipboard and is not freed.
  if (!GetClipboardData(CF_UNICODETEXT)) {
    LogError(u"GetClipboardData", kEnableCaller);
    Grey(dropDown, IDM_INPUT_PASTE, u"EnableMenuItem4");
  }
  if (!CloseClipboard()) LogError(u"CloseClipboard", kEnableCaller);
  return 1;
}

int InputContextProc(HWND edit, HMENU dropDown, LPARAM position) {
  InputContextEnable(edit, dropDown);
  // TPM_RETURNCMD returns the item's id, or 0 when the menu is dismissed, which falls to default.
  const int item = TrackPopupMenu(dropDown, TPM_RETURNCMD, GET_X_LPARAM(position), GET_Y_LPARAM(position), 0,
                                  edit, nullptr);
  UINT message = 0;
  switch (item) {
    case IDM_INPUT_CUT:
      message = WM_CUT;
      break;
    case IDM_INPUT_COPY:
      message = WM_COPY;
      break;
    case IDM_INPUT_PASTE:
      message = WM_PASTE;
      break;
    case IDM_INPUT_DELETE:
      message = WM_CLEAR;
      break;
    default:
      return 0;
  }
  // Messages are dispatched while the menu is up, so the edit may be gone by now.
  if (IsWindow(edit)) SendMessage(edit, message, 0, 0);
  return 1;
}
