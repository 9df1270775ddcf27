// Framing and tokenizing a received line: any text gives at most four tokens
// that are pieces of the line, and choosing a route never fails.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/textconv.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string line = platform::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  obetnij_spacje(line);
  int count = tworz_odpowiedz(line);
  if (count < 0 || count > 4) std::abort();
  if (line.empty() != (count == 0)) std::abort();
  std::size_t total = 0;
  for (int i = 0; i < count; ++i) {
    std::u16string_view token = pobierz_token(i);
    if (line.find(token) == std::u16string::npos) std::abort();
    total += token.size();
  }
  if (total > line.size()) std::abort();
  for (int n = count; n < 8; ++n)
    if (!pobierz_token(n).empty()) std::abort();
  (void)ChooseRoute(count);
  usun_odpowiedz(count);
  return 0;
}
