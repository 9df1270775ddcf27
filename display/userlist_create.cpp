// Creating a channel tab's user list at the tab control's right edge.
#include "base/app_state.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/window.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

// The name under which failures in both functions here are logged.
constexpr char16_t kCaller[] = u"tworz_userliste";
// Stand in for x and height when GetClientRect fails on the tab control.
constexpr int kFallbackX = 200;
constexpr int kFallbackHeight = 270;

void AddTheColumn(HWND list) {
  LVCOLUMN column;
  // An empty mask suffices: the column needs no title under LVS_NOCOLUMNHEADER, but report view
  // needs a column to show items.
  column.mask = 0;
  if (ListView_InsertColumn(list, 0, &column) < 0) LogError(u"ListView_InsertColumn", kCaller);
  RECT rc;
  if (!GetClientRect(list, &rc)) {
    LogError(u"GetClientRect2", kCaller);
    return;
  }
  if (!ListView_SetColumnWidth(list, 0, rc.right)) LogError(u"ListView_SetColumnWidth", kCaller);
}

}  // namespace

HWND tworz_userliste(HWND hwndTab) {
  int x = kFallbackX;
  int height = kFallbackHeight;
  RECT rc;
  if (GetClientRect(hwndTab, &rc)) {
    // Coordinates are relative to the tab control, the list's parent. A client area 300 wide gives
    // x = 240, and subtracting the strip's height makes the list end at the client bottom.
    x = rc.right - kUserListWidth;
    height = rc.bottom - kTabStripHeight;
  } else {
    LogError(u"GetClientRect", kCaller);
  }
  constexpr DWORD kStyle =
      WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER;
  HWND list = CreateWindowEx(WS_EX_CLIENTEDGE, kUserListClass, u"lista", kStyle, x, kTabStripHeight,
                             kUserListWidth, height, hwndTab, nullptr, App().instance, nullptr);
  if (!list) {
    LogError(u"CreateWindowEx", kCaller);
    return nullptr;
  }
  // CLR_NONE leaves the text background unpainted, so what is drawn behind the nicks shows
  // through.
  if (!ListView_SetTextBkColor(list, CLR_NONE)) LogError(u"ListView_SetTextBkColor", kCaller);
  AddTheColumn(list);
  return list;
}
