// ExtTextOut: glyphs where the extents say, background modes and clipping.
#include <numeric>
#include <vector>

#include "text_fixture.h"

namespace texttest {
namespace {

class TextDraw : public TextCanvas {
 protected:
  void SetUp() override {
    TextCanvas::SetUp();
    UseFont(13);
  }

  // Entry i is the width of the first i + 1 characters, so character i starts at entry i - 1 and
  // the first one at 0. The limit of 1000 must exceed the text's width, since entries past the fit
  // count need not be filled.
  std::vector<int> Extents(const std::u16string& text) {
    std::vector<int> dx(text.size());
    int fit = 0;
    EXPECT_TRUE(GetTextExtentExPoint(dc_, text.c_str(), static_cast<int>(text.size()), 1000, &fit, dx.data(),
                                     nullptr));
    return dx;
  }
};

const std::u16string kWord = u"Hello, World";

TEST_F(TextDraw, EachGlyphSitsAtTheCumulativeExtentBeforeIt) {
  const auto dx = Extents(kWord);
  const int x0 = 7, y0 = 5;
  Out(x0, y0, kWord);
  const auto whole = Snapshot();
  // The same text drawn one character at a time at the measured positions.
  Clear(kPaper);
  // The first character goes to x0 and each later one to x0 plus the extent before it. Any
  // rounding that differs between drawing and measuring shows up as a shifted glyph.
  for (size_t i = 0; i < kWord.size(); ++i) Out(x0 + (i ? dx[i - 1] : 0), y0, kWord.substr(i, 1));
  EXPECT_EQ(Snapshot(), whole) << "drawing disagrees with measuring";
}

TEST_F(TextDraw, InkStartsAtOrAfterEachCharacterAndStaysWithinTheWidth) {
  const auto dx = Extents(kWord);
  const int x0 = 10, y0 = 4;
  for (size_t i = 0; i < kWord.size(); ++i) {
    // A blank leaves no ink, so there would be no edges to compare.
    if (kWord[i] == u' ') continue;
    Clear(kPaper);
    // Drawn twice: the prefix gives the right edge of the ink so far, the single character its own
    // left edge.
    Out(x0, y0, kWord.substr(0, i + 1));
    const auto prefixInk = Ink();
    Clear(kPaper);
    Out(x0 + (i ? dx[i - 1] : 0), y0, kWord.substr(i, 1));
    const auto glyph = Ink();
    ASSERT_FALSE(glyph.empty) << "no ink for character " << i;
    EXPECT_GE(glyph.left, x0 + (i ? dx[i - 1] : 0)) << "character " << i;
    // One pixel of overhang past the measured end is allowed.
    EXPECT_LE(prefixInk.right, x0 + dx[i] + 1) << "prefix through " << i;
  }
  Clear(kPaper);
  Out(x0, y0, kWord);
  const auto ink = Ink();
  EXPECT_GE(ink.left, x0);
  EXPECT_LE(ink.right, x0 + Width(kWord) + 1);
  EXPECT_GE(ink.top, y0);
  EXPECT_LE(ink.bottom, y0 + Metrics().tmHeight);
}

TEST_F(TextDraw, TransparentLeavesTheBackgroundOpaqueFillsTheCell) {
  const COLORREF paper = RGB(0, 160, 0);
  const COLORREF back = RGB(200, 0, 200);
  Clear(paper);
  SetBkColor(dc_, back);
  SetTextColor(dc_, RGB(0, 0, 255));
  SetBkMode(dc_, TRANSPARENT);
  Out(20, 10, kWord);
  // Read again after the second drawing below, so it has to refer to the live bitmap and not to a
  // copy.
  const auto& s = Pixels();
  int paperLeft = 0, textColour = 0, backColour = 0;
  for (auto p : s.pixels) {
    // Blended pixels at the glyph edges match none of the colours and are not counted.
    paperLeft += p == PixelFromColorref(paper);
    textColour += p == PixelFromColorref(RGB(0, 0, 255));
    backColour += p == PixelFromColorref(back);
  }
  EXPECT_GT(textColour, 0) << "full-coverage pixels are exactly the text colour";
  EXPECT_EQ(backColour, 0) << "transparent mode painted a background";

  Clear(paper);
  SetBkMode(dc_, OPAQUE);
  Out(20, 10, kWord);
  // The cell is the measured width by the font height, not the extent of the ink.
  const RECT cell{20, 10, 20 + Width(kWord), 10 + Metrics().tmHeight};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      const bool inside = x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
      // Inside, text, background and blends of both may occur, so the check is only that no paper
      // is left; outside, each pixel must be untouched.
      if (inside)
        ASSERT_NE(s.at(x, y), PixelFromColorref(paper)) << "cell not filled at " << x << "," << y;
      else
        ASSERT_EQ(s.at(x, y), PixelFromColorref(paper)) << "outside the cell at " << x << "," << y;
    }
}

TEST_F(TextDraw, ClippedRectangleAndContextClipBoundTheInk) {
  // Lies inside the area of the text, so it cuts on all four sides.
  const RECT clip{30, 8, 60, 14};
  ASSERT_TRUE(
      ExtTextOut(dc_, 20, 5, ETO_CLIPPED, &clip, kWord.c_str(), static_cast<UINT>(kWord.size()), nullptr));
  auto ink = Ink();
  // Without ink the edge checks below would say nothing.
  ASSERT_FALSE(ink.empty);
  EXPECT_GE(ink.left, clip.left);
  EXPECT_LE(ink.right, clip.right);
  EXPECT_GE(ink.top, clip.top);
  EXPECT_LE(ink.bottom, clip.bottom);

  Clear(kPaper);
  // The limit now comes from the context alone; Out passes no clip rectangle.
  IntersectClipRect(dc_, 0, 0, 40, 80);
  Out(20, 5, kWord);
  ink = Ink();
  ASSERT_FALSE(ink.empty);
  EXPECT_LE(ink.right, 40);
}

TEST_F(TextDraw, OpaqueRectangleIsFilledEvenWithoutText) {
  SetBkColor(dc_, RGB(255, 0, 0));
  const RECT r{5, 6, 25, 16};
  ASSERT_TRUE(ExtTextOut(dc_, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  const auto ink = Ink();
  // Ink gives exclusive right and bottom edges: the filled columns are 5 to 24 and the result says
  // 25.
  EXPECT_EQ((std::vector<int>{ink.left, ink.top, ink.right, ink.bottom}), (std::vector<int>{5, 6, 25, 16}));
  EXPECT_EQ(Pixels().at(10, 10), PixelFromColorref(RGB(255, 0, 0)));
}

TEST_F(TextDraw, SpacingArrayPlacesEveryCharacter) {
  const std::u16string text = u"abc";
  // Each entry is the advance to the next character: "b" starts at 4 + 20 = 24 and "c" at 24 + 30
  // = 54. The last entry has no character after it to move.
  const int spacing[] = {20, 30, 5};
  Out(4, 4, text, spacing);
  const auto spaced = Snapshot();
  Clear(kPaper);
  Out(4, 4, u"a");
  Out(24, 4, u"b");
  Out(54, 4, u"c");
  EXPECT_EQ(Snapshot(), spaced);
}

TEST_F(TextDraw, ViewportOriginMovesTheText) {
  Out(15, 9, kWord);
  const auto direct = Snapshot();
  Clear(kPaper);
  // Origin 10, 4 plus position 5, 5 gives 15, 9, the place of the direct drawing.
  SetViewportOrgEx(dc_, 10, 4, nullptr);
  Out(5, 5, kWord);
  EXPECT_EQ(Snapshot(), direct);
}

TEST_F(TextDraw, TextOffTheBitmapIsClippedSafely) {
  // The first text is cut at the left and top and the second at the right and bottom, while the
  // third lies wholly outside. What is left of the first two is the ink found below.
  Out(-30, -5, kWord);
  Out(kWidth - 10, kHeight - 6, kWord);
  Out(100000, 100000, kWord);
  const auto ink = Ink();
  ASSERT_FALSE(ink.empty);
  EXPECT_GE(ink.left, 0);
}

}  // namespace
}  // namespace texttest
