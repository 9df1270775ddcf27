// DrawText: alignment, line breaks, word wrap, prefixes, ellipsis, clipping.
#include "text_fixture.h"

namespace texttest {
namespace {

class TextFormat : public TextCanvas {
 protected:
  void SetUp() override {
    TextCanvas::SetUp();
    UseFont(13);
  }

  // The rectangle is a copy because DrawText takes it writable; the result is the height of the
  // text.
  int Draw(const std::u16string& text, RECT r, UINT format) {
    return DrawText(dc_, text.c_str(), static_cast<int>(text.size()), &r, format);
  }

  // Passes -1, so the length comes from the terminator, and returns the rectangle as DT_CALCRECT
  // changed it.
  RECT Calc(const std::u16string& text, RECT r, UINT format) {
    EXPECT_GE(DrawText(dc_, text.c_str(), -1, &r, format | DT_CALCRECT), 0);
    return r;
  }

  // What ExtTextOut draws at a point, for comparison.
  std::vector<std::uint32_t> Expected(std::initializer_list<std::pair<POINT, std::u16string>> runs) {
    // Clears before and after, so the caller goes on with blank paper. Whatever was drawn earlier
    // is lost; take its Snapshot first.
    Clear(kPaper);
    for (const auto& [at, text] : runs) Out(at.x, at.y, text);
    auto pixels = Snapshot();
    Clear(kPaper);
    return pixels;
  }
};

TEST_F(TextFormat, CentreAndVerticalCentrePlaceTheCellInTheMiddle) {
  const std::u16string caption = u"Connect";
  const RECT button{10, 20, 110, 60};
  const int w = Width(caption), h = Metrics().tmHeight;
  struct Case {
    UINT format;
    POINT at;
  };
  // The button is 100 by 40, so a caption 40 wide would start at 10 + 30 = 40. The second case
  // expects vertical centring without DT_SINGLELINE too.
  const Case cases[] = {
      {DT_SINGLELINE | DT_CENTER | DT_VCENTER, {10 + (100 - w) / 2, 20 + (40 - h) / 2}},
      {DT_CENTER | DT_VCENTER, {10 + (100 - w) / 2, 20 + (40 - h) / 2}},
      {DT_SINGLELINE | DT_LEFT | DT_TOP, {10, 20}},
      // Without the clip: the last glyph's ink may overhang its cell.
      {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM | DT_NOCLIP, {110 - w, 60 - h}},
  };
  for (const auto& c : cases) {
    const auto expected = Expected({{c.at, caption}});
    Draw(caption, button, c.format);
    EXPECT_EQ(Snapshot(), expected) << "format " << c.format;
    Clear(kPaper);
  }
}

TEST_F(TextFormat, CalcRectMeasuresWithoutDrawing) {
  const int h = Metrics().tmHeight;
  RECT r = Calc(u"Status", {5, 7, 200, 300}, DT_SINGLELINE);
  // The top left corner stays; the right and bottom edges move in to fit the text.
  EXPECT_EQ(r, (RECT{5, 7, 5 + Width(u"Status"), 7 + h}));
  // The widest line sets the width, and the height grows past the 10 given. "\r\n" counts as one
  // break, so there are three lines and not four.
  r = Calc(u"ab\nlonger line\r\nc", {0, 0, 200, 10}, DT_LEFT);
  EXPECT_EQ(r, (RECT{0, 0, Width(u"longer line"), 3 * h}));
  EXPECT_TRUE(Ink().empty) << "DT_CALCRECT drew";
}

TEST_F(TextFormat, LineBreaksStartNewLinesUnlessSingleLine) {
  const int h = Metrics().tmHeight;
  const auto expected = Expected({{{2, 3}, u"first"}, {{2, 3 + h}, u"second"}});
  // The result is the height of both lines.
  EXPECT_EQ(Draw(u"first\nsecond", {2, 3, 200, 70}, DT_LEFT | DT_NOPREFIX), 2 * h);
  EXPECT_EQ(Snapshot(), expected);
  // With DT_SINGLELINE the break adds no height.
  EXPECT_EQ(Calc(u"first\nsecond", {0, 0, 200, 70}, DT_SINGLELINE).bottom, h);
}

TEST_F(TextFormat, WordBreakWrapsAtBlanksAndCutsLongWords) {
  const int h = Metrics().tmHeight;
  // Wide enough for half of the second word, which must still move down whole.
  const int width = Width(u"aaaa bb");  // "aaaa bbbb" does not fit
  auto expected = Expected({{{0, 0}, u"aaaa"}, {{0, h}, u"bbbb"}});
  EXPECT_EQ(Draw(u"aaaa bbbb", {0, 0, width, 70}, DT_WORDBREAK), 2 * h);
  EXPECT_EQ(Snapshot(), expected);
  Clear(kPaper);
  // A word wider than the rectangle is cut where it stops fitting.
  const int three = Width(u"mmm");
  // Three fit per row, so seven letters split into 3, 3 and 1.
  expected = Expected({{{0, 0}, u"mmm"}, {{0, h}, u"mmm"}, {{0, 2 * h}, u"m"}});
  EXPECT_EQ(Draw(u"mmmmmmm", {0, 0, three, 70}, DT_WORDBREAK), 3 * h);
  EXPECT_EQ(Snapshot(), expected);
  // A rectangle narrower than any character still advances one per row.
  EXPECT_EQ(Calc(u"abc", {0, 0, 0, 70}, DT_WORDBREAK).bottom, 3 * h);
}

TEST_F(TextFormat, PrefixMarksUnderlineAndDoubleAmpersandIsKept) {
  // The mark takes no width of its own, unless DT_NOPREFIX makes it an ordinary character.
  EXPECT_EQ(Calc(u"&File", {0, 0, 200, 20}, DT_SINGLELINE).right, Width(u"File"));
  EXPECT_EQ(Calc(u"&File", {0, 0, 200, 20}, DT_SINGLELINE | DT_NOPREFIX).right, Width(u"&File"));
  // A doubled mark stands for one visible "&".
  EXPECT_EQ(Calc(u"A&&B", {0, 0, 200, 20}, DT_SINGLELINE).right, Width(u"A&B"));
  Draw(u"&File", {0, 0, 200, 20}, DT_SINGLELINE);
  // Taken before Expected, which clears the canvas; that is also why the text is drawn again
  // below.
  const auto marked = Snapshot();
  const auto plain = Expected({{{0, 0}, u"File"}});
  EXPECT_NE(marked, plain) << "no underline drawn";
  // The underline lies below the baseline under the F only.
  const int uy = Metrics().tmAscent + 1;
  const auto& s = Pixels();
  Clear(kPaper);
  Draw(u"&File", {0, 0, 200, 20}, DT_SINGLELINE);
  // x = 1 is under the "F". One pixel past its width the same row must be paper, so the line does
  // not run on under "ile".
  EXPECT_EQ(s.at(1, uy), PixelFromColorref(kInk));
  EXPECT_EQ(s.at(Width(u"F") + 1, uy), PixelFromColorref(kPaper));
}

TEST_F(TextFormat, EndEllipsisShortensAnOverlongLine) {
  const std::u16string longText = u"#a-channel-with-a-very-long-name";
  const RECT narrow{0, 0, 80, 20};
  const RECT r = Calc(longText, narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(r.right, 80);
  // Wider than the dots alone, so part of the name is kept.
  EXPECT_GT(r.right, Width(u"..."));
  // DT_NOCLIP makes the ink check meaningful: the text must be short in itself, not cut off at the
  // edge.
  Draw(longText, narrow, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
  EXPECT_LE(Ink().right, 81);
}

TEST_F(TextFormat, ClipsToTheRectangleUnlessNoClip) {
  const RECT small{10, 10, 30, 30};
  Draw(u"Wide caption text", small, DT_SINGLELINE);
  auto ink = Ink();
  ASSERT_FALSE(ink.empty);
  EXPECT_LE(ink.right, 30);
  Clear(kPaper);
  // The same text without clipping passes 30, which proves that the rectangle caused the limit
  // above.
  Draw(u"Wide caption text", small, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().right, 30);
}

}  // namespace
}  // namespace texttest
