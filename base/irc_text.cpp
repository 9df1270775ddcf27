// Cutting IRC text at its separators.
#include "base/irc_text.h"

void obetnij_spacje(std::u16string& line) {
  while (!line.empty() && line.back() == u' ') line.pop_back();
}

// The result views the caller's text, which must outlive it. text must not view head, because head
// is overwritten before the rest is cut.
std::u16string_view podziel_przy(std::u16string& head, std::u16string_view text, char16_t separator) {
  size_t at = text.find(separator);
  if (at == std::u16string_view::npos) {
    head.assign(text);
    // An empty view at the end of text, so "nick" and "nick!" split at "!" give the same head and
    // an empty rest.
    return text.substr(text.size());
  }
  head.assign(text.substr(0, at));
  return text.substr(at + 1);
}

std::u16string_view podziel_prefiks(std::u16string& nick, std::u16string_view prefix) {
  return podziel_przy(nick, prefix, u'!');
}

std::u16string_view podziel_adres(std::u16string& user, std::u16string_view address) {
  return podziel_przy(user, address, u'@');
}
