// Splits one line into prefix-or-command, command-or-parameter, parameter
// and the rest: exactly the four-field shape the handlers are written for.
#include "protocol/framing.h"
#include "protocol/message.h"

namespace {
CurrentMessage g_current;
}

CurrentMessage& Current() { return g_current; }

int tworz_odpowiedz(std::u16string_view line) {
  usun_odpowiedz(g_current.count);
  const size_t length = line.size();
  if (length == 0) return 0;
  size_t consumed = 0;
  int count = 0;
  while (count < kMaxTokens) {
    if (consumed < length && line[consumed] == u':') ++consumed;  // one colon per token
    size_t tokenLength = length - consumed;
    // Slots before kRest end at a blank; kRest keeps the rest of the line.
    if (count < kRest) {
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
