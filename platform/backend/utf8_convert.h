// UTF-8 <-> UTF-16 for the backends: SDL hands out UTF-8, the platform keeps UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::backend {

// Strict decoding: nullopt on a malformed sequence, an overlong form or a surrogate.
std::optional<std::u16string> DecodeUtf8(std::string_view utf8);
// Lenient decoding for text from outside (clipboard, input method): bad bytes become U+FFFD.
std::u16string DecodeUtf8Lenient(std::string_view utf8);
// Unpaired surrogates become U+FFFD.
std::string EncodeUtf8(std::u16string_view utf16);

}  // namespace platform::backend
