/*
 * Reads the current tab's user list straight from its list view, strips the rank sign and keeps
 * the nicks that begin with the typed text, so the list view is the only source and nothing is
 * cached.
 */
#include "display/channel_nicks.h"

#include <array>

#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"

using namespace platform;

namespace {

// Longer than any nick a server gives.
constexpr int kNickTextMax = 256;

std::u16string_view BareNick(std::u16string_view item) {
  if (!item.empty() && (item[0] == u'@' || item[0] == u'+')) item.remove_prefix(1);
  return item;
}

bool BeginsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

}  // namespace

std::vector<std::u16string> CurrentChannelNicks(HWND hwndTab, std::u16string_view typed, int maximum) {
  std::vector<std::u16string> nicks;
  // Empty input would match every nick, so it gives none.
  if (!hwndTab || typed.empty() || maximum <= 0) return nicks;
  const int tab = TabCtrl_GetCurSel(hwndTab);
  // Tab 0 has no user list and is not asked for one.
  HWND list = tab > 0 ? pobierz_hwndlistybiez(hwndTab, tab) : nullptr;
  if (!list) return nicks;
  const int count = ListView_GetItemCount(list);
  std::array<char16_t, kNickTextMax + 1> buffer{};
  for (int i = 0; i < count && static_cast<int>(nicks.size()) < maximum; ++i) {
    // Cleared for each row, so a failed read gives an empty nick, which cannot match, and not the
    // previous one again.
    buffer[0] = 0;
    ListView_GetItemText(list, i, 0, buffer.data(), static_cast<int>(buffer.size()));
    // With "an" typed, the row "@Anna" becomes "Anna", its first two letters match, and "Anna" is
    // offered.
    const std::u16string_view nick = BareNick(buffer.data());
    if (BeginsWithNoCase(nick, typed)) nicks.emplace_back(nick);
  }
  return nicks;
}
