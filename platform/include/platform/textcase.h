// Case-insensitive comparison and case mapping of UTF-16 text (simple,
// one unit for one unit: Latin, Greek, Cyrillic, Armenian, full-width Latin).
// No IRC case mapping: "[" and "{" are different characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

char16_t ToLower16(char16_t c);
char16_t ToUpper16(char16_t c);
std::u16string ToLower16(std::u16string_view text);
std::u16string ToUpper16(std::u16string_view text);

// Compares unit by unit after folding case; the shorter text sorts first
// when one is the beginning of the other. Returns -1, 0 or 1.
int CompareNoCase(std::u16string_view a, std::u16string_view b);
// Zero-terminated forms; a null pointer counts as the empty text.
int wcsicmp16(const char16_t* a, const char16_t* b);
int wcsnicmp16(const char16_t* a, const char16_t* b, std::size_t maxChars);

}  // namespace platform
