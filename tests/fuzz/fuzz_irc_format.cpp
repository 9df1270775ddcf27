// The formatting parser: any text, lone surrogates included, gives a plain
// text without codes, spans that cover it exactly, colours in range, and a
// plain text that parses to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/irc_format.h"

namespace {

bool ColourInRange(IrcColour c) {
  switch (c.kind) {
    case IrcColour::Kind::None:
      return c.value == 0;
    case IrcColour::Kind::Index:
      return c.value < kIrcColourCount;
    case IrcColour::Kind::Rgb:
      return (c.value & 0xFF000000u) == 0;
  }
  return false;
}

void Check(const std::u16string& line) {
  const FormattedText f = ParseIrcFormatting(line);
  if (f.text.size() > line.size()) std::abort();
  if (HasIrcFormatting(f.text)) std::abort();
  if (StripIrcFormatting(line) != f.text) std::abort();
  // A line without codes is its own plain text in one plain span.
  if (!HasIrcFormatting(line)) {
    if (f.text != line || f.spans.size() != (line.empty() ? 0u : 1u)) std::abort();
    if (!f.spans.empty() && !f.spans[0].style.IsPlain()) std::abort();
  }
  std::size_t at = 0;
  for (std::size_t i = 0; i < f.spans.size(); ++i) {
    const IrcSpan& s = f.spans[i];
    if (s.start != at || s.length == 0) std::abort();
    if (i > 0 && s.style == f.spans[i - 1].style) std::abort();
    if (!ColourInRange(s.style.foreground) || !ColourInRange(s.style.background)) std::abort();
    at += s.length;
  }
  if (at != f.text.size()) std::abort();
  // The plain text has nothing left to read.
  const FormattedText again = ParseIrcFormatting(f.text);
  if (again.text != f.text) std::abort();
  if (again.spans.size() != (f.text.empty() ? 0u : 1u)) std::abort();
  if (!again.spans.empty() && !again.spans[0].style.IsPlain()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses how the rest becomes text: a character per byte
  // (codes and digits are found quickly), or UTF-16 units from byte pairs
  // (any unit, lone surrogates too).
  std::u16string line;
  if (data[0] % 2 == 0) {
    for (std::size_t i = 1; i < size; ++i) line.push_back(static_cast<char16_t>(data[i]));
  } else {
    for (std::size_t i = 1; i + 1 < size; i += 2)
      line.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  Check(line);
  return 0;
}
