/*
 * Pins the rectangle rules: right and bottom edges are exclusive, for overlap as well as for
 * points.
 */
#include <gtest/gtest.h>

#include "platform/types.h"

using namespace platform;

TEST(Rect, IntersectAndUnion) {
  RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out{};
  EXPECT_TRUE(IntersectRect(&out, &a, &b));
  EXPECT_EQ(out, (RECT{5, 5, 10, 10}));
  RECT c{10, 0, 20, 10};
  EXPECT_FALSE(IntersectRect(&out, &a, &c));  // touching edges do not overlap
  EXPECT_TRUE(IsRectEmpty(&out));
  EXPECT_TRUE(UnionRect(&out, &a, &c));
  EXPECT_EQ(out, (RECT{0, 0, 20, 10}));
  RECT empty{};
  // The all-zero rectangle must not pull the union to the origin: the result is b, not {0, 0, 20,
  // 20}.
  EXPECT_TRUE(UnionRect(&out, &empty, &b));
  EXPECT_EQ(out, b);
}

TEST(Rect, PointInsideIsHalfOpen) {
  RECT r{0, 0, 10, 10};
  EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
  EXPECT_TRUE(PtInRect(&r, POINT{9, 9}));
  EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
}
