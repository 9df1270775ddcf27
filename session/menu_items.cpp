// The File menu's Connect/Disconnect item, renamed only from the text it is
// expected to have, so that repeated calls change nothing.
#include "session/menu_items.h"

#include <array>
#include <string>

#include "base/diag_log.h"
#include "platform/menu.h"

using namespace platform;

namespace {

// The item's text is read up to this many characters.
constexpr UINT kItemTextChars = 64;

}  // namespace

int ZmienMenu(HMENU menu, int item, std::u16string_view expected, std::u16string_view text) {
  std::array<char16_t, kItemTextChars + 1> current{};
  MENUITEMINFO info;
  info.fMask = MIIM_TYPE;
  info.fType = MFT_STRING;
  info.dwTypeData = current.data();
  info.cch = kItemTextChars;
  if (!GetMenuItemInfo(menu, static_cast<UINT>(item), FALSE, &info)) {
    LogError(u"GetMenuItemInfo", u"ZmienMenu");
    return 0;
  }
  if (std::u16string_view(current.data()) != expected) return 1;
  std::u16string replacement(text);
  MENUITEMINFO change;
  change.fMask = MIIM_TYPE;
  change.fType = MFT_STRING;
  change.dwTypeData = replacement.data();
  if (!SetMenuItemInfo(menu, static_cast<UINT>(item), FALSE, &change)) {
    LogError(u"SetMenuItemInfo", u"ZmienMenu");
    return 0;
  }
  return 1;
}

int ZmienMenuNaRozlacz(HMENU menu) {
  return ZmienMenu(menu, IDM_CONNECT, u"Connect", u"Disconnect");
}

int ZmienMenuNaPolacz(HMENU menu) {
  return ZmienMenu(menu, IDM_CONNECT, u"Disconnect", u"Connect");
}
