// The receive decoder: any bytes, cut anywhere, decode to the same text as
// the whole stream at once, and never read outside the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/textconv.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the cut points, the rest is the stream.
  const unsigned step = 1 + data[0] % 7;
  std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  platform::Utf8StreamDecoder whole;
  std::u16string expected = whole.Feed(bytes);
  expected += whole.Flush();

  platform::Utf8StreamDecoder pieces;
  std::u16string got;
  for (std::size_t at = 0; at < bytes.size(); at += step) got += pieces.Feed(bytes.substr(at, step));
  got += pieces.Flush();
  if (got != expected) std::abort();

  // Every decoded text survives a round trip through UTF-8.
  if (platform::FromUtf8(platform::ToUtf8(got)) != got) {
    // Only lone surrogates may change (to U+FFFD); decoded text has none.
    std::abort();
  }
  return 0;
}
