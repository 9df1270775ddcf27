// Formatted lines in the view: colours, background, bold, reverse,
// underline and strike drawn without their codes; addresses underlined;
// wrapping, hit-testing and copying across spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/irc_format.h"
#include "scrollback/line_store.h"
#include "scrollback/view_font.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class FormatTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    App().colours[COL_TEXT_BK] = kWhite;
    dc_ = CreateCompatibleDC(nullptr);
    font_ = zmien_font(dc_, kScrollbackFontHeight);
    SelectObject(dc_, font_);
    GetTextMetrics(dc_, &tm_);
  }
  void TearDown() override {
    SelectObject(dc_, GetStockFont(SYSTEM_FONT));
    DeleteObject(font_);
    DeleteDC(dc_);
    ScrollbackTest::TearDown();
  }
  // Width of text in the view's plain face, or in its bold one.
  int Width(const std::u16string& s, bool bold = false) {
    HFONT boldFont = nullptr;
    HFONT old = nullptr;
    if (bold) {
      LOGFONT lf{};
      GetObject(font_, sizeof(lf), &lf);
      lf.lfWeight = FW_BOLD;
      boldFont = CreateFontIndirect(&lf);
      old = SelectObject(dc_, boldFont);
    }
    SIZE size;
    GetTextExtentPoint32(dc_, s.c_str(), static_cast<int>(s.size()), &size);
    if (bold) {
      SelectObject(dc_, old);
      DeleteObject(boldFont);
    }
    return size.cx;
  }
  // The character under (x, y) of the view's newest line, its top at `top`.
  static int CharAt(HWND v, int top, int x, int y, const LineText* line = nullptr) {
    ColorEditState& st = State(v);
    const RECT text = ColorEdit_TextRect(v, st, u"test");
    ScopedViewFont font(st.backDC, u"test");
    return LineCharAt(st.backDC, line ? *line : st.lines.Newest()->text, text.left, top, WrapWidth(text), x,
                      y);
  }
  // One line alone in a view; its row is the bottom one.
  HWND OneLine(const std::u16string& line, COLORREF colour = kBlack) {
    HWND v = View(240, 200);
    Add(v, line, colour);
    PumpMessages();
    top_ = State(v).Height() - kScrollbackFontHeight;
    return v;
  }
  static int Count(const Pixels& p, int left, int top, int right, int bottom, COLORREF c) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += p.at(x, y) == c;
    return n;
  }
  static int NotColour(const Pixels& p, int left, int top, int right, int bottom, COLORREF c) {
    return (right - left) * (bottom - top) - Count(p, left, top, right, bottom, c);
  }
  int Bottom() const { return top_ + kScrollbackFontHeight; }
  int UnderlineY() const { return top_ + tm_.tmAscent + 1; }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  TEXTMETRIC tm_{};
  int top_ = 0;
};

TEST_F(FormatTest, TheCodesAreNotStoredOrDrawn) {
  HWND v = OneLine(
      u"\x03"
      u"04red\x03 \x02"
      u"bold\x02 \x1Fu\x1F\x0F.");
  const LineNode& line = *State(v).lines.Newest();
  EXPECT_EQ(line.text.str(), u"red bold u.");
  EXPECT_TRUE(line.text.Styled());
  // The same line without codes takes the same width for all but the bold word.
  const Pixels p = Back(v);
  EXPECT_EQ(NotColour(p, kTextInset + Width(u"red bold u.") + 4, top_, 200, Bottom(), kWhite), 0);
}

// Each span in its colour, the rest in the line's; a colour number beyond
// the 16 standard ones comes from the 99-colour table.
TEST_F(FormatTest, ForegroundColoursOfTheSpans) {
  struct Case {
    std::u16string line;
    std::u16string before, coloured;
    COLORREF colour;
  };
  const Case cases[] = {
      {u"ab \x03"
       u"04RED\x03 cd",
       u"ab ", u"RED", kIrcColours[4]},
      {u"ab \x03"
       u"12BLUE cd",
       u"ab ", u"BLUE", kIrcColours[12]},
      {u"ab \x03"
       u"52HUE",
       u"ab ", u"HUE", kIrcColours[52]},
      {u"ab \x04"
       u"00FF00HEX",
       u"ab ", u"HEX", RGB(0, 255, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
    HWND v = OneLine(c.line, kGreen);
    const Pixels p = Back(v);
    const int x0 = kTextInset + Width(c.before);
    const int x1 = kTextInset + Width(c.before + c.coloured);
    EXPECT_GT(Count(p, x0, top_, x1, Bottom(), c.colour), 3);
    EXPECT_EQ(Count(p, 0, top_, x0, Bottom(), c.colour), 0);  // the words before are the line's colour
    EXPECT_GT(Count(p, 0, top_, x0, Bottom(), kGreen), 3);
    DestroyWindow(v);
  }
}

TEST_F(FormatTest, BackgroundFillsTheCellsOfItsSpan) {
  HWND v = OneLine(
      u"ab \x03"
      u"00,02 on blue \x03 cd");
  const Pixels p = Back(v);
  const int x0 = kTextInset + Width(u"ab ");
  const int x1 = kTextInset + Width(u"ab  on blue ");
  const COLORREF blue = kIrcColours[2];
  // The cell's top row and the blanks are all background; the text on it is white.
  EXPECT_EQ(Count(p, x0, top_, x1, top_ + 1, blue), x1 - x0);
  EXPECT_GT(Count(p, x0, top_, x1, Bottom(), kWhite), 3);
  EXPECT_EQ(Count(p, 0, top_, x0 - 1, Bottom(), blue), 0);
  EXPECT_EQ(Count(p, x1 + 1, top_, 200, Bottom(), blue), 0);
}

// Reverse swaps the line's colour and the view's background.
TEST_F(FormatTest, ReverseSwapsForegroundAndBackground) {
  HWND v = OneLine(
      u"ab \x16"
      u"rev\x16 cd",
      kRed);
  const Pixels p = Back(v);
  const int x0 = kTextInset + Width(u"ab ");
  const int x1 = kTextInset + Width(u"ab rev");
  EXPECT_EQ(Count(p, x0, top_, x1, top_ + 1, kRed), x1 - x0);
  EXPECT_GT(Count(p, x0, top_, x1, Bottom(), kWhite), 3);  // the letters in the background colour
  EXPECT_EQ(Count(p, x1 + 1, top_, x1 + 3, Bottom(), kRed), 0);
}

// Bold is the bold face: more ink, and wider, and what follows it starts
// where the bold word ends.
TEST_F(FormatTest, BoldIsDrawnInTheBoldFace) {
  HWND plain = OneLine(u"bold text x", kBlack);
  const Pixels p1 = Back(plain);
  DestroyWindow(plain);
  HWND bold = OneLine(
      u"\x02"
      u"bold text\x02 x",
      kBlack);
  const Pixels p2 = Back(bold);
  const int plainEnd = kTextInset + Width(u"bold text");
  EXPECT_GT(NotColour(p2, 0, top_, 240 - 20, Bottom(), kWhite),
            NotColour(p1, 0, top_, 240 - 20, Bottom(), kWhite) + 5);
  const int boldEnd = kTextInset + Width(u"bold text", true);
  ASSERT_GT(boldEnd, plainEnd);
  // The x after the blank: in the bold line it starts past the plain one's place.
  const int xStart = boldEnd + Width(u" ");
  EXPECT_EQ(NotColour(p2, boldEnd + 1, top_, xStart, Bottom(), kWhite), 0);
  EXPECT_GT(NotColour(p2, xStart, top_, xStart + Width(u"x"), Bottom(), kWhite), 0);
  // Hit-testing uses the same widths: the point just past the bold word hits the blank.
  EXPECT_EQ(CharAt(bold, top_, boldEnd, top_ + 5), 9);
  EXPECT_EQ(CharAt(bold, top_, boldEnd - 1, top_ + 5), 8);
}

// Monospace is the fixed-pitch face: its narrow letters are as wide as
// any, so where the plain face has long passed them they still go on.
TEST_F(FormatTest, MonospaceIsTheFixedPitchFace) {
  HWND v = OneLine(u"\x11iiiiii\x11 x", kBlack);
  EXPECT_LT(CharAt(v, top_, kTextInset + Width(u"iiiiii "), top_ + 5), 6);
}

TEST_F(FormatTest, ItalicIsDrawnSlanted) {
  HWND plain = OneLine(u"llll", kBlack);
  const Pixels p1 = Back(plain);
  DestroyWindow(plain);
  HWND italic = OneLine(u"\x1Dllll", kBlack);
  EXPECT_NE(Back(italic), p1);
}

TEST_F(FormatTest, UnderlineAndStrikeAreOnePixelLines) {
  struct Case {
    std::u16string code;
    int y;  // from the row's top
  };
  const Case cases[] = {{u"\x1F", tm_.tmAscent + 1}, {u"\x1E", tm_.tmAscent - tm_.tmAscent / 3}};
  for (const Case& c : cases) {
    HWND v = OneLine(u"ab " + c.code + u"marked" + c.code + u" cd", kBlue);
    const Pixels p = Back(v);
    const int x0 = kTextInset + Width(u"ab ");
    const int x1 = kTextInset + Width(u"ab marked");
    EXPECT_EQ(Count(p, x0, top_ + c.y, x1, top_ + c.y + 1, kBlue), x1 - x0);
    EXPECT_EQ(Count(p, x1 + 1, top_ + c.y, 200, top_ + c.y + 1, kBlue), 0);
    DestroyWindow(v);
  }
}

TEST_F(FormatTest, AnAddressIsUnderlinedInItsSpansColour) {
  HWND v = OneLine(
      u"see http://x.org/a and \x03"
      u"04www.y.org",
      kGreen);
  const Pixels p = Back(v);
  const int a0 = kTextInset + Width(u"see ");
  const int a1 = kTextInset + Width(u"see http://x.org/a");
  const int b0 = kTextInset + Width(u"see http://x.org/a and ");
  const int b1 = kTextInset + Width(u"see http://x.org/a and www.y.org");
  EXPECT_EQ(Count(p, a0, UnderlineY(), a1, UnderlineY() + 1, kGreen), a1 - a0);
  EXPECT_EQ(Count(p, b0, UnderlineY(), b1, UnderlineY() + 1, kIrcColours[4]), b1 - b0);
  // Not under the words between.
  EXPECT_EQ(Count(p, kTextInset, UnderlineY(), a0 - 1, UnderlineY() + 1, kGreen), 0);
  EXPECT_LT(Count(p, a1 + 1, UnderlineY(), b0 - 1, UnderlineY() + 1, kGreen), (b0 - a1) / 2);
}

// Codes that leave nothing styled make a plain line, drawn as one.
TEST_F(FormatTest, CodesThatCancelLeaveAPlainLine) {
  HWND plain = OneLine(u"hello there", kRed);
  const Pixels p1 = Back(plain);
  DestroyWindow(plain);
  HWND coded = OneLine(u"\x02\x02hello \x03\x0Fthere", kRed);
  EXPECT_FALSE(State(coded).lines.Newest()->text.Styled());
  EXPECT_EQ(Back(coded), p1);
}

// Colours alone change no width: a coloured line wraps where the plain one
// does, its rows as tall, and each row's words where they would be.
TEST_F(FormatTest, ColoursWrapAsThePlainLine) {
  std::u16string plain, coloured;
  for (int i = 0; i < 12; ++i) {
    const std::u16string word = u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u" ";
    plain += word;
    coloured += u"\x03" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)) + word;
  }
  HWND a = View(120, 200);
  Add(a, plain, kBlack);
  HWND b = View(120, 200);
  Add(b, coloured, kBlack);
  PumpMessages();
  ASSERT_GT(State(a).total, kScrollbackFontHeight);
  EXPECT_EQ(State(b).total, State(a).total);
  ColorEditState& st = State(b);
  const LineText& same = State(a).lines.Newest()->text;
  const int t = st.Height() - st.total;
  for (int y = t + 2; y < st.Height(); y += kScrollbackFontHeight)
    for (int x : {kTextInset, 20, 57, 90}) {
      SCOPED_TRACE(x);
      EXPECT_EQ(CharAt(b, t, x, y), CharAt(b, t, x, y, &same));
    }
}

// A bold line wraps at its own widths: the view's height and the drawing agree.
TEST_F(FormatTest, BoldWrapsAtItsOwnWidth) {
  HWND a = View(120, 200);
  const int wrap = WrapWidth(ColorEdit_TextRect(a, State(a), u"test"));
  // One word as wide as the row in the plain face, wider in the bold one.
  std::u16string word = u"boldtext";
  while (Width(word, true) <= wrap) word += word[word.size() % 8];
  ASSERT_LE(Width(word), wrap);
  Add(a, word, kBlack);
  HWND b = View(120, 200);
  Add(b, u"\x02" + word, kBlack);
  PumpMessages();
  EXPECT_EQ(State(a).total, kScrollbackFontHeight);
  EXPECT_EQ(State(b).total, 2 * kScrollbackFontHeight);
  // The rows drawn fill the height measured: ink on both rows, none above.
  ColorEditState& st = State(b);
  const Pixels p = Back(b);
  const int t = st.Height() - st.total;
  EXPECT_GT(NotColour(p, 0, t, 100, t + kScrollbackFontHeight, kWhite), 0);
  EXPECT_GT(NotColour(p, 0, t + kScrollbackFontHeight, 100, st.Height(), kWhite), 0);
  EXPECT_EQ(NotColour(p, 0, 0, 100, t, kWhite), 0);
  // The second row starts with the characters the first could not hold.
  std::size_t fit = 0;
  while (Width(word.substr(0, fit + 1), true) <= wrap) ++fit;
  EXPECT_EQ(CharAt(b, t, kTextInset, t + kScrollbackFontHeight + 5), static_cast<int>(fit));
}

TEST_F(FormatTest, ACopiedSelectionAcrossSpansIsPlainText) {
  HWND v = OneLine(
      u"\x03"
      u"04,01red\x0F plain \x02"
      u"bold\x02 \x1Fhttp://x.org\x1F end");
  const int y = top_ + 6;
  SetClipboard(u"before");
  Drag(v, {0, y}, {239 - 20, y});
  EXPECT_EQ(Clipboard(), u"red plain bold http://x.org end");
}

// A selection over a background span shows the highlight, as on plain text.
TEST_F(FormatTest, TheSelectionHighlightCoversSpans) {
  HWND v = OneLine(
      u"\x03"
      u"00,02blue back\x0F tail");
  const int y = top_ + 6;
  Stylus(v, InputEvent::Kind::StylusDown, 0, y);
  Stylus(v, InputEvent::Kind::StylusMove, kTextInset + Width(u"blue back tail"), y);
  PumpMessages();
  const Pixels p = Back(v);
  const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_GT(Count(p, kTextInset, top_, kTextInset + Width(u"blue back"), top_ + 1, hl), 0);
  EXPECT_EQ(Count(p, kTextInset, top_, kTextInset + Width(u"blue back"), top_ + 1, kIrcColours[2]), 0);
  Stylus(v, InputEvent::Kind::StylusUp, kTextInset + Width(u"blue back tail"), y);
  PumpMessages();
  EXPECT_EQ(Clipboard(), u"blue back tail");
}

// Lines a server could send to hurt: each is kept as its plain text, laid
// out, painted and hit-tested without fault.
TEST_F(FormatTest, HostileLinesAreKeptAsTheirPlainText) {
  const std::u16string lines[] = {
      u"\x02x" + std::u16string(10000, u'\u0301') + u"\x02 http://x.org/",
      u"\x03"
      u"12,",
      u"\x04"
      u"FF00",
      u"ends \x02\x1D\x1F\x1E\x16\x11\x0F\x03",
      u"\x03"
      u"04\u0645\u0631\u062D\u0628\u0627 https://x.org/\u0627 \x02\u0661\u0662\x02",
      u"\x03"
      u"04\U0001F468\u200D\U0001F469\u200D\U0001F467 \U0001F1F5\U0001F1F1 \U0001F44B\U0001F3FD",
      u"\x1F\xD800 lone \xDC00 surrogates\x1F",
      u"http://" + std::u16string(9000, u'a'),
  };
  HWND v = View(120, 200);
  for (const std::u16string& line : lines) Add(v, line, kBlack);
  PumpMessages();
  ColorEditState& st = State(v);
  ASSERT_EQ(st.lines.Held(), std::size(lines));
  std::size_t i = 0;
  for (const LineNode* n = st.lines.head; n != st.lines.tail; n = n->next, ++i)
    EXPECT_EQ(n->text.str(), StripIrcFormatting(lines[i])) << i;
  EXPECT_GT(st.total, 0);
  Back(v);
  SetClipboard(u"before");
  Drag(v, {0, 5}, {100, st.Height() - 5});
  EXPECT_NE(Clipboard(), u"before");
}

}  // namespace
}  // namespace sbtest
