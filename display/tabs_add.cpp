// Adding and removing tabs. Each tab's record is owned by its item from
// insertion until the item is removed.
#include <memory>

#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/error.h"
#include "platform/window.h"
#include "base/diag_log.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

bool IsChannelName(std::u16string_view name) {
  return !name.empty() && (name[0] == u'#' || name[0] == u'&');
}

void DestroyTabWindows(const TabInfo& info, std::u16string_view caller) {
  if (info.hwndList && !DestroyWindow(info.hwndList)) LogError(u"DestroyWindow", caller);
  if (info.hwndTxt && !DestroyWindow(info.hwndTxt)) LogError(u"DestroyWindow2", caller);
}

// A new window is created on top of its siblings; the tab shown must stay
// above it, or its view would be covered by a tab nobody selected.
void PutUnderShownTab(const TabInfo& info) {
  constexpr UINT kKeepPlace = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
  for (HWND w : {info.hwndTxt, info.hwndList}) {
    if (w && !SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace)) LogError(u"SetWindowPos", u"dodaj_zakladke");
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
  if (IsChannelName(name)) info->hwndList = tworz_userliste(hwndTab);
  else if (count > 0) PlayWAV(u"query");  // a new query tab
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
  info.release();  // the item's parameter owns it now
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
