// Finding links: a forward scan that never looks back further than the
// link it is trimming, so a long address costs its length once.
#include "base/links.h"

#include <algorithm>
#include <array>

namespace {

char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool StartsWithNoCase(std::u16string_view text, std::size_t at, std::u16string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[at + i]) != prefix[i]) return false;
  return true;
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// Control characters, and the invisible ones that reorder text: an address
// running into them could be shown as something it is not.
bool IsControl(char16_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool EndsLink(char16_t c) {
  return IsBlank(c) || IsControl(c) || c == u'<' || c == u'>';
}

bool IsWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

// Channel names take any character but a blank, a control, "," and ":".
bool EndsChannel(char16_t c) {
  return IsBlank(c) || IsControl(c) || c == u',' || c == u':';
}

bool IsTrailingPunctuation(char16_t c) {
  switch (c) {
    case u'.':
    case u',':
    case u'!':
    case u'?':
    case u';':
    case u':':
    case u'\'':
    case u'"':
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
    case 0x00AB:
    case 0x00BB:
      return true;
    default:
      return false;
  }
}

constexpr std::array<std::u16string_view, 4> kPrefixes = {u"http://", u"https://", u"ircs://", u"www."};

// The prefix an address starts with at `at`, or 0.
std::size_t UrlPrefix(std::u16string_view text, std::size_t at) {
  if (at > 0 && (IsWordChar(text[at - 1]) || text[at - 1] == u'.' || text[at - 1] == u'/')) return 0;
  for (std::u16string_view prefix : kPrefixes)
    if (StartsWithNoCase(text, at, prefix)) return prefix.size();
  return 0;
}

// Drops punctuation from the end of [start, end): a closing bracket stays
// when the link opened one for it.
std::size_t TrimEnd(std::u16string_view text, std::size_t start, std::size_t end, std::size_t minimum) {
  long opened[3] = {0, 0, 0};  // ( [ {
  constexpr char16_t kOpen[] = u"([{";
  constexpr char16_t kClose[] = u")]}";
  for (std::size_t i = start; i < end; ++i) {
    for (int b = 0; b < 3; ++b) {
      if (text[i] == kOpen[b]) ++opened[b];
      if (text[i] == kClose[b]) --opened[b];
    }
  }
  while (end - start > minimum) {
    const char16_t c = text[end - 1];
    bool drop = IsTrailingPunctuation(c);
    for (int b = 0; b < 3; ++b) {
      if (c == kClose[b] && opened[b] < 0) {
        drop = true;
        ++opened[b];
      }
    }
    if (!drop) break;
    --end;
  }
  return end;
}

}  // namespace

bool MayHoldUrl(std::u16string_view text) {
  for (std::size_t i = 0; i + 3 < text.size(); ++i) {
    const char16_t c = text[i];
    if ((c == u':' && text[i + 1] == u'/' && text[i + 2] == u'/') ||
        ((c == u'.') && i >= 3 && Lower(text[i - 1]) == u'w' && Lower(text[i - 2]) == u'w' &&
         Lower(text[i - 3]) == u'w'))
      return true;
  }
  return false;
}

std::vector<LinkSpan> FindLinks(std::u16string_view text) {
  std::vector<LinkSpan> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const char16_t c = text[at];
    if (c == u'#' && (at == 0 || IsBlank(text[at - 1]))) {
      std::size_t end = at + 1;
      while (end < text.size() && !EndsChannel(text[end])) ++end;
      end = TrimEnd(text, at, end, 1);
      if (end - at > 1) out.push_back({at, end - at, LinkKind::Channel});
      at = std::max(end, at + 1);
      continue;
    }
    if (const std::size_t prefix = UrlPrefix(text, at)) {
      std::size_t end = at + prefix;
      while (end < text.size() && !EndsLink(text[end])) ++end;
      end = TrimEnd(text, at, end, prefix);
      if (end - at > prefix) {
        out.push_back({at, end - at, LinkKind::Url});
        at = end;
        continue;
      }
    }
    ++at;
  }
  return out;
}

std::u16string LinkTarget(std::u16string_view text, const LinkSpan& link) {
  std::u16string out;
  const std::u16string_view shown = text.substr(link.start, link.length);
  if (link.kind == LinkKind::Url && StartsWithNoCase(shown, 0, u"www.")) out = u"http://";
  out += shown;
  return out;
}
