// Adding, changing, removing and querying menu items.
#include <algorithm>

#include "menus/menu_internal.h"
#include "platform/error.h"

namespace platform {

namespace {

bool ByPosition(UINT flags) {
  return (flags & MF_BYPOSITION) != 0;
}

UINT StateFlags(const MenuItem& item) {
  UINT flags = 0;
  if (item.grayed()) flags |= MF_GRAYED;
  if (item.checked()) flags |= MF_CHECKED;
  if (item.separator) flags |= MF_SEPARATOR;
  return flags;
}

// Where InsertMenu puts a new item: before the found item, or at the end.
bool InsertionPoint(HMENU menu, UINT position, UINT flags, detail::MenuItemRef& out) {
  Menu* m = detail::LiveMenu(menu);
  if (!m) return false;
  if (ByPosition(flags)) {
    // Positions past the end are clamped to it: 9 in a menu of 3 items gives index 3, a valid
    // place for insert though no item is there.
    out = detail::MenuItemRef{m, std::min<std::size_t>(position, m->items.size())};
    return true;
  }
  // The id search goes into sub-menus, so the new item may land in a nested menu instead of the
  // one passed in.
  return detail::FindMenuItem(menu, position, false, out);
}

// Shared by DeleteMenu and RemoveMenu, which differ in whether the item's sub-menu is destroyed
// with it.
BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroySubMenu) {
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, position, ByPosition(flags), ref)) return FALSE;
  // Read before the erase, after which ref no longer points at this item.
  HMENU sub = ref.item().subMenu;
  ref.menu->items.erase(ref.menu->items.begin() + static_cast<std::ptrdiff_t>(ref.index));
  if (sub && destroySubMenu) DestroyMenu(sub);
  return TRUE;
}

}  // namespace

// The largest UINT as a position is clamped by InsertionPoint to the end of the list.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
  return InsertMenu(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrSubMenu, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
  detail::MenuItemRef at;
  if (!InsertionPoint(menu, position, flags, at)) return FALSE;
  MenuItem item;
  // The item is complete before the list is touched, so bad flags or a bad sub-menu leave the menu
  // as it was.
  if (!detail::ItemFromFlags(flags, idOrSubMenu, text, item)) return FALSE;
  at.menu->items.insert(at.menu->items.begin() + static_cast<std::ptrdiff_t>(at.index), std::move(item));
  return TRUE;
}

// Replaces the whole record: the old state and data are not carried over, so the flags must name
// every state the item should have.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text) {
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, position, ByPosition(flags), ref)) return FALSE;
  MenuItem item;
  if (!detail::ItemFromFlags(flags, idOrSubMenu, text, item)) return FALSE;
  HMENU oldSub = ref.item().subMenu;
  // Reusing the same sub-menu handle must not destroy it, as the new item still refers to it.
  if (oldSub && oldSub != item.subMenu) DestroyMenu(oldSub);
  ref.item() = std::move(item);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  return TakeOut(menu, position, flags, true);
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  return TakeOut(menu, position, flags, false);
}

// Returns the state from before the change, or kMenuItemNotFound. Disabled and greyed share one
// bit here, so MF_DISABLED also greys the item.
DWORD EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, item, ByPosition(flags), ref)) return kMenuItemNotFound;
  MenuItem& it = ref.item();
  const DWORD previous = it.grayed() ? MF_GRAYED : MF_ENABLED;
  if (flags & (MF_GRAYED | MF_DISABLED)) {
    it.state |= MFS_GRAYED;
  } else {
    it.state &= ~MFS_GRAYED;
  }
  return previous;
}

// Sets the mark from the flags instead of toggling it, and returns the earlier state; other state
// bits are kept.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, item, ByPosition(flags), ref)) return kMenuItemNotFound;
  MenuItem& it = ref.item();
  const DWORD previous = it.checked() ? MF_CHECKED : MF_UNCHECKED;
  if (flags & MF_CHECKED) {
    it.state |= MFS_CHECKED;
  } else {
    it.state &= ~MFS_CHECKED;
  }
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, item, ByPosition(flags), ref)) return kMenuItemNotFound;
  const MenuItem& it = ref.item();
  UINT state = StateFlags(it);
  if (it.subMenu) {
    // Pop-up items report their item count in the high byte.
    const Menu* sub = detail::LiveMenu(it.subMenu);
    // A sub-menu with 3 items adds 3 << 8 = 0x300. The count stops at 0xFF to stay within its
    // byte, and a handle that is no longer live counts as 0.
    state |= MF_POPUP | (sub ? static_cast<UINT>(std::min<std::size_t>(sub->items.size(), 0xFF)) << 8 : 0);
  }
  return state;
}

// An empty menu gives 0, an invalid handle -1.
int GetMenuItemCount(HMENU menu) {
  Menu* m = detail::LiveMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = detail::LiveMenu(menu);
  if (!m) return kMenuItemNotFound;
  if (position < 0 || static_cast<std::size_t>(position) >= m->items.size()) {
    SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return kMenuItemNotFound;
  }
  const MenuItem& it = m->items[static_cast<std::size_t>(position)];
  // An item that opens a sub-menu has no command id to report, so it gives the same value as a
  // missing item.
  if (it.subMenu) return kMenuItemNotFound;
  return it.separator ? 0 : it.id;
}

// Null also comes back for an item that exists but opens no sub-menu.
HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = detail::LiveMenu(menu);
  if (!m || position < 0 || static_cast<std::size_t>(position) >= m->items.size()) return nullptr;
  return m->items[static_cast<std::size_t>(position)].subMenu;
}

int GetMenuString(HMENU menu, UINT item, LPWSTR buffer, int maxCount, UINT flags) {
  detail::MenuItemRef ref;
  if (!detail::FindMenuItem(menu, item, ByPosition(flags), ref)) return 0;
  const std::u16string& text = ref.item().text;
  // Without a usable buffer the full text length is returned, so a caller can size one first.
  if (!buffer || maxCount <= 0) return static_cast<int>(text.size());
  // maxCount includes the terminator: 5 leaves room for 4 characters, and 1 writes just the zero.
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(maxCount - 1));
  std::copy_n(text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace platform
