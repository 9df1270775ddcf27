// Walking UTF-16 text by characters: a surrogate pair is one character of two units.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

constexpr char32_t kReplacement = 0xFFFD;

struct CharAt {
  char32_t ch;
  int units;  // 1, or 2 for a surrogate pair
};

// The character starting at text[i]; a lone surrogate reads as U+FFFD.
inline CharAt DecodeAt(std::u16string_view text, size_t i) {
  const char16_t u = text[i];
  if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size()) {
    const char16_t low = text[i + 1];
    if (low >= 0xDC00 && low <= 0xDFFF)
      return {0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00), 2};
  }
  if (u >= 0xD800 && u <= 0xDFFF) return {kReplacement, 1};
  return {u, 1};
}

inline std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const CharAt c = DecodeAt(text, i);
    i += static_cast<size_t>(c.units);
    const char32_t ch = c.ch;
    if (ch < 0x80) {
      out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
      out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
      out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

}  // namespace platform::text
