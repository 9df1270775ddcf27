// The view's tap-and-hold menu, chosen by the kind of the tab shown: the
// channel menu for "#" and "&" names, the status menu in the first tab, the
// query menu in the others.
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/commctrl.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/find.h"
#include "scrollback/view_menus.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"ColorEditProc WM_CONTEXTMENU";

struct MenuChoice {
  int resource;
  const char16_t* loadTag;
  const char16_t* subTag;
  const char16_t* destroyTag;
};
constexpr MenuChoice kChannel{IDM_CHANNEL_MENU, u"LoadMenu", u"GetSubMenu", u"DestroyMenu"};
constexpr MenuChoice kStatus{IDM_STATUS_MENU, u"LoadMenu2", u"GetSubMenu2", u"DestroyMenu2"};
constexpr MenuChoice kQuery{IDM_QUERY_MENU, u"LoadMenu3", u"GetSubMenu3", u"DestroyMenu3"};

// The shown tab's name. The view lies below the tab set, which keeps each
// tab's name as its caption, so the caption is read from the control itself.
std::u16string CurrentTabName(HWND hwndTab) {
  constexpr int kRoom = 512;
  std::u16string buffer(kRoom + 1, u'\0');
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = kRoom + 1;
  if (!TabCtrl_GetItem(hwndTab, TabCtrl_GetCurSel(hwndTab), &item)) return {};
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return buffer;
}

bool IsChannelName(const std::u16string& name) {
  return !name.empty() && (name[0] == u'#' || name[0] == u'&');
}

// Runs the drop-down at the tap position when no menu procedure is given:
// the view acts itself on the "Scroll" items, which switch auto-scroll for
// every view, and on the search items.
void TrackViewMenu(HWND view, HMENU dropDown, LPARAM position) {
  const int x = GET_X_LPARAM(position);
  const int y = GET_Y_LPARAM(position);
  const int command = TrackPopupMenu(dropDown, TPM_RETURNCMD, x, y, 0, view, nullptr);
  if (command == IDM_SCROLL_ON) SendMessage(view, UM_AUTOSCROLL, 1, 0);
  if (command == IDM_SCROLL_OFF) SendMessage(view, UM_AUTOSCROLL, 0, 0);
  HWND owner = GetParent(view);
  ColorEdit_FindItem(view, owner ? owner : view, command);
}

ViewMenuProc ProcFor(int resource) {
  const ViewMenus& procs = ViewMenuProcs();
  if (resource == IDM_CHANNEL_MENU) return procs.channel;
  if (resource == IDM_QUERY_MENU) return procs.query;
  return procs.status;
}

void OpenMenu(HWND view, const MenuChoice& choice, int socket, LPARAM position, const std::u16string& name) {
  HMENU menu = LoadMenu(App().instance, choice.resource);
  if (!menu) {
    LogError(choice.loadTag, kCaller);
    return;
  }
  HMENU dropDown = GetSubMenu(menu, 0);
  if (dropDown) ColorEdit_PrepareFindItems(view, dropDown);
  const ViewMenuProc proc = ProcFor(choice.resource);
  if (dropDown && proc)
    proc(view, dropDown, socket, position, name);
  else if (dropDown)
    TrackViewMenu(view, dropDown, position);
  else
    LogError(choice.subTag, kCaller);
  if (!DestroyMenu(menu)) LogError(choice.destroyTag, kCaller);
}

}  // namespace

ViewMenus& ViewMenuProcs() {
  static ViewMenus procs;
  return procs;
}

int ColorEdit_OnContextMenu(HWND hwnd, LPARAM position) {
  HWND hwndTab = GetParent(hwnd);
  if (!hwndTab) LogError(u"GetParent", kCaller);
  HWND hwndMain = hwndTab ? GetParent(hwndTab) : nullptr;
  const int socket = hwndMain ? static_cast<int>(SendMessage(hwndMain, UM_GETSOCKET, 0, 0)) : -1;
  const std::u16string name = hwndTab ? CurrentTabName(hwndTab) : std::u16string();
  if (IsChannelName(name)) {
    OpenMenu(hwnd, kChannel, socket, position, name);
  } else {
    const int index = hwndTab ? TabCtrl_GetCurSel(hwndTab) : -1;
    if (index == 0)
      OpenMenu(hwnd, kStatus, socket, position, name);
    else if (index < 0)
      LogError(u"TabCtrl_GetCurSel", kCaller);
    else
      OpenMenu(hwnd, kQuery, socket, position, name);
  }
  if (hwndMain) SendMessage(hwndMain, UM_FOCUSINPUT, 0, 0);
  return 1;
}
