// Reading IRC formatting codes: one pass, a style carried along, a span
// started wherever the style of the next character differs.
#include "base/irc_format.h"

using platform::COLORREF;

namespace {

// Written as 0xRRGGBB, the way the colours are published.
constexpr COLORREF FromRgb(std::uint32_t rgb) {
  // Swaps the outer bytes and leaves green where it is: 0xFC7F00 becomes 0x007FFC, with red now in
  // the low byte.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The position is the colour number, so an entry moved or inserted changes the colour of all
// numbers after it.
constexpr std::array<std::uint32_t, kIrcColourCount> kPublished = {
    // 0..15, the standard colours
    0xFFFFFF,
    0x000000,
    0x00007F,
    0x009300,
    0xFF0000,
    0x7F0000,
    0x9C009C,
    0xFC7F00,  //
    0xFFFF00,
    0x00FC00,
    0x009393,
    0x00FFFF,
    0x0000FC,
    0xFF00FF,
    0x7F7F7F,
    0xD2D2D2,  //
    // 16..98, the extended ones
    0x470000,
    0x472100,
    0x474700,
    0x324700,
    0x004700,
    0x00472C,
    0x004747,
    0x002747,
    0x000047,
    0x2E0047,
    0x470047,
    0x47002A,  //
    0x740000,
    0x743A00,
    0x747400,
    0x517400,
    0x007400,
    0x007449,
    0x007474,
    0x004074,
    0x000074,
    0x4B0074,
    0x740074,
    0x740045,  //
    0xB50000,
    0xB56300,
    0xB5B500,
    0x7DB500,
    0x00B500,
    0x00B571,
    0x00B5B5,
    0x0063B5,
    0x0000B5,
    0x7500B5,
    0xB500B5,
    0xB5006B,  //
    0xFF0000,
    0xFF8C00,
    0xFFFF00,
    0xB2FF00,
    0x00FF00,
    0x00FFA0,
    0x00FFFF,
    0x008CFF,
    0x0000FF,
    0xA500FF,
    0xFF00FF,
    0xFF0098,  //
    0xFF5959,
    0xFFB459,
    0xFFFF71,
    0xCFFF60,
    0x6FFF6F,
    0x65FFC9,
    0x6DFFFF,
    0x59B4FF,
    0x5959FF,
    0xC459FF,
    0xFF66FF,
    0xFF59BC,  //
    0xFF9C9C,
    0xFFD39C,
    0xFFFF9C,
    0xE2FF9C,
    0x9CFF9C,
    0x9CFFDB,
    0x9CFFFF,
    0x9CD3FF,
    0x9C9CFF,
    0xDC9CFF,
    0xFF9CFF,
    0xFF94D3,  //
    0x000000,
    0x131313,
    0x282828,
    0x363636,
    0x4D4D4D,
    0x656565,
    0x818181,
    0x9F9F9F,
    0xBCBCBC,
    0xE2E2E2,
    0xFFFFFF,
};

// Takes the first N published entries, so the short and the long table agree on 0..15. N must not
// exceed kIrcColourCount.
template <std::size_t N>
constexpr std::array<COLORREF, N> Converted() {
  std::array<COLORREF, N> out{};
  for (std::size_t i = 0; i < N; ++i) out[i] = FromRgb(kPublished[i]);
  return out;
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads a colour number of one or two digits at `at`; advances past it.
bool ReadNumber(std::u16string_view line, std::size_t& at, int& number) {
  if (at >= line.size() || !IsDigit(line[at])) return false;
  number = line[at++] - u'0';
  // At most one more digit is taken: "123" gives 12 and leaves "3" as text, while "05" gives 5.
  if (at < line.size() && IsDigit(line[at])) number = number * 10 + (line[at++] - u'0');
  return true;
}

IrcColour FromNumber(int number) {
  // Two digits reach 99 at most, so 99 is the one number that ends here as the unset colour.
  return number < kIrcColourCount ? IrcColour::Indexed(number) : IrcColour{};
}

// Reads exactly six hex digits at `at`; advances past them.
bool ReadHex(std::u16string_view line, std::size_t& at, COLORREF& colour) {
  // at must not lie beyond the end, or the unsigned subtraction wraps round and the test passes.
  // Both calls keep to this: the second starts one past a comma that was found inside the line.
  if (line.size() - at < 6) return false;
  std::uint32_t rgb = 0;
  for (std::size_t i = 0; i < 6; ++i) {
    const int digit = HexValue(line[at + i]);
    // at and colour are written only after all six digits are read, so a failed read leaves both
    // as they were.
    if (digit < 0) return false;
    rgb = rgb << 4 | static_cast<std::uint32_t>(digit);
  }
  at += 6;
  colour = FromRgb(rgb);
  return true;
}

// A colour code at line[at - 1]: its digits (and "," with a background)
// are taken, anything else after it stays text. No foreground: both
// colours back to the default.
void ReadColour(std::u16string_view line, std::size_t& at, IrcStyle& style) {
  int number = 0;
  if (!ReadNumber(line, at, number)) {
    style.foreground = style.background = IrcColour{};
    return;
  }
  style.foreground = FromNumber(number);
  // A trial position behind the comma; at follows it only when a background number is really
  // there. After "3,12" both colours are set and at is past the 12; in "3,x" the foreground is 3
  // and ",x" stays text. Without a second number the earlier background remains in force.
  std::size_t after = at + 1;
  if (at < line.size() && line[at] == u',' && ReadNumber(line, after, number)) {
    // 99 unsets just this one colour: "4,99" gives foreground 4 on the default background.
    style.background = FromNumber(number);
    at = after;
  }
}

void ReadHexColour(std::u16string_view line, std::size_t& at, IrcStyle& style) {
  COLORREF colour = 0;
  if (!ReadHex(line, at, colour)) {
    style.foreground = style.background = IrcColour{};
    return;
  }
  style.foreground = IrcColour::Rgb(colour);
  std::size_t after = at + 1;
  // The same trial as in ReadColour, but all six digits are needed: after "FF0000,12345" the
  // foreground is red and ",12345" stays text.
  if (at < line.size() && line[at] == u',' && ReadHex(line, after, colour)) {
    style.background = IrcColour::Rgb(colour);
    at = after;
  }
}

// Applies the code at line[at - 1] to the style; at moves past its digits.
void ApplyCode(char16_t code, std::u16string_view line, std::size_t& at, IrcStyle& style) {
  switch (code) {
    case kIrcBold:
      style.bold = !style.bold;
      break;
    case kIrcColour:
      ReadColour(line, at, style);
      break;
    case kIrcHexColour:
      ReadHexColour(line, at, style);
      break;
    case kIrcReset:
      // Clears the toggles as well as both colours, whereas a colour code without digits clears
      // the colours alone.
      style = IrcStyle{};
      break;
    case kIrcMonospace:
      style.monospace = !style.monospace;
      break;
    case kIrcReverse:
      style.reverse = !style.reverse;
      break;
    case kIrcItalic:
      style.italic = !style.italic;
      break;
    case kIrcStrike:
      style.strike = !style.strike;
      break;
    case kIrcUnderline:
      style.underline = !style.underline;
      break;
    default:
      break;
  }
}

}  // namespace

// Both initialisers are constant expressions, so the tables are filled before any dynamic
// initialisation in other files could read them.
const std::array<COLORREF, kIrcColourCount> kIrcColours = Converted<kIrcColourCount>();
const std::array<COLORREF, kIrcStandardColourCount> kIrcStandardColours =
    Converted<kIrcStandardColourCount>();

COLORREF IrcColourRef(IrcColour colour, COLORREF fallback) {
  switch (colour.kind) {
    case IrcColour::Kind::Index:
      // The bound catches an index that did not come through FromNumber; a negative number given
      // to Indexed turns into a huge unsigned value and gets the fallback too.
      return colour.value < kIrcColours.size() ? kIrcColours[colour.value] : fallback;
    case IrcColour::Kind::Rgb:
      return colour.value;
    case IrcColour::Kind::None:
      break;
  }
  return fallback;
}

// Must list the same codes as ApplyCode. One missing here would be kept as text, and one missing
// there would vanish without changing the style.
bool IsIrcFormattingCode(char16_t c) {
  switch (c) {
    case kIrcBold:
    case kIrcColour:
    case kIrcHexColour:
    case kIrcReset:
    case kIrcMonospace:
    case kIrcReverse:
    case kIrcItalic:
    case kIrcStrike:
    case kIrcUnderline:
      return true;
    default:
      return false;
  }
}

bool HasIrcFormatting(std::u16string_view line) {
  for (char16_t c : line) {
    if (IsIrcFormattingCode(c)) return true;
  }
  return false;
}

// Codes only change the running style; spans are opened by characters. For "a", bold, "b", bold,
// bold, "c" the text is "abc" with spans a (plain), b (bold), c (plain), the last two codes having
// made one net change from bold to bold to plain only if counted singly, so count the toggles in
// order when tracing.
FormattedText ParseIrcFormatting(std::u16string_view line) {
  FormattedText out;
  out.text.reserve(line.size());
  IrcStyle style;
  std::size_t at = 0;
  while (at < line.size()) {
    const char16_t c = line[at++];
    if (IsIrcFormattingCode(c)) {
      ApplyCode(c, line, at, style);
      continue;
    }
    // Compares with the style of the last span, not with the last code, so codes that cancel out
    // before the next character do not split a run: "a", bold, bold, "b" is one span of length 2.
    // Trailing codes open no span.
    if (out.spans.empty() || !(out.spans.back().style == style)) {
      // The text's size before the character is added is the new span's start; the length begins
      // at 0 and is raised below for this same character.
      out.spans.push_back({out.text.size(), 0, style});
    }
    out.text.push_back(c);
    ++out.spans.back().length;
  }
  return out;
}

std::u16string StripIrcFormatting(std::u16string_view line) {
  // Lines without codes are copied directly, which saves building spans that would be thrown away.
  if (!HasIrcFormatting(line)) return std::u16string(line);
  return ParseIrcFormatting(line).text;
}
