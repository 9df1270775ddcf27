// Reading IRC formatting codes: the plain text and the styled spans of
// ordinary, cut short, out of range and hostile lines; the colour tables.
#include "base/irc_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/textconv.h"

namespace {

using platform::COLORREF;

// A style written as a chain: S().Fg(4).Bold().
struct S {
  // The setters return a reference to the same object. For a temporary S() that reference ends
  // with the full expression, so the style has to be copied out at the end of the chain, as in
  // S().Fg(4).style.
  IrcStyle style;
  S& Fg(int n) {
    style.foreground = IrcColour::Indexed(n);
    return *this;
  }
  S& Bg(int n) {
    style.background = IrcColour::Indexed(n);
    return *this;
  }
  // Takes 0x00BBGGRR, the reverse of the order in a line: the hex code FF0000 is expected as
  // 0x0000FF.
  S& FgRgb(COLORREF c) {
    style.foreground = IrcColour::Rgb(c);
    return *this;
  }
  S& BgRgb(COLORREF c) {
    style.background = IrcColour::Rgb(c);
    return *this;
  }
  S& Bold() {
    style.bold = true;
    return *this;
  }
  S& Italic() {
    style.italic = true;
    return *this;
  }
  S& Underline() {
    style.underline = true;
    return *this;
  }
  S& Strike() {
    style.strike = true;
    return *this;
  }
  S& Reverse() {
    style.reverse = true;
    return *this;
  }
  S& Mono() {
    style.monospace = true;
    return *this;
  }
};

// An expected span is given by its text, without a position. The position follows from the order,
// since the pieces joined together make up the whole plain text.
struct Piece {
  std::u16string text;
  IrcStyle style;
};

struct Case {
  const char* what;
  std::u16string line;
  std::vector<Piece> runs;  // the expected spans, by their text
};

// Turns a style into a short string so that a failed comparison can be read. Colour 4 on 12 in
// bold gives "4,12 b". A direct colour gets a "#" and its decimal value, so 0x0000FF with no
// background gives "#255,-", and the "#" keeps it apart from a palette number.
std::string Describe(const IrcStyle& s) {
  auto colour = [](IrcColour c) {
    switch (c.kind) {
      case IrcColour::Kind::Index:
        return std::to_string(c.value);
      case IrcColour::Kind::Rgb:
        return "#" + std::to_string(c.value);
      case IrcColour::Kind::None:
        break;
    }
    return std::string("-");
  };
  return colour(s.foreground) + "," + colour(s.background) + (s.bold ? " b" : "") + (s.italic ? " i" : "") +
         (s.underline ? " u" : "") + (s.strike ? " s" : "") + (s.reverse ? " r" : "") +
         (s.monospace ? " m" : "");
}

// Cuts the text by the start and length of each span, so a wrong offset shows up as wrong text in
// the result.
std::vector<std::string> Spans(const FormattedText& f) {
  std::vector<std::string> out;
  for (const IrcSpan& s : f.spans) {
    out.push_back(platform::ToUtf8(f.text.substr(s.start, s.length)) + " [" + Describe(s.style) + "]");
  }
  return out;
}

// Writes the expected pieces in the same form as the parsed spans, which lets the two lists be
// compared directly.
std::vector<std::string> Spans(const std::vector<Piece>& runs) {
  std::vector<std::string> out;
  for (const Piece& r : runs) out.push_back(platform::ToUtf8(r.text) + " [" + Describe(r.style) + "]");
  return out;
}

// No colours and no toggles: the style before any code, and the one that a reset returns to.
const IrcStyle kPlain{};

// A literal is split after a code when a hex digit follows, because \x takes in as many hex digits
// as it finds: written together, \x02 and "bold" would lose the b to the escape. A colour number
// has at most two digits, so 100 is colour 10 and the text "0". A comma belongs to the code just
// when a digit follows it, so in "4,x" it stays in the text.
const Case kCases[] = {
    {"empty", u"", {}},
    {"plain", u"hello there", {{u"hello there", kPlain}}},
    {"bold toggles",
     u"\x02"
     u"bold\x02 not",
     {{u"bold", S().Bold().style}, {u" not", kPlain}}},
    {"foreground",
     u"\x03"
     u"4red",
     {{u"red", S().Fg(4).style}}},
    {"foreground and background",
     u"\x03"
     u"4,12x",
     {{u"x", S().Fg(4).Bg(12).style}}},
    {"two digit numbers",
     u"\x03"
     u"04,01x",
     {{u"x", S().Fg(4).Bg(1).style}}},
    {"code alone at the end", u"\x03", {}},
    {"text then a code at the end", u"a\x03", {{u"a", kPlain}}},
    {"comma at the end is text",
     u"\x03"
     u"4,",
     {{u",", S().Fg(4).style}}},
    {"comma without digit is text",
     u"\x03"
     u"4,x",
     {{u",x", S().Fg(4).style}}},
    {"no foreground: a reset, the rest text",
     u"\x03"
     u"4a\x03,5b",
     {{u"a", S().Fg(4).style}, {u",5b", kPlain}}},
    {"third digit is text",
     u"\x03"
     u"100",
     {{u"0", S().Fg(10).style}}},
    {"third digits of both",
     u"\x03"
     u"123,456",
     {{u"3,456", S().Fg(12).style}}},
    {"99 is the default",
     u"\x03"
     u"4,5a\x03"
     u"99,99b",
     {{u"a", S().Fg(4).Bg(5).style}, {u"b", kPlain}}},
    {"the last extended colour",
     u"\x03"
     u"98x",
     {{u"x", S().Fg(98).style}}},
    {"background kept by a new foreground",
     u"\x03"
     u"4,5a\x03"
     u"8b",
     {{u"a", S().Fg(4).Bg(5).style}, {u"b", S().Fg(8).Bg(5).style}}},
    {"plain code ends both colours",
     u"\x03"
     u"4,5a\x03"
     u"b",
     {{u"a", S().Fg(4).Bg(5).style}, {u"b", kPlain}}},
    {"hex foreground",
     u"\x04"
     u"FF0000red",
     {{u"red", S().FgRgb(0x0000FF).style}}},
    {"hex both, either case",
     u"\x04"
     u"FF8000,00ff00x",
     {{u"x", S().FgRgb(0x0080FF).BgRgb(0x00FF00).style}}},
    {"hex too short is text",
     u"\x04"
     u"FF00x",
     {{u"FF00x", kPlain}}},
    {"hex code alone", u"\x04", {}},
    {"hex background cut short stays text",
     u"\x04"
     u"000000,12",
     {{u",12", S().FgRgb(0).style}}},
    {"the other toggles add up",
     u"\x1D"
     u"i\x1F"
     u"u\x1E"
     u"s\x16r\x11m",
     {{u"i", S().Italic().style},
      {u"u", S().Italic().Underline().style},
      {u"s", S().Italic().Underline().Strike().style},
      {u"r", S().Italic().Underline().Strike().Reverse().style},
      {u"m", S().Italic().Underline().Strike().Reverse().Mono().style}}},
    {"reset ends everything",
     u"\x02\x1D\x03"
     u"3,4bi\x0F"
     u"plain",
     {{u"bi", S().Bold().Italic().Fg(3).Bg(4).style}, {u"plain", kPlain}}},
    {"nested and unbalanced",
     u"\x02"
     u"a\x1D"
     u"b\x02"
     u"c",
     {{u"a", S().Bold().style}, {u"b", S().Bold().Italic().style}, {u"c", S().Italic().style}}},
    {"a style that changes back joins the span",
     u"a\x02\x02"
     u"b",
     {{u"ab", kPlain}}},
    {"lone surrogates are text", u"\xD800\x02x\xDC00", {{u"\xD800", kPlain}, {u"x\xDC00", S().Bold().style}}},
    {"other controls stay text", u"a\x07\x1B[31mb", {{u"a\x07\x1B[31mb", kPlain}}},
};

TEST(IrcFormat, LinesToTextAndSpans) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const FormattedText f = ParseIrcFormatting(c.line);
    std::u16string text;
    // The plain text is joined from the pieces, so a table row cannot contradict itself.
    for (const Piece& r : c.runs) text += r.text;
    EXPECT_EQ(f.text, text);
    EXPECT_EQ(Spans(f), Spans(c.runs));
    // Stripping must agree with parsing, or the same line would read differently in the two
    // places.
    EXPECT_EQ(StripIrcFormatting(c.line), text);
  }
}

TEST(IrcFormat, SpansCoverTheTextInOrder) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const FormattedText f = ParseIrcFormatting(c.line);
    // The end of the previous span. Each span has to start there, be non-empty and differ in style
    // from its neighbour, and the last must end with the text. "a", two bold codes and "b"
    // therefore give one span of length 2, and an empty text gives none.
    std::size_t at = 0;
    for (std::size_t i = 0; i < f.spans.size(); ++i) {
      EXPECT_EQ(f.spans[i].start, at);
      EXPECT_GT(f.spans[i].length, 0u);
      if (i > 0) {
        EXPECT_FALSE(f.spans[i].style == f.spans[i - 1].style);
      }
      at += f.spans[i].length;
    }
    EXPECT_EQ(at, f.text.size());
  }
}

TEST(IrcFormat, OnlyTheCodesCountAsFormatting) {
  // Starts at 0, since a NUL is a character like the others in a std::u16string and must not count
  // as a code.
  for (char16_t c = 0; c < 0x80; ++c) {
    const bool code = c == 0x02 || c == 0x03 || c == 0x04 || c == 0x0F || c == 0x11 || c == 0x16 ||
                      c == 0x1D || c == 0x1E || c == 0x1F;
    EXPECT_EQ(IsIrcFormattingCode(c), code) << int(c);
    // The character comes last, after "ab", so the search has to reach the end of the line.
    EXPECT_EQ(HasIrcFormatting(std::u16string(u"ab") + c), code) << int(c);
  }
}

TEST(IrcFormat, LinesOfThousandsOfCodes) {
  // 2,000 colour codes with a comma each, then text: one span.
  std::u16string colours;
  // No comma here is followed by a digit, so it never begins a background and stays text. The
  // style is 12 throughout, and the 2,000 commas and "end" merge into one span of 2,003
  // characters.
  for (int i = 0; i < 2000; ++i)
    colours +=
        u"\x03"
        u"12,";
  colours += u"end";
  FormattedText f = ParseIrcFormatting(colours);
  EXPECT_EQ(f.text, std::u16string(2000, u',') + u"end");
  ASSERT_EQ(f.spans.size(), 1u);
  EXPECT_EQ(f.spans[0].style, S().Fg(12).style);

  // A style change before every character: a span each, no more.
  std::u16string toggles;
  // Bold flips before every x, so neighbouring characters always differ in style and no two can
  // share a span.
  for (int i = 0; i < 100000; ++i) toggles += u"\x02x";
  f = ParseIrcFormatting(toggles);
  EXPECT_EQ(f.text, std::u16string(100000, u'x'));
  EXPECT_EQ(f.spans.size(), 100000u);

  // Codes only.
  EXPECT_TRUE(ParseIrcFormatting(std::u16string(100000, u'\x03')).text.empty());
}

TEST(IrcFormat, TheColourTables) {
  // The numbers 0 to 98 have an entry. 99 stands for the default colour and has none, so it must
  // not be used as an index.
  ASSERT_EQ(kIrcColours.size(), 99u);
  for (std::size_t i = 0; i < kIrcStandardColours.size(); ++i)
    EXPECT_EQ(kIrcColours[i], kIrcStandardColours[i]);
  // Spot checks across the table, with red in the lowest byte: number 7, 0x007FFC, is red FC,
  // green 7F and blue 00.
  struct Known {
    int number;
    COLORREF colour;
  };
  // 0x00BBGGRR.
  const Known known[] = {
      {0, 0xFFFFFF},  {1, 0x000000},  {2, 0x7F0000},  {3, 0x009300},  {4, 0x0000FF},
      {7, 0x007FFC},  {12, 0xFC0000}, {15, 0xD2D2D2}, {16, 0x000047}, {29, 0x003A74},
      {52, 0x0000FF}, {75, 0xBC59FF}, {88, 0x000000}, {98, 0xFFFFFF},
  };
  for (const Known& k : known)
    EXPECT_EQ(kIrcColours[static_cast<std::size_t>(k.number)], k.colour) << k.number;
  // The top byte of a plain RGB COLORREF is zero.
  for (COLORREF c : kIrcColours) EXPECT_EQ(c & 0xFF000000u, 0u);

  // The second argument is the fallback, returned when no colour is set. An index is looked up in
  // the table and a direct colour comes back as it is; both ignore the fallback.
  EXPECT_EQ(IrcColourRef(IrcColour{}, 0x123456), 0x123456u);
  EXPECT_EQ(IrcColourRef(IrcColour::Indexed(4), 0x123456), 0x0000FFu);
  EXPECT_EQ(IrcColourRef(IrcColour::Rgb(0x00ABCDEF), 0x123456), 0x00ABCDEFu);
}

}  // namespace
