// DrawText2: where lines break, what a point hits, where a run is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi.h"
#include "scrollback/line_store.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

constexpr int kRow = 13;

// A white memory context with the view's 13-pixel font.
class WrapTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateCompatibleBitmap(dc_, kW, kH);
    SelectObject(dc_, bmp_);
    font_ = zmien_font(dc_, kScrollbackFontHeight);
    ASSERT_NE(font_, nullptr);
    SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, 0);
    Clear();
  }
  void TearDown() override {
    SelectObject(dc_, GetStockFont(SYSTEM_FONT));
    DeleteObject(font_);
    DeleteDC(dc_);
    DeleteObject(bmp_);
    ScrollbackTest::TearDown();
  }
  void Clear() {
    RECT all{0, 0, kW, kH};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc_, &all, white);
    DeleteObject(white);
  }
  int Extent(const std::u16string& s, int n) {
    SIZE size;
    EXPECT_TRUE(GetTextExtentPoint32(dc_, s.c_str(), n, &size));
    return size.cx;
  }
  int Height(const std::u16string& s, int width) {
    return DrawText2(dc_, s.c_str(), static_cast<int>(s.size()), 0, 0, width, 0, nullptr, 0);
  }
  int Hit(const std::u16string& s, int width, int x, int y) {
    int pair[2] = {x, y};
    return DrawText2(dc_, s.c_str(), static_cast<int>(s.size()), 0, 0, width, 0, pair, DT2_HITTEST);
  }
  // Where each row ends, read back by hitting far right in every row.
  std::vector<int> RowEnds(const std::u16string& s, int width) {
    std::vector<int> ends;
    const int rows = Height(s, width) / kRow;
    for (int r = 0; r < rows; ++r) ends.push_back(Hit(s, width, 100000, r * kRow + 6));
    return ends;
  }

  static constexpr int kW = 240;
  static constexpr int kH = 80;
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HFONT font_ = nullptr;
};

struct WrapCase {
  const char* what;
  std::u16string text;
  int fitting;  // characters of the text that fit the width; -1: the whole text and more
  std::vector<int> rowEnds;
};

TEST_F(WrapTest, BreakRules) {
  const std::vector<WrapCase> cases = {
      {"short line, one row", u"hello", -1, {5}},
      {"exactly the width, one row", u"abcdefg", 7, {7}},
      {"break after the blank", u"abcd efgh", 7, {5, 9}},
      {"blank first beyond the width stays up", u"abcdefg hij", 7, {8, 11}},
      {"long word cut at the fit", u"aaaaaaaaaaaa", 5, {5, 10, 12}},
      {"blank before half the fit: cut the word", u"abc defghij", 8, {8, 11}},
      {"blank at exactly half the fit", u"abcd efgh", 8, {5, 9}},
      {"only U+0020 breaks", u"ab\tc-defgh", 7, {7, 10}},
  };
  for (const WrapCase& c : cases) {
    const int width = c.fitting < 0 ? kW : Extent(c.text, c.fitting);
    if (c.fitting >= 0 && c.fitting < static_cast<int>(c.text.size())) {
      ASSERT_LT(width, Extent(c.text, c.fitting + 1)) << c.what;
    }
    EXPECT_EQ(RowEnds(c.text, width), c.rowEnds) << c.what;
    EXPECT_EQ(Height(c.text, width), kRow * static_cast<int>(c.rowEnds.size())) << c.what;
  }
}

TEST_F(WrapTest, AnEmptyLineHasNoRows) {
  EXPECT_EQ(Height(u"", kW), 0);
}

TEST_F(WrapTest, TooNarrowForOneCharacterStillTakesOnePerRow) {
  for (int width : {0, 1}) {
    EXPECT_EQ(RowEnds(u"abc", width), (std::vector<int>{1, 2, 3})) << width;
    // A surrogate pair stays whole in its row.
    EXPECT_EQ(RowEnds(u"a\U0001F600b", width), (std::vector<int>{1, 3, 4})) << width;
    EXPECT_EQ(RowEnds(u"a b", width), (std::vector<int>{1, 2, 3})) << width;
  }
}

TEST_F(WrapTest, HitTesting) {
  const std::u16string text = u"abcd efgh";
  const int width = Extent(text, 7);  // rows "abcd " and "efgh"
  struct Case {
    int x, y, expected;
  };
  const std::vector<Case> cases = {
      {Extent(text, 2), 6, 2},      // inside the first row
      {Extent(text, 2) + 1, 1, 2},  // just below the row's top line
      {Extent(text, 2), 0, 0},      // on the first row's top pixel line
      {Extent(text, 2), kRow, 0},   // on the second row's top pixel line
      {0, kRow + 5, 5},             // start of the second row
      {100000, kRow + 5, 9},        // beyond the end of the second row
      {Extent(u"efgh", 3), kRow + 12, 8},
      {10, 2 * kRow + 3, 0},  // below every row
  };
  for (const Case& c : cases) EXPECT_EQ(Hit(text, width, c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Rows drawn from x = left are hit-tested from there too: a point hits the
// character drawn under it, and a point left of the row hits its start.
TEST_F(WrapTest, HitTestingMeasuresFromTheRowsLeft) {
  const std::u16string text = u"abcd efgh";
  const int width = Extent(text, 7);  // rows "abcd " and "efgh"
  constexpr int kLeft = 4;
  struct Case {
    int x, y, expected;
  };
  const std::vector<Case> cases = {
      {kLeft + Extent(text, 2), 6, 2},
      {kLeft + Extent(text, 2) - 1, 6, 1},  // one pixel short of the boundary
      {kLeft, 6, 0},
      {0, 6, 0},              // left of the row
      {0, kRow + 5, 5},       // left of the second row: its start
      {kLeft + width, 6, 5},  // the first row's end
      {kLeft + Extent(u"efgh", 3), kRow + 5, 8},
  };
  for (const Case& c : cases) {
    int pair[2] = {c.x, c.y};
    EXPECT_EQ(
        DrawText2(dc_, text.c_str(), static_cast<int>(text.size()), kLeft, 0, width, 0, pair, DT2_HITTEST),
        c.expected)
        << c.x << "," << c.y;
  }
}

TEST_F(WrapTest, RunStartsAtItsCharacterAndStopsAtItsEnd) {
  const std::u16string text = u"abcd efgh ijkl mnop";
  const int width = Extent(text, 12);  // rows "abcd efgh " and "ijkl mnop"
  ASSERT_EQ(RowEnds(text, width), (std::vector<int>{10, 19}));
  struct Case {
    int start, count;
    std::vector<std::pair<int, int>> pieces;  // (first, count) per row touched
  };
  const std::vector<Case> cases = {
      {2, 3, {{2, 3}}},             // inside the first row
      {7, 6, {{7, 3}, {10, 3}}},    // across the break
      {12, 2, {{12, 2}}},           // middle of the second row, ends inside it
      {0, 19, {{0, 10}, {10, 9}}},  // everything
  };
  for (const Case& c : cases) {
    Clear();
    int pair[2] = {c.start, 0};
    DrawText2(dc_, text.c_str(), c.count, 0, 0, width, 0, pair, DT2_DRAW | DT2_RUN);
    const Pixels run = ReadPixels(dc_, kW, kH);
    Clear();
    for (auto [first, n] : c.pieces) {
      const int rowStart = first < 10 ? 0 : 10;
      const int x = first > rowStart ? Extent(text.substr(rowStart), first - rowStart) : 0;
      ExtTextOut(dc_, x, rowStart == 0 ? 0 : kRow, 0, nullptr, text.c_str() + first, static_cast<UINT>(n),
                 nullptr);
    }
    EXPECT_EQ(run, ReadPixels(dc_, kW, kH)) << c.start << "+" << c.count;
  }
}

TEST_F(WrapTest, DrawingPutsEachRowBelowTheLast) {
  const std::u16string text = u"abcd efgh";
  const int width = Extent(text, 7);
  EXPECT_EQ(DrawText2(dc_, text.c_str(), 9, 0, 20, width, 0, nullptr, DT2_DRAW), 2 * kRow);
  const Pixels drawn = ReadPixels(dc_, kW, kH);
  Clear();
  ExtTextOut(dc_, 0, 20, 0, nullptr, u"abcd ", 5, nullptr);
  ExtTextOut(dc_, 0, 20 + kRow, 0, nullptr, u"efgh", 4, nullptr);
  EXPECT_EQ(drawn, ReadPixels(dc_, kW, kH));
}

}  // namespace
}  // namespace sbtest
