/*
 * Checks FillRect, PatBlt, SetPixel and GetPixel on small in-memory canvases, along with the clip
 * and viewport origin that limit and shift them. Many results are compared as rows of letters, one
 * letter for each pixel, where a dot is untouched white. Brushes a test creates are deleted by it,
 * after leaving the DC if they were selected. The remaining cases push coordinates to the int
 * limits or use deleted handles, which must fail without painting.
 */
#include <climits>

#include "gdi_test_util.h"

using namespace platform;
using namespace gdi_test;

namespace {

using Rows = std::vector<std::string>;

TEST(GdiFill, FillRectLeavesRightAndBottomEdgesOut) {
  MemCanvas c(6, 4);
  HBRUSH red = CreateSolidBrush(kRed);
  // Left and top are included, right and bottom are not: columns 1 to 3 of rows 1 and 2.
  RECT r{1, 1, 4, 3};
  EXPECT_NE(FillRect(c.dc(), &r, red), 0);
  EXPECT_EQ(c.Picture(Legend()), (Rows{"......", ".rrr..", ".rrr..", "......"}));
  DeleteObject(red);
}

TEST(GdiFill, ClipAndViewportOriginApply) {
  MemCanvas c(6, 4);
  HBRUSH blue = CreateSolidBrush(kBlue);
  const int saved = SaveDC(c.dc());
  SetViewportOrgEx(c.dc(), 2, 1, nullptr);
  EXPECT_EQ(IntersectClipRect(c.dc(), 0, 0, 2, 10), SIMPLEREGION);  // device columns 2..3
  RECT r{-5, -5, 50, 1};                                            // logical rows up to 0: device row 1 only
  FillRect(c.dc(), &r, blue);
  POINT old{};
  // Returns the previous origin, (2, 1), through the last argument.
  SetViewportOrgEx(c.dc(), 0, 0, &old);
  EXPECT_EQ(old, (POINT{2, 1}));
  // Left equals right, so nothing is left of the clip. The restore below brings back the unclipped
  // state saved at the start.
  EXPECT_EQ(IntersectClipRect(c.dc(), 5, 0, 5, 1), NULLREGION);
  ASSERT_TRUE(RestoreDC(c.dc(), saved));  // the clip and origin from before
  EXPECT_EQ(c.Picture(Legend()), (Rows{"......", "..bb..", "......", "......"}));
  DeleteObject(blue);
}

TEST(GdiFill, HugeAndInvertedRectanglesStayInside) {
  MemCanvas c(5, 3);
  HBRUSH black = GetStockBrush(BLACK_BRUSH);
  // Left is beyond right and top beyond bottom. The edges are not swapped, so nothing is painted.
  RECT inverted{4, 2, 1, 0};
  FillRect(c.dc(), &inverted, black);
  EXPECT_EQ(c.Picture(Legend()), (Rows{".....", ".....", "....."}));
  // With the origin at 3, INT_MAX + 3 does not fit in an int; the clip and the fill must still
  // reach the whole bitmap.
  SetViewportOrgEx(c.dc(), 3, 3, nullptr);
  EXPECT_EQ(IntersectClipRect(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX), SIMPLEREGION);
  RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  FillRect(c.dc(), &huge, black);
  // 5 + INT_MAX would wrap as well. A white pixel in the final picture would mean this fill had
  // landed on the bitmap.
  SetViewportOrgEx(c.dc(), INT_MAX, INT_MIN, nullptr);
  RECT small{0, 0, 5, 3};
  FillRect(c.dc(), &small, GetStockBrush(WHITE_BRUSH));  // far off the bitmap
  SetViewportOrgEx(c.dc(), 0, 0, nullptr);
  EXPECT_EQ(c.Picture(Legend()), (Rows{"#####", "#####", "#####"}));
}

TEST(GdiFill, NullBrushPaintsNothingAndSystemColourIndexWorks) {
  MemCanvas c(3, 1);
  RECT r{0, 0, 3, 1};
  // Painting nothing still counts as success, so the result is not 0.
  EXPECT_NE(FillRect(c.dc(), &r, GetStockBrush(NULL_BRUSH)), 0);
  EXPECT_EQ(c.At(0, 0), kWhite);
  // A system colour index + 1 in place of a brush.
  FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
  // The + 1 keeps colour index 0 from looking like a null brush.
  EXPECT_EQ(c.At(1, 0), GetSysColor(COLOR_BTNFACE));
  FillRect(c.dc(), &r, GetSysColorBrush(COLOR_HIGHLIGHT));
  EXPECT_EQ(c.At(2, 0), GetSysColor(COLOR_HIGHLIGHT));
}

TEST(GdiFill, BadHandlesFailWithInvalidHandle) {
  MemCanvas c(2, 2);
  HBRUSH brush = CreateSolidBrush(kRed);
  ASSERT_TRUE(DeleteObject(brush));
  RECT r{0, 0, 2, 2};
  SetLastError(0);
  EXPECT_EQ(FillRect(c.dc(), &r, brush), 0);  // deleted brush
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // The failed fill must leave the pixels as they were.
  EXPECT_EQ(c.At(0, 0), kWhite);
  HDC dead = CreateCompatibleDC(nullptr);
  DeleteDC(dead);
  SetLastError(0);
  EXPECT_EQ(FillRect(dead, &r, GetStockBrush(BLACK_BRUSH)), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

TEST(GdiFill, PatBltOperations) {
  struct Case {
    DWORD rop;
    COLORREF before, expected;
  };
  // PATINVERT flips only the bits set in red: 0xFF ^ 0xFF = 0x00, while green and blue are XORed
  // with 0. DSTINVERT takes each byte from 0xFF, so 0x12 becomes 0xED.
  const Case cases[] = {
      {PATCOPY, kWhite, kRed},
      {PATINVERT, RGB(0xFF, 0x0F, 0xF0), RGB(0x00, 0x0F, 0xF0)},  // XOR with red
      {DSTINVERT, RGB(0x12, 0x34, 0x56), RGB(0xED, 0xCB, 0xA9)},
      {BLACKNESS, kWhite, kBlack},
      {WHITENESS, kBlack, kWhite},
  };
  for (const Case& k : cases) {
    MemCanvas c(4, 1, k.before);
    HBRUSH red = CreateSolidBrush(kRed);
    // PatBlt paints with the DC's selected brush, so red goes in first, and the old brush goes
    // back before red is deleted.
    HBRUSH old = SelectObject(c.dc(), red);
    // Negative sizes extend to the left: columns 1 and 2.
    EXPECT_TRUE(PatBlt(c.dc(), 3, 0, -2, 1, k.rop)) << k.rop;
    EXPECT_EQ(c.At(0, 0), k.before) << k.rop;
    EXPECT_EQ(c.At(1, 0), k.expected) << k.rop;
    EXPECT_EQ(c.At(2, 0), k.expected) << k.rop;
    EXPECT_EQ(c.At(3, 0), k.before) << k.rop;
    SelectObject(c.dc(), old);
    DeleteObject(red);
  }
}

TEST(GdiFill, SetPixelAndGetPixelOutsideFail) {
  MemCanvas c(2, 2);
  EXPECT_EQ(SetPixel(c.dc(), 1, 1, kGreen), kGreen);
  EXPECT_EQ(c.At(1, 1), kGreen);
  EXPECT_EQ(SetPixel(c.dc(), 2, 0, kGreen), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc(), -1, 0), CLR_INVALID);
  // (1, 1) lies inside the bitmap but now outside the clip, and SetPixel reports both cases with
  // CLR_INVALID.
  IntersectClipRect(c.dc(), 0, 0, 1, 1);
  EXPECT_EQ(SetPixel(c.dc(), 1, 1, kRed), CLR_INVALID);
  EXPECT_EQ(c.At(0, 0), kWhite);
}

}  // namespace
