/*
 * Gives the handlers the current message's sender and the tests they make on nicks and settings.
 * CurrentSender copies nick and address out of token 0, so they stay valid when the next line
 * overwrites the tokens; ShownAddress then formats that address.
 */
#include "protocol/sender.h"

#include "base/app_state.h"
#include "platform/textcase.h"
#include "protocol/framing.h"
#include "storage/config.h"

Sender CurrentSender() {
  Sender sender;
  const std::u16string_view prefix = pobierz_token(kPrefix);
  // nick [["!" user] "@" host]: a prefix with a host but no user ends its
  // nick at the "@", and the address is then "@host".
  const std::size_t separator = prefix.find_first_of(u"!@");
  if (separator != std::u16string_view::npos && prefix[separator] == u'@') {
    sender.nick.assign(prefix.substr(0, separator));
    sender.address.assign(prefix.substr(separator));
  } else {
    sender.address = std::u16string(podziel_prefiks(sender.nick, prefix));
  }
  // Applies to both ways of cutting the prefix; the address is not shortened.
  if (sender.nick.size() > kNickMax) sender.nick.resize(kNickMax);
  return sender;
}

std::u16string ShownAddress(const Sender& sender) {
  if (!SettingIsOne(u"show_adr")) return {};
  return u" (" + sender.address + u")";
}

bool IsOwnNick(std::u16string_view nick) {
  const std::u16string& own = App().registeredNick;
  // Until a nick is registered nothing matches, not even an empty nick.
  return !own.empty() && platform::CompareNoCase(nick, own) == 0;
}

bool SettingIsOne(std::u16string_view name) {
  return RegCzytajLONG(name) == 1;
}

bool SettingIsZero(std::u16string_view name) {
  return RegCzytajLONG(name) == 0;
}
