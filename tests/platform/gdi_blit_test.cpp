/*
 * Checks BitBlt, StretchBlt and TransparentBlt by copying between small in-memory canvases and
 * reading pixels back one at a time. Sources are usually painted with SetPixel, either in a few
 * plain colours or with a colour computed from the position, so an expected pixel can be worked
 * out from its coordinates. The cases cover clipping at source and destination, sizes near the int
 * limits, overlap within one bitmap, raster operations, mirroring and key colours. Tests that
 * expect an error code clear the last error first, so a stale code cannot pass for a new one.
 */
#include <climits>

#include "gdi_test_util.h"

using namespace platform;
using namespace gdi_test;

namespace {

using Rows = std::vector<std::string>;

// A distinct colour for every pixel of a w x h picture, so any misplaced copy shows.
COLORREF Marker(int x, int y) {
  // The sums must stay below 256 or colours repeat: x up to 245 and y up to 155. Marker(0, 0) is
  // RGB(10, 100, 7), which cannot be mistaken for the white of an untouched canvas.
  return RGB(static_cast<BYTE>(10 + x), static_cast<BYTE>(100 + y), 7);
}

// Paints through the canvas's own DC, so call it before setting a clip or moving the origin, or
// some markers would be lost or displaced.
void PaintMarkers(MemCanvas& c) {
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) SetPixel(c.dc(), x, y, Marker(x, y));
  }
}

TEST(GdiBlit, BitBltCopiesAndClipsToTheDestination) {
  MemCanvas src(4, 4);
  PaintMarkers(src);
  MemCanvas dst(5, 5);
  // The clip is saved and restored around the blit, so the reads below are made without it.
  const int saved = SaveDC(dst.dc());
  IntersectClipRect(dst.dc(), 0, 0, 5, 3);  // rows 3 and 4 protected
  EXPECT_TRUE(BitBlt(dst.dc(), 2, 1, 4, 4, src.dc(), 0, 0, SRCCOPY));
  RestoreDC(dst.dc(), saved);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 5; ++x) {
      // The copy would cover columns 2 to 5 and rows 1 to 4. The bitmap edge cuts column 5 and the
      // clip cuts rows 3 and 4, which leaves columns 2 to 4 of rows 1 and 2.
      const bool copied = x >= 2 && y >= 1 && y < 3;
      EXPECT_EQ(GetPixel(dst.dc(), x, y), copied ? Marker(x - 2, y - 1) : kWhite) << x << "," << y;
    }
  }
}

TEST(GdiBlit, SourceOutsideItsBitmapIsLeftOut) {
  MemCanvas src(3, 3);
  PaintMarkers(src);
  MemCanvas dst(4, 4);
  // Source rectangle (-1,-1)..(3,3): only its part inside the source bitmap is copied.
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, src.dc(), -1, -1, SRCCOPY));
  // Destination (x, y) takes source (x - 1, y - 1). Row 0 and column 0 would read at -1, so they
  // keep their white, while (3, 3) gets source (2, 2).
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(2, 0), kWhite);
  EXPECT_EQ(dst.At(0, 3), kWhite);
  EXPECT_EQ(dst.At(1, 1), Marker(0, 0));
  EXPECT_EQ(dst.At(3, 3), Marker(2, 2));
}

TEST(GdiBlit, HugeAndNegativeSizesNeverWriteOutside) {
  MemCanvas src(3, 3, kRed);
  MemCanvas dst(3, 3);
  EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, -5, -5, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  // The destination ends at INT_MIN + INT_MAX = -1, left of and above the bitmap, and the source's
  // far edge, INT_MAX + INT_MAX, does not fit in an int. The call still succeeds and paints
  // nothing.
  EXPECT_TRUE(BitBlt(dst.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, src.dc(), INT_MAX, INT_MAX, SRCCOPY));
  // 1 + INT_MAX overflows an int as well, yet the part inside both bitmaps must be copied: (1, 1)
  // to (2, 2) turn red and (0, 0) stays white.
  EXPECT_TRUE(BitBlt(dst.dc(), 1, 1, INT_MAX, INT_MAX, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(2, 2), kRed);
  EXPECT_TRUE(StretchBlt(dst.dc(), INT_MIN, 0, INT_MAX, INT_MAX, src.dc(), 0, 0, INT_MAX, -INT_MAX, SRCCOPY));
  EXPECT_TRUE(TransparentBlt(dst.dc(), 0, 0, INT_MAX, INT_MAX, src.dc(), -INT_MAX, 0, INT_MAX, 1, kBlack));
}

// Scrolling a picture inside one bitmap in each direction matches a copy made
// from a separate snapshot.
TEST(GdiBlit, OverlappingCopyWithinOneBitmap) {
  // Different directions need different copying orders: moving down by 2 must not overwrite source
  // rows before they are read, and {2, -1} mixes the two axes. With moves of at most 2, the 4 x 4
  // block at (2, 2) stays inside the 8 x 8 canvas.
  const POINT moves[] = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}, {1, 1}, {-1, -1}, {2, -1}};
  for (const POINT& m : moves) {
    MemCanvas c(8, 8);
    PaintMarkers(c);
    EXPECT_TRUE(BitBlt(c.dc(), 2 + m.x, 2 + m.y, 4, 4, c.dc(), 2, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(c.At(2 + m.x + x, 2 + m.y + y), Marker(2 + x, 2 + y))
            << m.x << "," << m.y << " at " << x << "," << y;
      }
    }
  }
}

TEST(GdiBlit, CombiningOperations) {
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  // Worked for the red byte, 0xF0 with 0x3C: OR gives 0xFC, AND gives 0x30, XOR gives 0xCC.
  const COLORREF s = RGB(0xF0, 0x0F, 0x33), d = RGB(0x3C, 0x3C, 0x55);
  const Case cases[] = {{SRCCOPY, s},
                        {SRCPAINT, RGB(0xFC, 0x3F, 0x77)},
                        {SRCAND, RGB(0x30, 0x0C, 0x11)},
                        {SRCINVERT, RGB(0xCC, 0x33, 0x66)}};
  for (const Case& k : cases) {
    MemCanvas src(2, 1, s);
    MemCanvas dst(2, 1, d);
    // Only column 1 is written; column 0 must keep the old colour.
    EXPECT_TRUE(BitBlt(dst.dc(), 1, 0, 1, 1, src.dc(), 0, 0, k.rop));
    EXPECT_EQ(dst.At(0, 0), d);
    EXPECT_EQ(dst.At(1, 0), k.expected) << k.rop;
  }
  MemCanvas a(1, 1), b(1, 1);
  SetLastError(0);
  EXPECT_FALSE(BitBlt(a.dc(), 0, 0, 1, 1, b.dc(), 0, 0, 0x12345678));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Destination pixel i reads the source at (i + 0.5) * sw / dw, rounded down. With 3 source pixels
// on 2, the centres 0.75 and 2.25 pick pixels 0 and 2, so green drops out.
TEST(GdiBlit, StretchBltMapsPixelCentres) {
  MemCanvas src(3, 1);
  SetPixel(src.dc(), 0, 0, kRed);
  SetPixel(src.dc(), 1, 0, kGreen);
  SetPixel(src.dc(), 2, 0, kBlue);
  struct Case {
    int dw, sx, sw;
    std::string row;
  };
  const Case cases[] = {
      {6, 0, 3, "rrggbb"},   // doubled
      {3, 0, 3, "rgb..."},   // same size
      {1, 0, 3, "g....."},   // the one centre falls on the middle source pixel
      {2, 0, 3, "rb...."},   // centres at 0.75 and 2.25
      {4, 0, 2, "rrgg.."},   // part of the source
      {-3, 0, 3, ""},        // negative destination width: mirrored, to the left of x
      {3, 3, -3, "bgr..."},  // negative source width: mirrored
  };
  for (const Case& k : cases) {
    MemCanvas dst(6, 1);
    // A negative width extends left from x, so starting at 3 puts the mirrored picture in columns
    // 0 to 2.
    const int x = k.dw < 0 ? 3 : 0;
    EXPECT_TRUE(StretchBlt(dst.dc(), x, 0, k.dw, 1, src.dc(), k.sx, 0, k.sw, 1, SRCCOPY));
    const std::string expected = k.row.empty() ? "bgr..." : k.row;
    EXPECT_EQ(dst.Picture(Legend())[0], expected) << k.dw << " " << k.sx << " " << k.sw;
  }
}

TEST(GdiBlit, StretchBltScalesBothAxesExactly) {
  MemCanvas src(2, 2);
  PaintMarkers(src);
  MemCanvas dst(6, 4);
  EXPECT_TRUE(StretchBlt(dst.dc(), 0, 0, 6, 4, src.dc(), 0, 0, 2, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(dst.At(x, y), Marker(x / 3, y / 2)) << x << "," << y;
  }
}

// Clipping takes pixels away but moves none: what is left matches the unclipped stretch.
TEST(GdiBlit, ClippingDoesNotShiftTheStretch) {
  MemCanvas src(7, 5);
  PaintMarkers(src);
  MemCanvas whole(13, 11), clipped(13, 11);
  // 17 / 7 and 12 / 5 are not whole factors, so a mapping worked out from the clipped rectangle
  // would show. Column 3 is the sixth of the stretch and reads 5.5 * 7 / 17 = 2.26, source column
  // 2; counted from the clip edge it would read column 0.
  ASSERT_TRUE(StretchBlt(whole.dc(), -2, -1, 17, 12, src.dc(), 0, 0, 7, 5, SRCCOPY));
  const int saved = SaveDC(clipped.dc());
  IntersectClipRect(clipped.dc(), 3, 2, 9, 8);
  ASSERT_TRUE(StretchBlt(clipped.dc(), -2, -1, 17, 12, src.dc(), 0, 0, 7, 5, SRCCOPY));
  RestoreDC(clipped.dc(), saved);
  for (int y = 0; y < 11; ++y) {
    for (int x = 0; x < 13; ++x) {
      const bool inside = x >= 3 && x < 9 && y >= 2 && y < 8;
      EXPECT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : kWhite) << x << "," << y;
    }
  }
}

TEST(GdiBlit, TransparentBltLeavesTheKeyColourOut) {
  MemCanvas glyph(3, 3, kWhite);
  SetPixel(glyph.dc(), 1, 0, kBlack);
  SetPixel(glyph.dc(), 1, 1, kBlack);
  SetPixel(glyph.dc(), 1, 2, kBlue);
  MemCanvas dst(6, 3, kRed);
  EXPECT_TRUE(TransparentBlt(dst.dc(), 0, 0, 6, 3, glyph.dc(), 0, 0, 3, 3, kWhite));  // stretched 2 x 1
  // The glyph's middle column lands on columns 2 and 3, and red shows through wherever the glyph
  // holds the key colour.
  EXPECT_EQ(dst.Picture(Legend()), (Rows{"rr##rr", "rr##rr", "rrbbrr"}));
  SetLastError(0);
  // Unlike StretchBlt, a negative size does not mirror here but is refused.
  EXPECT_FALSE(TransparentBlt(dst.dc(), 0, 0, -3, 3, glyph.dc(), 0, 0, 3, 3, kWhite));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(GdiBlit, StretchWithinOneBitmapReadsTheOriginal) {
  MemCanvas c(4, 1);
  SetPixel(c.dc(), 0, 0, kRed);
  SetPixel(c.dc(), 1, 0, kGreen);
  // Pixel 1 becomes red before pixels 2 and 3 are due to read the green it held, so copying in
  // place from left to right would give "rrrr".
  EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, 4, 1, c.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(c.Picture(Legend())[0], "rrgg");
}

TEST(GdiBlit, BadSourceFails) {
  MemCanvas dst(2, 2);
  HDC dead = CreateCompatibleDC(nullptr);
  // A handle that was once valid is a different case from the null one below; both must give
  // ERROR_INVALID_HANDLE.
  DeleteDC(dead);
  SetLastError(0);
  EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 2, 2, dead, 0, 0, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(StretchBlt(dst.dc(), 0, 0, 2, 2, nullptr, 0, 0, 1, 1, SRCCOPY));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
