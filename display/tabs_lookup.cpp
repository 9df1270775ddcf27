// Finding tabs by name and reading a tab's caption, record and windows.
#include <vector>

#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "base/diag_log.h"

using namespace platform;

int znajdz_zakladke(HWND hwndTab, std::u16string_view name) {
  const int n = static_cast<int>(name.size());
  if (n == 0) return 0;
  const int count = TabCtrl_GetItemCount(hwndTab);
  // The status tab (0) is found only by the empty name.
  for (int i = 1; i < count; ++i) {
    const TabInfo* info = pobierz_lparam(hwndTab, i);
    // The length must match first because the caption is read only up to n characters: without
    // this test "#c" would also match a tab called "#cpp".
    if (!info || info->nameLen != n) continue;
    if (CompareNoCase(pobierz_nazwe(hwndTab, i, n), name) == 0) return i;
  }
  return -1;
}

// A negative n counts as 0. The buffer and cchTextMax have one place more than n, for the
// terminator.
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
  // The string below is built up to the first null, so the last place is made one whatever the
  // control wrote.
  buffer[static_cast<std::size_t>(n)] = u'\0';
  return std::u16string(buffer.data());
}

std::u16string pobierz_nazwebiez(HWND hwndTab) {
  const int i = TabCtrl_GetCurSel(hwndTab);
  const TabInfo* info = pobierz_lparam(hwndTab, i);
  // With no tab selected the index is -1, the record cannot be read, and the name comes back
  // empty.
  if (!info) return {};
  return pobierz_nazwe(hwndTab, i, info->nameLen);
}

// The pointer is borrowed: the item keeps ownership, and the record is gone once its tab is
// removed, so don't hold it across a removal.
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
  // A missing tab stops here, so -1 never reaches pobierz_lparam to be logged as an error. The
  // empty name gives index 0, the status view.
  return i < 0 ? nullptr : pobierz_hwndtxtbiez(hwndTab, i);
}

HWND pobierz_hwndlisty(HWND hwndTab, std::u16string_view name) {
  const int i = znajdz_zakladke(hwndTab, name);
  return i < 0 ? nullptr : pobierz_hwndlistybiez(hwndTab, i);
}
