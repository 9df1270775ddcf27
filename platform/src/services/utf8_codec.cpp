/*
 * Converts text between UTF-8 and UTF-16. Decoding takes a length and a second-byte range from the
 * lead byte, checks the bytes that follow, then builds the code point and writes it as one or two
 * UTF-16 units; a byte that fails goes through CP1252 alone. Encoding joins surrogate pairs before
 * writing one to four bytes. Both append to the output without clearing it and keep no state
 * between calls, so a caller feeding pieces must hold the unread tail itself.
 */
#include "services/utf8_codec.h"

#include "platform/textconv.h"

namespace platform::utf8 {

namespace {

constexpr std::size_t kIncomplete = static_cast<std::size_t>(-1);

struct LeadInfo {
  std::size_t length;  // 0: cannot start a sequence
  unsigned char low;   // allowed range of the second byte
  unsigned char high;
};

// Ranges of RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF.
LeadInfo Lead(unsigned char b) {
  if (b < 0x80) return {1, 0, 0};
  if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
  if (b == 0xE0) return {3, 0xA0, 0xBF};
  // Must come before the general three-byte case: ED A0 80 would otherwise decode to the surrogate
  // U+D800.
  if (b == 0xED) return {3, 0x80, 0x9F};
  if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
  if (b == 0xF0) return {4, 0x90, 0xBF};
  if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
  if (b == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

// Length of the valid sequence at p, 0 when it is not valid, kIncomplete when
// the input ends inside a sequence that is valid so far.
std::size_t SequenceLength(const unsigned char* p, std::size_t n) {
  const LeadInfo info = Lead(p[0]);
  if (info.length <= 1) return info.length;
  for (std::size_t i = 1; i < info.length; ++i) {
    // Tested only after the earlier bytes passed, so a bad byte is reported as invalid even in a
    // truncated sequence. The caller guarantees at least one byte.
    if (i >= n) return kIncomplete;
    const unsigned char lo = i == 1 ? info.low : 0x80;
    const unsigned char hi = i == 1 ? info.high : 0xBF;
    if (p[i] < lo || p[i] > hi) return 0;
  }
  return info.length;
}

// Expects a sequence already validated, with len from 1 to 4. E2 82 AC: the mask leaves 2, then
// 0x82, then 0x20AC.
char32_t CodePoint(const unsigned char* p, std::size_t len) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t cp = p[0] & kLeadMask[len];
  for (std::size_t i = 1; i < len; ++i) cp = (cp << 6) | (p[i] & 0x3F);
  return cp;
}

void AppendUtf16(char32_t cp, std::u16string& out) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
    return;
  }
  // U+1F600 leaves 0xF600, which splits into 0x3D and 0x200 and gives D83D DE00.
  cp -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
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

bool IsHigh(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

std::size_t Decode(const unsigned char* bytes, std::size_t n, bool final, std::u16string& out,
                   std::size_t* invalid) {
  std::size_t i = 0;
  while (i < n) {
    const std::size_t len = SequenceLength(bytes + i, n - i);
    // Stopping here leaves i on the lead byte, so the returned count excludes the tail. With final
    // set, a trailing E2 82 becomes two CP1252 characters instead.
    if (len == kIncomplete && !final) break;
    if (len == 0 || len == kIncomplete) {
      // Only the lead byte is taken as CP1252; what follows is looked at anew.
      out.push_back(Cp1252ToUnicode(bytes[i]));
      if (invalid) ++*invalid;
      ++i;
      continue;
    }
    AppendUtf16(CodePoint(bytes + i, len), out);
    i += len;
  }
  return i;
}

void Encode(std::u16string_view text, std::string& out, std::size_t* unpaired) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // The bound is tested before the next unit is read. A high surrogate that ends the text counts
    // as unpaired, so callers must not split a pair between calls.
    if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
      const char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      AppendUtf8(cp, out);
      ++i;
    } else if (IsHigh(c) || IsLow(c)) {
      AppendUtf8(0xFFFD, out);
      if (unpaired) ++*unpaired;
    } else {
      AppendUtf8(c, out);
    }
  }
}

}  // namespace platform::utf8
