// Text extents: fit counts and cumulative extents as the word wrap uses them.
#include <vector>

#include "platform/error.h"
#include "text_fixture.h"

namespace texttest {
namespace {

// Runs the extent calls with one font selected, so expected widths can be taken from Width or from
// the extents themselves.
class TextExtent : public TextCanvas {
 protected:
  void SetUp() override {
    TextCanvas::SetUp();
    UseFont(13);
  }

  // Fit count and cumulative extents of the whole text for a limit.
  int Fit(const std::u16string& text, int maxExtent, std::vector<int>* dx = nullptr) {
    // One entry more than the text, preset to -1. If that last entry changes, the call wrote past
    // the end.
    std::vector<int> local(text.size() + 1, -1);
    // Uses the caller's array if there is one and replaces its contents.
    std::vector<int>& out = dx ? *dx : local;
    out.assign(text.size() + 1, -1);
    int fit = -1;
    SIZE size;
    EXPECT_TRUE(GetTextExtentExPoint(dc_, text.c_str(), static_cast<int>(text.size()), maxExtent, &fit,
                                     out.data(), &size));
    return fit;
  }
};

const std::u16string kLine = u"The quick brown fox jumps over the lazy dog";

TEST_F(TextExtent, CumulativeExtentsAreThePrefixWidths) {
  std::vector<int> dx;
  // The limit is far above the line's width, so all entries are filled.
  Fit(kLine, 10000, &dx);
  int previous = 0;
  for (size_t i = 0; i < kLine.size(); ++i) {
    EXPECT_GE(dx[i], previous) << "at " << i;
    EXPECT_EQ(dx[i], Width(kLine.substr(0, i + 1))) << "at " << i;
    previous = dx[i];
  }
  // The spare entry set by Fit must still be untouched.
  EXPECT_EQ(dx[kLine.size()], -1) << "wrote past the last character";
  EXPECT_GT(dx[kLine.size() - 1], 100);
}

TEST_F(TextExtent, FitCountsAtChosenWidths) {
  std::vector<int> dx;
  Fit(kLine, 10000, &dx);
  const int n = static_cast<int>(kLine.size());
  // Keeps the "less than one character" case apart from the zero-width one.
  ASSERT_GT(dx[0], 1);
  struct Case {
    const char* what;
    int maxExtent;
    int fit;
  };
  // dx[9] is where the 10th character ends. The limit is inclusive: exactly dx[9] fits 10
  // characters, one pixel less fits 9. A limit of -1 means none.
  const Case cases[] = {
      {"zero width", 0, 0},
      {"less than one character", dx[0] - 1, 0},
      {"exactly one character", dx[0], 1},
      {"exactly at the 10th boundary", dx[9], 10},
      {"one pixel short of the 10th boundary", dx[9] - 1, 9},
      {"the whole text", dx[n - 1], n},
      {"more than the whole text", dx[n - 1] + 50, n},
      {"no limit", -1, n},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fit(kLine, c.maxExtent), c.fit) << c.what;
    // The same answer without an extents array.
    int fit = -1;
    EXPECT_TRUE(GetTextExtentExPoint(dc_, kLine.c_str(), n, c.maxExtent, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, c.fit) << c.what << " (no dx)";
  }
}

TEST_F(TextExtent, SizeIsTheWholeTextAndTheCellHeight) {
  SIZE size;
  int fit = 0;
  // The limit of 30 affects only the fit count; the size still covers the whole line.
  ASSERT_TRUE(
      GetTextExtentExPoint(dc_, kLine.c_str(), static_cast<int>(kLine.size()), 30, &fit, nullptr, &size));
  EXPECT_EQ(size.cx, Width(kLine));
  EXPECT_EQ(size.cy, 13);
  EXPECT_LT(fit, static_cast<int>(kLine.size()));
}

TEST_F(TextExtent, EmptyTextMeasuresZeroWide) {
  SIZE size{-1, -1};
  int fit = -1;
  ASSERT_TRUE(GetTextExtentExPoint(dc_, u"", 0, 100, &fit, nullptr, &size));
  EXPECT_EQ(fit, 0);
  EXPECT_EQ(size.cx, 0);
  // An empty text keeps the height of the font's cell.
  EXPECT_EQ(size.cy, 13);
}

TEST_F(TextExtent, SurrogatePairIsOneCharacterOfTwoUnits) {
  const std::u16string text = u"a\U0001D49Cb";  // a, a character outside the BMP, b
  ASSERT_EQ(text.size(), 4u);
  std::vector<int> dx;
  // Unit 0 is "a", units 1 and 2 are the pair, and unit 3 is "b".
  Fit(text, 10000, &dx);
  EXPECT_GT(dx[1], dx[0]);
  EXPECT_EQ(dx[1], dx[2]) << "both units of the pair share one extent";
  EXPECT_GT(dx[3], dx[2]);
  EXPECT_EQ(dx[3], Width(text));
  // A limit inside the pair's width fits the 'a' only; at its end both units fit.
  EXPECT_EQ(Fit(text, dx[1] - 1), 1);
  // The fit counts units, so it goes from 1 straight to 3; a result of 2 would split the pair.
  EXPECT_EQ(Fit(text, dx[1]), 3);
}

TEST_F(TextExtent, BadArgumentsFailWithAnError) {
  int fit = 0;
  // Reset before each call, so that an error left by an earlier one can't pass the check.
  SetLastError(0);
  EXPECT_FALSE(GetTextExtentExPoint(dc_, nullptr, 3, 10, &fit, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  EXPECT_FALSE(GetTextExtentExPoint(dc_, u"abc", -2, 10, &fit, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  SetLastError(0);
  SIZE size;
  // With a null context the error names the handle, not the parameter.
  EXPECT_FALSE(GetTextExtentPoint32(nullptr, u"abc", 3, &size));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST_F(TextExtent, SelectedFontDecidesTheExtent) {
  const int at13 = Width(kLine);
  UseFont(26);
  // Twice the font size must give well over the old width; the check asks for more than 1.5 times.
  EXPECT_GT(Width(kLine), at13 * 3 / 2);
  UseFont(13, u"Courier New");
  // A monospaced face: every character as wide as the others.
  EXPECT_EQ(Width(u"iiii"), Width(u"MMMM"));
}

}  // namespace
}  // namespace texttest
