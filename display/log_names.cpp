// Chat log file names: one file per name, whatever the server calls a
// channel or a nick, and never a path outside the log folder.
#include "display/log_names.h"

#include <cstdint>
#include <vector>

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
constexpr std::size_t kHashDigits = 16;
constexpr std::size_t kCutMarkChars = sizeof(kCutMark) / sizeof(kCutMark[0]) - 1;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// The UTF-8 bytes of a code point below U+10000; a lone surrogate takes
// the three bytes its number gives, so it too can be read back.
std::string Utf8Of(char16_t c) {
  std::string bytes;
  if (c < 0x80) {
    bytes.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    bytes.push_back(static_cast<char>(0xC0 | (c >> 6)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    bytes.push_back(static_cast<char>(0xE0 | (c >> 12)));
    bytes.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    bytes.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return bytes;
}

// A "." stands beside another in the file name when one comes before it
// in the name, or when it ends the name (the date's "." follows).
bool NeedsEscape(std::u16string_view name, std::size_t at) {
  const char16_t c = name[at];
  if (c == u'/' || c == u'\\' || c == u'%' || IsControl(c)) return true;
  if (c != u'.') return false;
  return at + 1 == name.size() || (at > 0 && name[at - 1] == u'.');
}

// The escaped name, with the places it may be cut: after each character
// or escape, its length so far and the UTF-8 bytes it takes.
struct Escaped {
  std::u16string text;
  struct Cut {
    std::size_t chars;
    std::size_t bytes;
  };
  std::vector<Cut> cuts;
  std::size_t Bytes() const { return cuts.empty() ? text.size() : cuts.back().bytes; }
};

void AppendEscape(Escaped& out, char16_t c, std::size_t& bytes) {
  for (unsigned char b : Utf8Of(c)) {
    out.text += u'%';
    out.text += kHexDigits[b >> 4];
    out.text += kHexDigits[b & 0xF];
    bytes += 3;
  }
}

Escaped Escape(std::u16string_view name) {
  Escaped out;
  if (name.empty()) {
    out.text = u"%";
    out.cuts.push_back({1, 1});
    return out;
  }
  std::size_t bytes = 0;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const char16_t c = name[at];
    if (IsHighSurrogate(c) && at + 1 < name.size() && IsLowSurrogate(name[at + 1])) {
      out.text += c;
      out.text += name[++at];
      bytes += 4;
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c) || NeedsEscape(name, at)) {
      AppendEscape(out, c, bytes);
    } else {
      out.text += c;
      bytes += Utf8Of(c).size();
    }
    out.cuts.push_back({out.text.size(), bytes});
  }
  return out;
}

// FNV-1a over the name's UTF-16 units, in lower-case hex.
std::u16string HashOf(std::u16string_view name) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (char16_t c : name) {
    hash ^= c;
    hash *= 0x100000001B3ull;
  }
  std::u16string text(kHashDigits, u'0');
  for (std::size_t i = kHashDigits; i-- > 0; hash >>= 4) text[i] = u"0123456789abcdef"[hash & 0xF];
  return text;
}

}  // namespace

std::u16string SafeLogName(std::u16string_view name) {
  return Escape(name).text;
}

std::u16string LogFileName(std::u16string_view name, std::u16string_view date) {
  const std::u16string suffix = u"." + std::u16string(date) + u".txt";
  // The date and ".txt" are ASCII: one byte a character.
  const std::size_t room = suffix.size() < kFileNameBytes ? kFileNameBytes - suffix.size() : 0;
  const Escaped escaped = Escape(name);
  if (escaped.Bytes() <= room) return escaped.text + suffix;
  const std::size_t keep = room > kCutMarkChars + kHashDigits ? room - kCutMarkChars - kHashDigits : 0;
  std::size_t chars = 0;
  for (const Escaped::Cut& cut : escaped.cuts) {
    if (cut.bytes > keep) break;
    chars = cut.chars;
  }
  return escaped.text.substr(0, chars) + kCutMark + HashOf(name) + suffix;
}
