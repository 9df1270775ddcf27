// Menu resources: templates registered by number, LoadMenu building menus.
#include <map>

#include "menus/menu_internal.h"
#include "platform/error.h"

namespace platform {

namespace {

std::map<int, MenuTemplate>& MenuResources() {
  static std::map<int, MenuTemplate> resources;
  return resources;
}

// Appends the template's items to `menu`; false (the menu half built) on failure.
bool Fill(HMENU menu, const std::vector<MenuTemplateItem>& items) {
  for (const MenuTemplateItem& item : items) {
    // No children means a command or separator. MF_POPUP is masked off because with it the number
    // in `item.id` would be taken for a sub-menu handle.
    if (item.children.empty()) {
      if (!AppendMenu(menu, item.flags & ~MF_POPUP, item.id, item.text.c_str())) return false;
      continue;
    }
    HMENU sub = CreatePopupMenu();
    if (!Fill(sub, item.children)) {
      // Not attached to `menu` yet, so destroying the parent would not reach it.
      DestroyMenu(sub);
      return false;
    }
    if (!AppendMenu(menu, (item.flags & ~MF_SEPARATOR) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                    item.text.c_str())) {
      DestroyMenu(sub);
      return false;
    }
  }
  return true;
}

}  // namespace

// Registering a number again replaces its earlier template.
void RegisterMenuResource(int id, MenuTemplate menu) {
  MenuResources()[id] = std::move(menu);
}

HMENU LoadMenu(HINSTANCE, int id) {
  auto& resources = MenuResources();
  auto it = resources.find(id);
  if (it == resources.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Each call builds a new menu, which the caller has to destroy. When Fill fails, DestroyMenu
  // also takes down the sub-menus attached so far, and the last error is the one left by the calls
  // underneath.
  HMENU menu = CreateMenu();
  if (!Fill(menu, it->second.items)) {
    DestroyMenu(menu);
    return nullptr;
  }
  return menu;
}

}  // namespace platform
