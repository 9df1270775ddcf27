// UTF-8 <-> UTF-16 primitives shared by the conversion calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

// Decodes bytes into out. A byte that cannot start or continue a valid UTF-8
// sequence is read as CP1252 and counted in *invalid. When final is false, a
// valid but incomplete sequence at the end is left unread. Returns the number
// of bytes consumed.
std::size_t Decode(const unsigned char* bytes, std::size_t n, bool final, std::u16string& out,
                   std::size_t* invalid);

// Encodes UTF-16; each unpaired surrogate becomes U+FFFD and is counted in
// *unpaired.
void Encode(std::u16string_view text, std::string& out, std::size_t* unpaired);

}  // namespace platform::utf8
