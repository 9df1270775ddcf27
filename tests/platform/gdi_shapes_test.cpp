/*
 * Draws shapes into small in-memory bitmaps and compares the resulting pixels, mostly as text
 * pictures with one letter per pixel. A test makes a canvas, usually selects a pen and brush
 * through a scoped helper declared after it, draws, then reads the picture back. Where no pen is
 * selected, the context's default black one draws. Coordinates near the int limits check that
 * drawing clips and returns instead of overflowing or walking billions of pixels.
 */
#include <climits>

#include "gdi_test_util.h"

using namespace platform;
using namespace gdi_test;

namespace {

using Rows = std::vector<std::string>;

// Selects a pen and a brush for the lifetime of a test body.
class Tools {
 public:
  Tools(HDC dc, HPEN pen, HBRUSH brush) : dc_(dc), pen_(pen), brush_(brush) {
    oldPen_ = SelectObject(dc, pen);
    oldBrush_ = SelectObject(dc, brush);
  }
  // The old tools go back first because DeleteObject refuses a pen or brush that is still
  // selected. A stock object may be passed in too, as deleting one succeeds and leaves it usable.
  // The context must still exist here, so declare Tools after its MemCanvas.
  ~Tools() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }

 private:
  HDC dc_;
  HPEN pen_, oldPen_;
  HBRUSH brush_, oldBrush_;
};

TEST(GdiShapes, RectangleOutlineWithPenAndFillWithBrush) {
  MemCanvas c(6, 5);
  Tools t(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  EXPECT_TRUE(Rectangle(c.dc(), 1, 0, 5, 4));
  // The right and bottom coordinates are exclusive: (1, 0, 5, 4) covers columns 1 to 4 and rows 0
  // to 3. The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(c.Picture(Legend()), (Rows{".####.", ".#rr#.", ".#rr#.", ".####.", "......"}));
}

TEST(GdiShapes, RectangleWithoutPenIsOnePixelSmaller) {
  MemCanvas c(5, 4);
  Tools t(c.dc(), GetStockPen(NULL_PEN), CreateSolidBrush(kBlue));
  Rectangle(c.dc(), 0, 0, 4, 3);
  // The box spans columns 0 to 3 and rows 0 to 2, but with a null pen the fill also gives up the
  // last column and row, leaving 3 x 2 pixels.
  EXPECT_EQ(c.Picture(Legend()), (Rows{"bbb..", "bbb..", ".....", "....."}));
}

TEST(GdiShapes, WidePenCentredOnTheEdge) {
  MemCanvas c(10, 10);
  Tools t(c.dc(), CreatePen(PS_SOLID, 3, kBlack), GetStockBrush(NULL_BRUSH));
  Rectangle(c.dc(), 2, 2, 8, 8);  // edges on columns/rows 2 and 7, one pixel either side
  EXPECT_EQ(c.Picture(Legend()),
            (Rows{"..........", ".########.", ".########.", ".########.", ".###..###.", ".###..###.",
                  ".########.", ".########.", ".########.", ".........."}));
}

TEST(GdiShapes, LinesLeaveTheEndPointOut) {
  struct Case {
    POINT from, to;
    Rows expected;
  };
  const Case cases[] = {
      {{0, 0}, {4, 0}, {"####.", ".....", "....."}},
      {{4, 2}, {0, 2}, {".....", ".....", ".####"}},
      {{1, 0}, {1, 3}, {".#...", ".#...", ".#..."}},
      {{0, 0}, {2, 2}, {"#....", ".#...", "....."}},
      // Shallow slope: the rows change at the halfway points.
      {{0, 0}, {5, 2}, {"##...", "..##.", "....#"}},
  };
  // For the shallow case y = 2x/5 gives 0, 0.4, 0.8, 1.2 and 1.6, which round to rows 0, 0, 1, 1
  // and 2.
  for (const Case& k : cases) {
    MemCanvas c(5, 3);
    MoveToEx(c.dc(), k.from.x, k.from.y, nullptr);
    EXPECT_TRUE(LineTo(c.dc(), k.to.x, k.to.y));
    EXPECT_EQ(c.Picture(Legend()), k.expected)
        << k.from.x << "," << k.from.y << " -> " << k.to.x << "," << k.to.y;
  }
}

TEST(GdiShapes, LineToMovesTheCurrentPosition) {
  MemCanvas c(4, 4);
  POINT old{};
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 3, 0);
  LineTo(c.dc(), 3, 3);
  MoveToEx(c.dc(), 0, 3, &old);
  EXPECT_EQ(old, (POINT{3, 3}));
  // The first line stops at column 2, so the corner (3, 0) comes from the second line, which
  // starts there and in turn leaves out (3, 3).
  EXPECT_EQ(c.Picture(Legend()), (Rows{"####", "...#", "...#", "...."}));
}

TEST(GdiShapes, FarAwayLineIsClippedAndQuick) {
  MemCanvas c(4, 3);
  // The two ends are 4294967275 apart, more than an int can hold, so the length has to be computed
  // in a wider type.
  MoveToEx(c.dc(), INT_MIN + 10, 1, nullptr);
  LineTo(c.dc(), INT_MAX - 10, 1);
  EXPECT_EQ(c.Picture(Legend()), (Rows{"....", "####", "...."}));
}

TEST(GdiShapes, HugeShapesStayInsideAndReturn) {
  MemCanvas c(6, 4);
  Tools t(c.dc(), CreatePen(PS_SOLID, 5, kBlack), CreateSolidBrush(kRed));
  EXPECT_TRUE(Rectangle(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  EXPECT_EQ(c.At(2, 2), kRed);  // far from every edge of the rectangle
  EXPECT_TRUE(Ellipse(c.dc(), INT_MIN, INT_MIN, INT_MAX, INT_MAX));
  const POINT far[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}};
  EXPECT_TRUE(Polygon(c.dc(), far, 3));
  EXPECT_TRUE(Polyline(c.dc(), far, 3));
  RECT huge{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_TRUE(DrawFocusRect(c.dc(), &huge));  // its dots are all far away
  // The closing edge from the last point back to the first runs along x = y. The polyline drawn
  // afterwards has no such edge, so this black comes from the polygon.
  EXPECT_EQ(c.At(2, 2), kBlack);              // on the triangle's diagonal edge
  // The diagonal is about 3.5 pixels away, beyond the 2.5 that half of the 5-pixel pen reaches.
  EXPECT_EQ(c.At(5, 0), kRed);                // inside the triangle, clear of the wide pen
}

TEST(GdiShapes, DashedAndNullPens) {
  MemCanvas c(12, 2);
  {
    Tools t(c.dc(), CreatePen(PS_DASH, 1, kBlack), CreateSolidBrush(kWhite));
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 12, 0);
  }
  {
    Tools t(c.dc(), CreatePen(PS_NULL, 1, kBlack), CreateSolidBrush(kWhite));
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 12, 1);
  }
  // A dash is 6 pixels on and 3 off, so the second one starts at column 9 and is cut at the canvas
  // edge.
  EXPECT_EQ(c.Picture(Legend()), (Rows{"######...###", "............"}));
}

TEST(GdiShapes, DashedRectangleOutline) {
  MemCanvas c(12, 3);
  Tools t(c.dc(), CreatePen(PS_DASH, 1, kBlack), GetStockBrush(NULL_BRUSH));
  Rectangle(c.dc(), 0, 0, 12, 3);
  const Rows pic = c.Picture(Legend());
  EXPECT_EQ(pic[0], "######...###");
  // A single pattern running clockwise from the top-left corner would reach the left pixel as
  // number 25, and 25 mod 9 = 7 lies in a gap; the mark expected here rules that out.
  EXPECT_EQ(pic[1], "#..........#");
}

TEST(GdiShapes, PolylineAndPolygon) {
  MemCanvas c(6, 6);
  const POINT zig[] = {{0, 0}, {3, 0}, {3, 2}};
  EXPECT_TRUE(Polyline(c.dc(), zig, 3));
  EXPECT_EQ(c.At(3, 2), kWhite);  // the last point is not drawn
  EXPECT_EQ(c.At(3, 1), kBlack);
  MemCanvas p(6, 6);
  Tools t(p.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  const POINT square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  EXPECT_TRUE(Polygon(p.dc(), square, 4));
  // Vertices are drawn themselves, so corners 1 and 4 give a 4-pixel side, where Rectangle would
  // need 5 as its right edge.
  EXPECT_EQ(p.Picture(Legend()), (Rows{"......", ".####.", ".#rr#.", ".#rr#.", ".####.", "......"}));
  EXPECT_FALSE(Polygon(p.dc(), square, 1));
}

TEST(GdiShapes, EllipseStaysInItsBoxAndIsSymmetric) {
  MemCanvas c(9, 7);
  Tools t(c.dc(), CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
  EXPECT_TRUE(Ellipse(c.dc(), 1, 1, 8, 6));
  const Rows pic = c.Picture(Legend());
  for (int x = 0; x < 9; ++x) {
    EXPECT_EQ(pic[0][x], '.');
    EXPECT_EQ(pic[6][x], '.');
  }
  for (int y = 0; y < 7; ++y) {
    EXPECT_EQ(pic[y][0], '.');
    EXPECT_EQ(pic[y][8], '.');
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(pic[y][x], pic[y][8 - x]) << x << "," << y;  // left-right mirror about column 4
      EXPECT_EQ(pic[y][x], pic[6 - y][x]) << x << "," << y;  // top-bottom mirror about row 3
    }
  }
  EXPECT_EQ(pic[3], ".#rrrrr#.");  // the widest row touches both box edges
  EXPECT_EQ(pic[1][4], '#');       // top of the outline in the middle
  EXPECT_EQ(pic[1][1], '.');       // corners of the box are outside
  EXPECT_EQ(pic[2][4], 'r');
}

// An 8-pixel box has its centre between columns 4 and 5, so no single middle pixel exists and
// rounding to one side would miss an edge.
TEST(GdiShapes, EvenSizedEllipseTouchesEveryEdgeOfItsBox) {
  MemCanvas c(10, 10);
  EXPECT_TRUE(Ellipse(c.dc(), 1, 1, 9, 9));
  const Rows pic = c.Picture(Legend());
  EXPECT_EQ(pic[0], "..........");
  EXPECT_EQ(pic[1], "...####...");
  EXPECT_EQ(pic[8], "...####...");
  EXPECT_EQ(pic[9], "..........");
  for (int y = 3; y <= 6; ++y) {
    EXPECT_EQ(pic[y][1], '#') << y;
    EXPECT_EQ(pic[y][8], '#') << y;
    EXPECT_EQ(pic[y][0], '.') << y;
    EXPECT_EQ(pic[y][9], '.') << y;
  }
}

TEST(GdiShapes, DrawFocusRectTwiceRestores) {
  MemCanvas c(6, 5, kRed);
  RECT r{0, 0, 6, 5};
  DrawFocusRect(c.dc(), &r);
  const COLORREF inverted = RGB(0, 255, 255);
  EXPECT_EQ(c.At(0, 0), inverted);
  EXPECT_EQ(c.At(1, 0), kRed);  // dotted
  EXPECT_EQ(c.At(2, 0), inverted);
  EXPECT_EQ(c.At(2, 2), kRed);  // inside untouched
  // Inverting is its own undo, provided the second call hits exactly the same dots as the first.
  DrawFocusRect(c.dc(), &r);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(c.At(x, y), kRed) << x << "," << y;
  }
}

}  // namespace
