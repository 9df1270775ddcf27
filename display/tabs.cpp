// The tab set: the tab control, its tabs and their windows. A tab's windows
// live as long as the tab, as children of the control; showing a tab raises
// them above the others. Each tab's record is owned by its item from
// insertion until the item is removed. Drawing a tab is in tabs_draw.cpp.
#include "display/tabs.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/earlier_lines.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/error.h"
#include "platform/textcase.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "storage/sounds.h"

using namespace platform;

// --- Creating the control and a tab's scrollback view ---

namespace {

constexpr int kTabControlId = ID_TABCONTROL;
// Room the input line keeps below the tab control.
constexpr int kInputRoom = 20;
constexpr SIZE kFallbackControl{240, 224};
constexpr SIZE kFallbackView{240, 268};
// Every item is this much wider and lower than the status tab's own size.
constexpr int kExtraItemWidth = 20;
constexpr int kLessItemHeight = 5;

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
  if (!SetWindowLong(tab, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&tabproc))) {
    LogError(u"SetWindowLong", u"tworz_tab");
  }
  TabCtrl_SetPadding(tab, 1, 1);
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

// --- Adding and removing tabs ---

bool IsChannelName(std::u16string_view name) {
  return !name.empty() && (name[0] == u'#' || name[0] == u'&');
}

namespace {

void DestroyTabWindows(const TabInfo& info, std::u16string_view caller) {
  if (info.hwndList && !DestroyWindow(info.hwndList)) LogError(u"DestroyWindow", caller);
  if (info.hwndTxt && !DestroyWindow(info.hwndTxt)) LogError(u"DestroyWindow2", caller);
}

// A new window is created on top of its siblings; the tab shown must stay
// above it, or its view would be covered by a tab nobody selected.
void PutUnderShownTab(const TabInfo& info) {
  constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  for (HWND w : {info.hwndTxt, info.hwndList}) {
    if (w && !SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace))
      LogError(u"SetWindowPos", u"dodaj_zakladke");
  }
}

void SelectStatus(HWND hwndTab, std::u16string_view caller) {
  TabCtrl_SetCurSel(hwndTab, 0);
  if (TabCtrl_GetCurSel(hwndTab) != 0) LogError(u"TabCtrl_SetCurSel", caller);
}

}  // namespace

int dodaj_zakladke(HWND hwndTab, std::u16string_view name) {
  const int count = TabCtrl_GetItemCount(hwndTab);
  const int existing = znajdz_zakladke(hwndTab, name);
  if (existing >= 0) return existing;
  auto info = std::make_unique<TabInfo>();
  if (IsChannelName(name))
    info->hwndList = tworz_userliste(hwndTab);
  else if (count > 0)
    PlayWAV(u"query");  // a new query tab
  info->hwndTxt = tworz_okno_txt(hwndTab, info->hwndList);
  info->nameLen = static_cast<int>(name.size());
  info->captionColour = 0;
  info->listWidth = kUserListWidth;
  std::u16string text(name);
  TCITEM item;
  item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_PARAM;
  item.pszText = text.data();
  item.iImage = -1;
  item.lParam = reinterpret_cast<LPARAM>(info.get());
  if (TabCtrl_InsertItem(hwndTab, count, &item) < 0) {
    LogError(u"TabCtrl_InsertItem", u"dodaj_zakladke");
    // Nothing may point at windows without a tab.
    DestroyTabWindows(*info, u"dodaj_zakladke");
    return -1;
  }
  if (count > 0) PutUnderShownTab(*info);
  HWND view = info->hwndTxt;
  info.release();  // the item's parameter owns it now
  if (count > 0) PokazWczesniejszeLinie(view, name);
  return count;
}

int usun_zakladke(HWND hwndTab, int index) {
  constexpr char16_t kCaller[] = u"usun_zakladke";
  if (index < 1) {
    // The status tab lives as long as the control.
    SetLastError(ERROR_INVALID_INDEX);
    LogError(u"TabCtrl_DeleteItem", kCaller);
    return 1;
  }
  std::unique_ptr<TabInfo> info(pobierz_lparam(hwndTab, index));
  if (info) DestroyTabWindows(*info, kCaller);
  if (!TabCtrl_DeleteItem(hwndTab, index)) LogError(u"TabCtrl_DeleteItem", kCaller);
  info.reset();
  SelectStatus(hwndTab, kCaller);
  ZmienZakladke(hwndTab);
  return 1;
}

int usun_zakladkeT(HWND hwndTab, std::u16string_view name) {
  constexpr char16_t kCaller[] = u"usun_zakladkeT";
  const int index = znajdz_zakladke(hwndTab, name);
  if (index < 1) return 1;
  std::unique_ptr<TabInfo> info(pobierz_lparam(hwndTab, index));
  if (info) DestroyTabWindows(*info, kCaller);
  SelectStatus(hwndTab, kCaller);
  if (!TabCtrl_DeleteItem(hwndTab, index)) LogError(u"TabCtrl_DeleteItem", kCaller);
  info.reset();
  ZmienZakladke(hwndTab);
  return 1;
}

int usun_zakladki(HWND hwndTab) {
  for (int i = TabCtrl_GetItemCount(hwndTab) - 1; i >= 1; --i) usun_zakladke(hwndTab, i);
  return 1;
}

int UsunZakladkiOprocz(HWND hwndTab, const std::vector<std::u16string>& keep) {
  for (int i = TabCtrl_GetItemCount(hwndTab) - 1; i >= 1; --i) {
    const TabInfo* info = pobierz_lparam(hwndTab, i);
    const std::u16string name = info ? pobierz_nazwe(hwndTab, i, info->nameLen) : std::u16string();
    const bool kept = info && IsChannelName(name) &&
                      std::any_of(keep.begin(), keep.end(),
                                  [&](const std::u16string& k) { return CompareNoCase(k, name) == 0; });
    if (!kept) usun_zakladke(hwndTab, i);
  }
  return 1;
}

// --- Finding a tab by name; reading its caption, record and windows ---

int znajdz_zakladke(HWND hwndTab, std::u16string_view name) {
  const int n = static_cast<int>(name.size());
  if (n == 0) return 0;
  const int count = TabCtrl_GetItemCount(hwndTab);
  // The status tab (0) is found only by the empty name.
  for (int i = 1; i < count; ++i) {
    const TabInfo* info = pobierz_lparam(hwndTab, i);
    if (!info || info->nameLen != n) continue;
    if (CompareNoCase(pobierz_nazwe(hwndTab, i, n), name) == 0) return i;
  }
  return -1;
}

std::u16string pobierz_nazwe(HWND hwndTab, int index, int n) {
  if (n < 0) n = 0;
  std::vector<char16_t> buffer(static_cast<std::size_t>(n) + 1, u'\0');
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  item.cchTextMax = n + 1;
  if (!TabCtrl_GetItem(hwndTab, index, &item)) {
    LogError(u"TabCtrl_GetItem", u"pobierz_nazwe");
    return {};
  }
  buffer[static_cast<std::size_t>(n)] = u'\0';
  return std::u16string(buffer.data());
}

std::u16string pobierz_nazwebiez(HWND hwndTab) {
  const int i = TabCtrl_GetCurSel(hwndTab);
  const TabInfo* info = pobierz_lparam(hwndTab, i);
  if (!info) return {};
  return pobierz_nazwe(hwndTab, i, info->nameLen);
}

TabInfo* pobierz_lparam(HWND hwndTab, int index) {
  TCITEM item;
  item.mask = TCIF_PARAM;
  if (!TabCtrl_GetItem(hwndTab, index, &item)) {
    LogError(u"TabCtrl_GetItem", u"pobierz_lparam");
    return nullptr;
  }
  return reinterpret_cast<TabInfo*>(item.lParam);
}

HWND pobierz_hwndtxtbiez(HWND hwndTab, int index) {
  const TabInfo* info = pobierz_lparam(hwndTab, index);
  return info ? info->hwndTxt : nullptr;
}

HWND pobierz_hwndlistybiez(HWND hwndTab, int index) {
  const TabInfo* info = pobierz_lparam(hwndTab, index);
  return info ? info->hwndList : nullptr;
}

HWND pobierz_hwndtxt(HWND hwndTab, std::u16string_view name) {
  const int i = znajdz_zakladke(hwndTab, name);
  return i < 0 ? nullptr : pobierz_hwndtxtbiez(hwndTab, i);
}

HWND pobierz_hwndlisty(HWND hwndTab, std::u16string_view name) {
  const int i = znajdz_zakladke(hwndTab, name);
  return i < 0 ? nullptr : pobierz_hwndlistybiez(hwndTab, i);
}

// --- Showing the selected tab: its windows are raised, not created or hidden ---

namespace {

// The slide button splits the width between a view and its list.
void ShowSlideButton(HWND slide, HWND view, HWND list) {
  if (!slide) return;
  SendMessage(slide, UM_SLIDELAYOUT, reinterpret_cast<WPARAM>(view), reinterpret_cast<LPARAM>(list));
  ShowWindow(slide, SW_SHOW);
  if (!BringWindowToTop(slide)) LogError(u"BringWindowToTop", u"ZmienZakladke");
}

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
  SendMessage(info->hwndTxt, UM_REFRESH, 0, 0);
  return 1;
}

int PokazOkno(HWND hwndTab, HWND window) {
  constexpr char16_t kCaller[] = u"PokazOkno";
  HWND main = GetParent(hwndTab);
  if (!main) LogError(u"GetParent", kCaller);
  RECT own;
  if (!GetWindowRect(window, &own)) LogError(u"GetWindowRect", kCaller);
  POINT topLeft{own.left, own.top};
  POINT topRight{own.right, own.top};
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
  TabCtrl_SetCurSel(hwndTab, next);
  ZmienZakladke(hwndTab);
  SendMessage(GetParent(hwndTab), UM_FOCUSINPUT, 0, 0);
  return 1;
}

// --- The tab control's procedure ---
// It draws the user lists it holds and passes everything else to the tab
// control's own class procedure.

namespace {

constexpr int kClassNameMax = 64;

// The class procedure, looked up once through the window's class name: every
// notification of every list passes here, and the class never changes it.
WNDPROC ClassProc(HWND hwnd) {
  static WNDPROC proc = nullptr;
  if (proc) return proc;
  char16_t name[kClassNameMax] = {};
  if (!GetClassName(hwnd, name, kClassNameMax)) {
    LogError(u"GetClassName", u"tabproc");
    return nullptr;
  }
  WNDCLASS wc;
  if (!GetClassInfo(App().instance, name, &wc)) {
    LogError(u"GetClassInfo", u"tabproc");
    return nullptr;
  }
  proc = wc.lpfnWndProc;
  return proc;
}

LRESULT PassOn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = ClassProc(hwnd);
  return proc ? CallWindowProc(proc, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

// The records of the tabs still there when the control goes.
void FreeTabRecords(HWND hwnd) {
  const int count = TabCtrl_GetItemCount(hwnd);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TabInfo> info(pobierz_lparam(hwnd, i));
    TCITEM item;
    item.mask = TCIF_PARAM;
    item.lParam = 0;
    TabCtrl_SetItem(hwnd, i, &item);
  }
}

}  // namespace

LRESULT tabproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DRAWITEM: {
      // Only the user lists among the children draw their own items.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item) RysujUserliste(item->hwndItem, item);
      return 0;
    }
    case WM_NCDESTROY:
      FreeTabRecords(hwnd);
      return PassOn(hwnd, msg, wParam, lParam);
    default:
      return PassOn(hwnd, msg, wParam, lParam);
  }
}
