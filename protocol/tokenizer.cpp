// Splits one line into prefix-or-command, command-or-parameter, parameter
// and the rest: exactly the four-field shape the handlers are written for.
#include "protocol/framing.h"
#include "protocol/message.h"

namespace {
CurrentMessage g_current;
}

CurrentMessage& Current() { return g_current; }

void obetnij_spacje(std::u16string& line) {
  while (!line.empty() && line.back() == u' ') line.pop_back();
}

int tworz_odpowiedz(std::u16string_view line) {
  usun_odpowiedz(g_current.count);
  const size_t length = line.size();
  if (length == 0) return 0;
  size_t consumed = 0;
  int count = 0;
  while (count < 4) {
    if (consumed < length && line[consumed] == u':') ++consumed;  // one colon per token
    size_t tokenLength = length - consumed;
    if (count < 3) {
      size_t blank = line.find(u' ', consumed);
      if (blank != std::u16string_view::npos) tokenLength = blank - consumed;
    }
    g_current.tokens[count].assign(line.substr(consumed, tokenLength));
    ++count;
    consumed += tokenLength + 1;
    if (consumed >= length) break;
  }
  g_current.count = count;
  return count;
}

std::u16string_view pobierz_token(int n) {
  // A token the message lacks reads as empty text.
  if (n < 0 || n >= g_current.count) return {};
  return g_current.tokens[n];
}

void usun_odpowiedz(int /*count*/) {
  for (auto& token : g_current.tokens) token.clear();
  g_current.count = 0;
}

std::u16string_view podziel_przy(std::u16string& head, std::u16string_view text, char16_t separator) {
  size_t at = text.find(separator);
  if (at == std::u16string_view::npos) {
    head.assign(text);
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
