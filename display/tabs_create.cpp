// Creating the tab control and a tab's scrollback window.
#include "base/app_state.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

constexpr int kTabControlId = ID_TABCONTROL;
// Room the input line keeps below the tab control.
constexpr int kInputRoom = 20;
// Used only when the parent's client area cannot be read; creation then goes on with this size.
constexpr SIZE kFallbackControl{240, 224};
constexpr SIZE kFallbackView{240, 268};
// Every item is this much wider and lower than the status tab's own size.
constexpr int kExtraItemWidth = 20;
constexpr int kLessItemHeight = 5;

// Item 0 is measured, so a tab must already exist. An item 50 wide and 21 high makes all items 70
// by 16.
void FixItemSize(HWND tab) {
  RECT item;
  if (!TabCtrl_GetItemRect(tab, 0, &item)) {
    LogError(u"TabCtrl_GetItemRect", u"tworz_tab");
    return;
  }
  TabCtrl_SetItemSize(tab, item.right - item.left + kExtraItemWidth,
                      item.bottom - item.top - kLessItemHeight);
}

}  // namespace

HWND tworz_tab(HWND hwndMain) {
  SIZE size = kFallbackControl;
  RECT rc;
  if (GetClientRect(hwndMain, &rc)) {
    // A client rectangle starts at 0,0, so right and bottom are its width and height: 800 by 600
    // gives a control of 800 by 580.
    size = SIZE{rc.right, rc.bottom - kInputRoom};
  } else {
    LogError(u"GetClientRect", u"tworz_tab");
  }
  HWND tab =
      CreateWindowEx(0, WC_TABCONTROL, u"zakladki", WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, 0, 0, size.cx,
                     size.cy, hwndMain, reinterpret_cast<HMENU>(kTabControlId), App().instance, nullptr);
  if (!tab) {
    LogError(u"CreateWindowEx", u"tworz_tab");
    return nullptr;
  }
  // Replaced before the first tab is added. The old procedure is not kept, because tabproc looks
  // up the class procedure itself.
  if (!SetWindowLong(tab, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&tabproc))) {
    LogError(u"SetWindowLong", u"tworz_tab");
  }
  TabCtrl_SetPadding(tab, 1, 1);
  // The control is still empty, so the search finds no tab and the insertion gives this one index
  // 0, which the other functions reserve for status.
  dodaj_zakladke(tab, u"Status");
  FixItemSize(tab);
  return tab;
}

HWND tworz_okno_txt(HWND hwndTab, HWND hwndList) {
  SIZE size = kFallbackView;
  RECT rc;
  if (GetClientRect(hwndTab, &rc)) {
    size = SIZE{rc.right, rc.bottom - kTabStripHeight};
  } else {
    LogError(u"GetClientRect2", u"tworz_okno_txt");
  }
  if (hwndList) {
    RECT list;
    if (GetClientRect(hwndList, &list)) {
      // The view gets what the list leaves: 800 less a list 60 wide is 740.
      size.cx -= list.right;
    } else {
      LogError(u"GetClientRect", u"tworz_okno_txt");
    }
  }
  HWND view = CreateWindowEx(WS_EX_CLIENTEDGE, kColorEditClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0,
                             kTabStripHeight, size.cx, size.cy, hwndTab, nullptr, App().instance, nullptr);
  if (!view) LogError(u"CreateWindowEx", u"tworz_okno_txt");
  return view;
}
