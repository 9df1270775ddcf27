// "zorby_lb": the channel user list, a list view with listproc in front.
#include "base/app_state.h"
#include "base/class_registration.h"
#include "base/diag_log.h"
#include "display/context_menus.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "display/userlist_index.h"
#include "platform/commctrl.h"
#include "platform/error.h"
#include "platform/menu.h"
#include "platform/subclass.h"
#include "platform/window.h"

using namespace platform;

// Paints the part of the list below its last item (userlist_draw.cpp).
void UserList_EraseBelowItems(HWND list, HDC hdc);

namespace {

DerivedClass g_listViewClass;

LRESULT Base(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return g_listViewClass.PassOn(hwnd, msg, wParam, lParam);
}

// One more slot of window data after the list view's own: the index.
void AddIndexSlot(WNDCLASS& wc) {
  SetUserListIndexSlot(wc.cbWndExtra);
  wc.cbWndExtra += static_cast<int>(sizeof(LONG_PTR));
}

LRESULT OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_NCCREATE, wParam, lParam);
  if (result) AttachIndex(hwnd);
  return result;
}

// The entries still in the list go with it.
LRESULT OnNcDestroy(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_NCDESTROY, wParam, lParam);
  DetachIndex(hwnd);
  return result;
}

LRESULT OnVScroll(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_VSCROLL, wParam, lParam);
  // Items and background are tied to the screen, not to the list.
  InvalidateRect(hwnd, nullptr, TRUE);
  return result;
}

LRESULT OnKeyUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_KEYUP, wParam, lParam);
  PrzelaczZakladke(GetParent(hwnd), static_cast<UINT>(wParam));
  return result;
}

// The socket as the main window (the tab control's parent) answers it.
int SocketOf(HWND list) {
  HWND tab = GetParent(list);
  HWND main = tab ? GetParent(tab) : nullptr;
  if (!main) {
    LogError(u"GetParent", u"listproc");
    return -1;
  }
  return static_cast<int>(SendMessage(main, UM_GETSOCKET, 0, 0));
}

LRESULT OnContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The list view selects the entry under the stylus first.
  const LRESULT result = Base(hwnd, WM_CONTEXTMENU, wParam, lParam);
  const UserListMenuProc proc = DisplayMenuProcs().userList;
  if (!proc) return result;
  HMENU menu = LoadMenu(App().instance, IDM_USER_MENU);
  if (!menu) {
    LogError(u"LoadMenu", u"listproc");
    return result;
  }
  if (HMENU dropDown = GetSubMenu(menu, 0)) proc(hwnd, dropDown, SocketOf(hwnd), lParam);
  if (!DestroyMenu(menu)) LogError(u"DestroyMenu", u"listproc");
  return result;
}

}  // namespace

int RegisterUserListClass() {
  return ReportClassRegistration(
      g_listViewClass.Register(WC_LISTVIEW, kUserListClass, &listproc, &AddIndexSlot),
      u"RegisterUserListClass", u"GetClassInfo", u"RegisterClass");
}

LRESULT listproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE:
      return OnNcCreate(hwnd, wParam, lParam);
    case WM_NCDESTROY:
      return OnNcDestroy(hwnd, wParam, lParam);
    case WM_ERASEBKGND:
      UserList_EraseBelowItems(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_VSCROLL:
      return OnVScroll(hwnd, wParam, lParam);
    case WM_KEYUP:
      return OnKeyUp(hwnd, wParam, lParam);
    case WM_CONTEXTMENU:
      return OnContextMenu(hwnd, wParam, lParam);
    default:
      return Base(hwnd, msg, wParam, lParam);
  }
}
