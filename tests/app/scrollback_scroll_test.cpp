// Scrolling: 13-pixel rows, pages, the ends, the thumb's 12-pixel rule and
// auto-scroll.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "scrollback_fixture.h"

namespace sbtest {
namespace {

class ScrollTest : public ScrollbackTest {
 protected:
  // A view full of one-row lines, scrolled to the end.
  HWND Filled(int lines, int height = 200) {
    HWND v = View(240, height);
    for (int i = 0; i < lines; ++i) Add(v, u"line number " + Number(i), i % 2 ? kRed : kBlue);
    PumpMessages();
    return v;
  }
  static std::u16string Number(int i) {
    std::u16string out;
    for (char c : std::to_string(i)) out.push_back(static_cast<char16_t>(c));
    return out;
  }
  static void Scroll(HWND v, WORD request) { SendMessage(v, WM_VSCROLL, request, 0); }
};

TEST_F(ScrollTest, AutoScrollShowsTheNewestLineOnTheBottomEdge) {
  HWND v = Filled(40);
  ColorEditState& st = State(v);
  EXPECT_EQ(st.total, 40 * 13);
  EXPECT_EQ(st.pos, st.total - st.Height() + 1);
  const SCROLLINFO si = Bar(v);
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, st.total);
  EXPECT_EQ(static_cast<int>(si.nPage), st.Height());
  EXPECT_EQ(si.nPos, st.pos);
}

TEST_F(ScrollTest, LineUpAndDownMoveTheContentByOneRow) {
  HWND v = Filled(40);
  ColorEditState& st = State(v);
  const int bottom = st.pos;
  const Pixels before = Back(v);
  Scroll(v, SB_LINEUP);
  EXPECT_EQ(st.pos, bottom - 13);
  EXPECT_EQ(Bar(v).nPos, bottom - 13);
  const Pixels up = Back(v);
  for (int y = 0; y + 13 < up.height; ++y)
    for (int x = 0; x < up.width; ++x) ASSERT_EQ(up.at(x, y + 13), before.at(x, y)) << x << "," << y;
  Scroll(v, SB_LINEDOWN);
  EXPECT_EQ(st.pos, bottom);
  EXPECT_EQ(Back(v), before);
}

TEST_F(ScrollTest, RequestsAndTheirPositions) {
  HWND v = Filled(40);
  ColorEditState& st = State(v);
  const int last = st.LastPos();
  const int page = st.Height();
  struct Step {
    WORD request;
    int expected;
  };
  const Step steps[] = {
      {SB_TOP, 0},         {SB_LINEUP, 0},       {SB_LINEDOWN, 13},      {SB_PAGEDOWN, 13 + page},
      {SB_PAGEUP, 13},     {SB_PAGEUP, 0},       {SB_BOTTOM, last},      {SB_LINEDOWN, last},
      {SB_PAGEDOWN, last}, {SB_ENDSCROLL, last}, {SB_LINEUP, last - 13},
  };
  for (const Step& s : steps) {
    Scroll(v, s.request);
    EXPECT_EQ(st.pos, s.expected) << s.request;
    EXPECT_EQ(Bar(v).nPos, s.expected) << s.request;
  }
}

// The thumb dragged one pixel at a time: the view repaints only once the
// thumb is more than 12 pixels of content from the last painted position,
// or at either end.
TEST_F(ScrollTest, TheThumbRepaintsAfterMoreThanTwelvePixels) {
  HWND v = Filled(80);
  ColorEditState& st = State(v);
  Scroll(v, SB_TOP);
  PumpMessages();
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(v, OBJID_VSCROLL, &sbi));
  const int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  int y = sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
  auto push = [&](InputEvent::Kind kind) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    backend_->Push(e);
    PumpMessages();
  };
  push(InputEvent::Kind::StylusDown);
  int painted = 0;  // the last painted position
  Pixels shown = Back(v);
  int quiet = 0, repaints = 0;
  for (int step = 0; step < 40; ++step) {
    ++y;
    push(InputEvent::Kind::StylusMove);
    SCROLLINFO si;
    si.fMask = SIF_POS | SIF_TRACKPOS;
    ASSERT_TRUE(GetScrollInfo(v, SB_VERT, &si));
    const int n = si.nTrackPos;
    EXPECT_EQ(st.pos, n) << step;
    const Pixels now = Back(v);
    if (std::abs(n - painted) > 12 || n == 0 || n == st.LastPos()) {
      EXPECT_EQ(si.nPos, n) << step;
      EXPECT_NE(now, shown) << step;
      painted = n;
      shown = now;
      ++repaints;
    } else {
      EXPECT_EQ(si.nPos, painted) << step;
      EXPECT_EQ(now, shown) << step;
      ++quiet;
    }
  }
  push(InputEvent::Kind::StylusUp);
  EXPECT_GT(quiet, 0);
  EXPECT_GT(repaints, 1);
}

TEST_F(ScrollTest, WithAutoScrollOffNoViewMovesByItself) {
  HWND v = Filled(40);
  HWND other = View(host_, 0, 17, 240, 120);
  for (int i = 0; i < 20; ++i) Add(other, u"other " + Number(i));
  ColorEditState& st = State(v);
  Scroll(v, SB_PAGEUP);
  const int held = st.pos;
  const Pixels before = Back(v);
  // Off in one view holds all views.
  SendMessage(other, UM_AUTOSCROLL, 0, 0);
  const int otherHeld = State(other).pos;
  for (int i = 0; i < 5; ++i) {
    Add(v, u"more " + Number(i));
    Add(other, u"more " + Number(i));
  }
  EXPECT_EQ(st.pos, held);
  EXPECT_EQ(State(other).pos, otherHeld);
  EXPECT_EQ(Back(v), before);  // the same content rows, new lines below
  MoveWindow(v, 0, 17, 240, 190, FALSE);
  EXPECT_EQ(st.pos, held);
  // On again: nothing moves until the next line or resize.
  SendMessage(v, UM_AUTOSCROLL, 1, 0);
  EXPECT_EQ(st.pos, held);
  Add(v, u"last");
  EXPECT_EQ(st.pos, st.LastPos());
  PumpMessages();  // the bar follows at the next paint
  EXPECT_EQ(Bar(v).nPos, st.LastPos());
}

}  // namespace
}  // namespace sbtest
