// Showing the selected tab: its windows are raised, not created or hidden.
#include "base/app_state.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

// The slide button splits the width between a view and its list.
void ShowSlideButton(HWND slide, HWND view, HWND list) {
  // A missing button is accepted here, since ZmienZakladke has already logged it.
  if (!slide) return;
  // The button gets both window handles before it is shown, so it is never visible for this tab
  // while still holding the previous tab's pair.
  SendMessage(slide, WM_APP, reinterpret_cast<WPARAM>(view), reinterpret_cast<LPARAM>(list));
  ShowWindow(slide, SW_SHOW);
  if (!BringWindowToTop(slide)) LogError(u"BringWindowToTop", u"ZmienZakladke");
}

// For a tab without a list there is nothing to divide, so the button is hidden and the view
// widened. The view keeps its position and z-order: SWP_NOMOVE and SWP_NOZORDER make the zeros and
// the null handle ignored.
void SpanFullWidth(HWND hwndTab, HWND slide, HWND view) {
  if (slide) ShowWindow(slide, SW_HIDE);
  RECT rc;
  if (!GetClientRect(hwndTab, &rc)) {
    LogError(u"GetClientRect", u"ZmienZakladke");
    return;
  }
  if (!SetWindowPos(view, nullptr, 0, 0, rc.right, rc.bottom - kTabStripHeight, SWP_NOMOVE | SWP_NOZORDER)) {
    LogError(u"SetWindowPos", u"ZmienZakladke");
  }
}

}  // namespace

// Reads the selected tab's record, raises its text window and, if it has one, its list, then
// settles the width. The result is 1 on each path, so it says nothing about success.
int ZmienZakladke(HWND hwndTab) {
  const int i = TabCtrl_GetCurSel(hwndTab);
  const TabInfo* info = pobierz_lparam(hwndTab, i);
  if (!info) return 1;
  PokazOkno(hwndTab, info->hwndTxt);
  HWND slide = GetDlgItem(GetParent(hwndTab), ID_SLIDEBTN);
  if (!slide) LogError(u"GetDlgItem", u"ZmienZakladke");
  if (info->hwndList) {
    PokazOkno(hwndTab, info->hwndList);
    ShowSlideButton(slide, info->hwndTxt, info->hwndList);
  } else {
    SpanFullWidth(hwndTab, slide, info->hwndTxt);
  }
  // Sent last, when the view already has its final size.
  SendMessage(info->hwndTxt, UM_REFRESH, 0, 0);
  return 1;
}

// Keeps the window's left, top and width and stretches its height down to the tab control's bottom
// edge. With the main client origin at screen (100,100), a window from (110,130) to right edge 300
// and a tab bottom of 370, it is moved to x 10, y 30, width 190, height 270 - 30 = 240.
int PokazOkno(HWND hwndTab, HWND window) {
  constexpr char16_t kCaller[] = u"PokazOkno";
  HWND main = GetParent(hwndTab);
  if (!main) LogError(u"GetParent", kCaller);
  RECT own;
  if (!GetWindowRect(window, &own)) LogError(u"GetWindowRect", kCaller);
  POINT topLeft{own.left, own.top};
  POINT topRight{own.right, own.top};
  // GetWindowRect reports screen coordinates while MoveWindow wants those of the parent's client
  // area, hence the conversion.
  if (!ScreenToClient(main, &topLeft) || !ScreenToClient(main, &topRight))
    LogError(u"ScreenToClient", kCaller);
  RECT tab;
  if (!GetWindowRect(hwndTab, &tab)) LogError(u"GetWindowRect2", kCaller);
  POINT bottom{tab.left, tab.bottom};
  if (!ScreenToClient(main, &bottom)) LogError(u"ScreenToClient2", kCaller);
  // The tab control sits at the main window's origin, so both agree.
  if (!MoveWindow(window, topLeft.x, topLeft.y, topRight.x - topLeft.x, bottom.y - topLeft.y, TRUE)) {
    LogError(u"MoveWindow", kCaller);
  }
  if (!BringWindowToTop(window)) LogError(u"BringWindowToTop", kCaller);
  return 1;
}

// Steps one tab left or right without wrapping round; another key changes nothing. With no
// selection (-1), left gives -2 and stops, while right gives 0 and selects the first tab if there
// is one.
int PrzelaczZakladke(HWND hwndTab, UINT vk) {
  const int current = TabCtrl_GetCurSel(hwndTab);
  int next = 0;
  if (vk == VK_LEFT) {
    next = current - 1;
    if (next < 0) return 1;
  } else if (vk == VK_RIGHT) {
    next = current + 1;
    if (next >= TabCtrl_GetItemCount(hwndTab)) return 1;
  } else {
    return 1;
  }
  // TabCtrl_SetCurSel sends the parent no TCN_SELCHANGE, so the windows must be switched by the
  // direct call that follows.
  TabCtrl_SetCurSel(hwndTab, next);
  ZmienZakladke(hwndTab);
  SendMessage(GetParent(hwndTab), UM_FOCUSINPUT, 0, 0);
  return 1;
}
