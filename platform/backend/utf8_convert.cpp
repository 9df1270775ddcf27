/*
 * Converts between UTF-8 and UTF-16 one code point at a time. Both decoders share one strict
 * reader and differ only in what they do when it reports a malformed sequence.
 */
#include "backend/utf8_convert.h"

#include <cstdint>

namespace platform::backend {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Reads one code point at text[pos]; returns the number of bytes used, or 0
// when the sequence there is malformed.
std::size_t ReadCodePoint(std::string_view text, std::size_t pos, char32_t& out) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) {
    out = lead;
    return 1;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, out = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, out = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, out = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is malformed; checking here keeps the loop inside
  // the text.
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) return 0;
    out = (out << 6) | (next & 0x3F);
  }
  // The minimum refuses overlong forms: C0 AF decodes to 0x2F, which is below 0x80 and belongs in
  // one byte.
  if (out < minimum || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  // U+1F600 becomes 0xF600 here; its upper bits 0x3D give D83D and its lower ten bits 0x200 give
  // DE00.
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    // U+00E9 splits into 3 and 0x29, giving the bytes C3 A9.
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

std::optional<std::u16string> DecodeUtf8(std::string_view utf8) {
  std::u16string out;
  // No sequence yields more UTF-16 units than it has bytes, so this reservation is enough.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const std::size_t used = ReadCodePoint(utf8, pos, cp);
    if (used == 0) return std::nullopt;
    AppendUtf16(out, cp);
    pos += used;
  }
  return out;
}

std::u16string DecodeUtf8Lenient(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const std::size_t used = ReadCodePoint(utf8, pos, cp);
    AppendUtf16(out, used == 0 ? kReplacement : cp);
    // Only one byte is skipped after an error, so valid text behind it survives: E2 82 41 gives
    // two replacement characters and then 'A'.
    pos += used == 0 ? 1 : used;
  }
  return out;
}

std::string EncodeUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The
      // extra step of i skips the second half.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

}  // namespace platform::backend
