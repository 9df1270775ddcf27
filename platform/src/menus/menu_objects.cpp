// Creating, checking and destroying menus.
#include <memory>
#include <unordered_map>

#include "menus/menu_internal.h"
#include "platform/error.h"

namespace platform {

namespace {

// Owns every menu that NewMenu makes. The key is the raw pointer that callers hold as HMENU, so a
// handle can be checked by lookup alone, without touching the memory it points to.
std::unordered_map<Menu*, std::unique_ptr<Menu>>& LiveMenus() {
  static std::unordered_map<Menu*, std::unique_ptr<Menu>> menus;
  return menus;
}

HMENU NewMenu(bool popup) {
  auto menu = std::make_unique<Menu>();
  menu->popup = popup;
  // Taken before the move, since `menu` is empty afterwards; the pointer stays the same for the
  // menu's whole life.
  Menu* raw = menu.get();
  LiveMenus().emplace(raw, std::move(menu));
  return raw;
}

}  // namespace

namespace detail {

Menu* LiveMenu(HMENU menu) {
  auto& menus = LiveMenus();
  if (!menu || menus.find(menu) == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return nullptr;
  }
  return menu;
}

// By position only this menu's own items count. By id the search goes depth first, entering each
// sub-menu where it stands among the commands. A nested search that finds nothing sets the last
// error even if a later item matches, so the error means something only when the result is false.
bool FindMenuItem(HMENU menu, UINT item, bool byPosition, MenuItemRef& out) {
  Menu* m = LiveMenu(menu);
  if (!m) return false;
  if (byPosition) {
    if (item >= m->items.size()) {
      SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
      return false;
    }
    out = MenuItemRef{m, item};
    return true;
  }
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    const MenuItem& it = m->items[i];
    if (!it.separator && !it.subMenu && it.id == item) {
      out = MenuItemRef{m, i};
      return true;
    }
    if (it.subMenu && FindMenuItem(it.subMenu, item, false, out)) return true;
  }
  // A pop-up item can be found by its own id too, after the commands.
  for (std::size_t i = 0; i < m->items.size(); ++i) {
    // Id 0 is left out, so a pop-up item without an id of its own is not found by asking for 0.
    if (m->items[i].subMenu && m->items[i].id == item && item != 0) {
      out = MenuItemRef{m, i};
      return true;
    }
  }
  SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
  return false;
}

bool ItemFromFlags(UINT flags, UINT_PTR idOrSubMenu, LPCWSTR text, MenuItem& out) {
  out = MenuItem{};
  out.separator = (flags & MF_SEPARATOR) != 0;
  if (flags & (MF_GRAYED | MF_DISABLED)) out.state |= MFS_GRAYED;
  if (flags & MF_CHECKED) out.state |= MFS_CHECKED;
  if (!out.separator && text) out.text = text;
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(idOrSubMenu);
    // A handle that is not live fails here with the last error already set by LiveMenu, leaving
    // `out` partly filled.
    if (!LiveMenu(sub)) return false;
    out.subMenu = sub;
  } else if (!out.separator) {
    out.id = static_cast<UINT>(idOrSubMenu);
  }
  return true;
}

}  // namespace detail

HMENU CreateMenu() {
  return NewMenu(false);
}

HMENU CreatePopupMenu() {
  return NewMenu(true);
}

BOOL IsMenu(HMENU menu) {
  auto& menus = LiveMenus();
  return menu && menus.find(menu) != menus.end() ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU menu) {
  auto& menus = LiveMenus();
  auto it = menus.find(menu);
  if (!menu || it == menus.end()) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Taken out of the registry before the sub-menus are destroyed: the recursive calls erase from
  // the same map, and a menu reached again through its own items is no longer found, which ends
  // the recursion.
  std::unique_ptr<Menu> owned = std::move(it->second);
  menus.erase(it);
  for (const MenuItem& item : owned->items) {
    if (item.subMenu) DestroyMenu(item.subMenu);
  }
  return TRUE;
}

}  // namespace platform
