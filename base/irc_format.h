// IRC formatting codes (bold, colours, italic, ...) read out of a line: the
// text without them and the spans of text that share one style. Every layer
// that shows, copies or logs received text reads the codes the same way.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// The codes. Each is a toggle except the colours and the reset.
constexpr char16_t kIrcBold = 0x02;
constexpr char16_t kIrcColour = 0x03;     // then up to two digits, optionally "," and up to two more
constexpr char16_t kIrcHexColour = 0x04;  // then RRGGBB, optionally "," and RRGGBB
constexpr char16_t kIrcReset = 0x0F;
constexpr char16_t kIrcMonospace = 0x11;
constexpr char16_t kIrcReverse = 0x16;
constexpr char16_t kIrcItalic = 0x1D;
constexpr char16_t kIrcStrike = 0x1E;
constexpr char16_t kIrcUnderline = 0x1F;

// Colour numbers 0..98 name a colour; 99 (and no number) is the default.
constexpr int kIrcColourCount = 99;
constexpr int kIrcStandardColourCount = 16;

// The 16 standard colours, then the extended ones 16..98, as COLORREF (0x00BBGGRR).
extern const std::array<platform::COLORREF, kIrcStandardColourCount> kIrcStandardColours;
extern const std::array<platform::COLORREF, kIrcColourCount> kIrcColours;

// The colour of a span: the line's own, a number of the table, or the RGB
// value of a hex colour code.
struct IrcColour {
  enum class Kind : std::uint8_t { None, Index, Rgb };
  Kind kind = Kind::None;
  std::uint32_t value = 0;  // the number 0..98, or the COLORREF

  static IrcColour Indexed(int number) { return {Kind::Index, static_cast<std::uint32_t>(number)}; }
  static IrcColour Rgb(platform::COLORREF colour) { return {Kind::Rgb, colour}; }
  bool IsSet() const { return kind != Kind::None; }
  bool operator==(const IrcColour&) const = default;
};

// The colour to draw: the table's or the code's own, otherwise fallback.
platform::COLORREF IrcColourRef(IrcColour colour, platform::COLORREF fallback);

struct IrcStyle {
  IrcColour foreground;
  IrcColour background;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool reverse = false;
  bool monospace = false;

  bool IsPlain() const { return *this == IrcStyle{}; }
  bool operator==(const IrcStyle&) const = default;
};

// A run of the plain text in one style; start and length in UTF-16 units.
struct IrcSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  IrcStyle style;
};

struct FormattedText {
  std::u16string text;  // the line without its codes
  // Cover text from its start to its end in order, none empty; neighbours
  // differ in style. Empty for an empty text.
  std::vector<IrcSpan> spans;
};

// One pass over the line, so the time grows with its length alone. Code
// sequences cut short at the end of the line, colours of three digits (the
// third digit is text) and lone surrogates are all read without fault.
FormattedText ParseIrcFormatting(std::u16string_view line);
// The line without its codes.
std::u16string StripIrcFormatting(std::u16string_view line);
// True when the line holds a code; a line without one needs no parse.
bool HasIrcFormatting(std::u16string_view line);
bool IsIrcFormattingCode(char16_t c);
