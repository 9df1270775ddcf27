// GetMenuItemInfo and SetMenuItemInfo.
#include <algorithm>

#include "menus/menu_internal.h"
#include "platform/error.h"

namespace platform {

namespace {

// The caller must set cbSize before either call; a wrong size is refused before any other field is
// read.
bool ValidInfo(const MENUITEMINFO* info) {
  if (!info || info->cbSize != sizeof(MENUITEMINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

// The text into the caller's buffer, by the rules written in menu.h.
void CopyText(const MenuItem& item, MENUITEMINFO* info) {
  if (item.separator) {
    info->cch = 0;
    return;
  }
  const std::u16string& text = item.text;
  // With no buffer or no room the call is a length query: cch returns the full length without the
  // terminator.
  if (!info->dwTypeData || info->cch == 0) {
    info->cch = static_cast<UINT>(text.size());
    return;
  }
  // On input cch counts the terminator, on output it does not. "Settings" with cch 5 copies min(8,
  // 4) = 4 characters, "Sett", then the zero, and reports 4. The check above keeps cch - 1 from
  // wrapping.
  const std::size_t n = std::min<std::size_t>(text.size(), info->cch - 1);
  std::copy_n(text.begin(), n, info->dwTypeData);
  info->dwTypeData[n] = 0;
  info->cch = static_cast<UINT>(n);
}

}  // namespace

// Writes just the fields named in fMask; the others keep the caller's values.
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, MENUITEMINFO* info) {
  if (!ValidInfo(info)) return FALSE;
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, item, byPosition != FALSE, ref)) return FALSE;
  const MenuItem& it = ref.item();
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) info->fType = it.separator ? MFT_SEPARATOR : MFT_STRING;
  if (info->fMask & (MIIM_TYPE | MIIM_STRING)) CopyText(it, info);
  if (info->fMask & MIIM_STATE) info->fState = it.state;
  if (info->fMask & MIIM_ID) info->wID = it.id;
  if (info->fMask & MIIM_SUBMENU) info->hSubMenu = it.subMenu;
  if (info->fMask & MIIM_DATA) info->dwItemData = it.data;
  return TRUE;
}

BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, const MENUITEMINFO* info) {
  if (!ValidInfo(info)) return FALSE;
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, item, byPosition != FALSE, ref)) return FALSE;
  // Checked before the first write, so that a bad sub-menu handle leaves the item unchanged.
  if ((info->fMask & MIIM_SUBMENU) && info->hSubMenu && !detail::LiveMenu(info->hSubMenu)) return FALSE;
  MenuItem& it = ref.item();
  if (info->fMask & (MIIM_TYPE | MIIM_FTYPE)) it.separator = (info->fType & MFT_SEPARATOR) != 0;
  // MIIM_TYPE on a non-separator also sets the text, and a null pointer then clears it. MIIM_FTYPE
  // alone leaves the text of such an item as it was.
  const bool stringType = (info->fMask & MIIM_TYPE) && !it.separator;
  if ((stringType || (info->fMask & MIIM_STRING)) && !it.separator) {
    it.text = info->dwTypeData ? info->dwTypeData : u"";
  }
  if (it.separator) it.text.clear();
  if (info->fMask & MIIM_STATE) it.state = info->fState & (MFS_GRAYED | MFS_CHECKED);
  if (info->fMask & MIIM_ID) it.id = info->wID;
  // The former sub-menu is merely unlinked, not destroyed as in ModifyMenu.
  if (info->fMask & MIIM_SUBMENU) it.subMenu = info->hSubMenu;
  if (info->fMask & MIIM_DATA) it.data = info->dwItemData;
  return TRUE;
}

}  // namespace platform
