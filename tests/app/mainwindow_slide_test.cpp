// The slide button: dragging it sets the current channel's user-list width
// between 30 and the client width - 30; each channel keeps its own. The
// channel's text wraps clear of the half of the button over the scrollback.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/mainwindow_fixture.h"
#include "display/pipeline.h"
#include "platform/textconv.h"

using namespace platform;

namespace {

class MainWindowSlideTest : public MainWindowTest {
 protected:
  int AddChannel(const std::u16string& name) {
    const int i = dodaj_zakladke(App().hwndTab, name);
    EXPECT_GE(i, 0);
    Show(i);
    return i;
  }
  void Show(int index) {
    TabCtrl_SetCurSel(App().hwndTab, index);
    ZmienZakladke(App().hwndTab);
    PumpMessages();
  }
  int Width(int index) { return pobierz_lparam(App().hwndTab, index)->listWidth; }
  HWND List(int index) { return pobierz_lparam(App().hwndTab, index)->hwndList; }
  HWND View(int index) { return pobierz_lparam(App().hwndTab, index)->hwndTxt; }

  // Down on the button's middle, one move to screen x, up there.
  void DragTo(int screenX) {
    HWND slide = App().hwndSlideBtn;
    const RECT r = ScreenRect(slide);
    const int y = kButtonSize / 2;
    Stylus(slide, InputEvent::Kind::StylusDown, kButtonSize / 2, y);
    PumpMessages();
    Stylus(slide, InputEvent::Kind::StylusMove, screenX - r.left, y);
    PumpMessages();
    Stylus(slide, InputEvent::Kind::StylusUp, screenX - r.left, y);
    PumpMessages();
  }

  // The button centred on the boundary, the view and list sharing the width.
  void ExpectLaidOut(int index) {
    const int l = Width(index);
    const RECT slide = RectIn(App().hwndSlideBtn, main);
    EXPECT_EQ(slide.left, 240 - l - 10);
    EXPECT_EQ(ScreenRect(View(index)).right, 240 - l);
    EXPECT_EQ(ScreenRect(List(index)).left, 240 - l);
    EXPECT_EQ(ScreenRect(List(index)).right, 240);
  }
};

// The rightmost column and the topmost row holding text in a view's back
// buffer (-1 for none): anything that differs from the empty top-left corner.
struct Ink {
  int right = -1;
  int top = -1;
};
int ClientWidthOf(HWND view) {
  RECT r{};
  GetClientRect(view, &r);
  return r.right;
}

Ink InkOf(HWND view) {
  Ink ink;
  ColorEditState* st = ColorEdit_State(view, u"test");
  if (!st) return ink;
  ColorEdit_FlushPending(view, *st);
  const COLORREF empty = GetPixel(st->backDC, 0, 0);
  for (int y = 0; y < st->rcClient.bottom; ++y)
    for (int x = 0; x < st->rcClient.right; ++x)
      if (GetPixel(st->backDC, x, y) != empty) {
        ink.right = std::max(ink.right, x);
        if (ink.top < 0) ink.top = y;
      }
  return ink;
}

TEST(SlideLimits, RaisedTo30ThenLoweredToWidthLess30) {
  struct Case {
    int x, width, expected;
  };
  const Case cases[] = {{-50, 240, 30},  {29, 240, 30},   {30, 240, 30}, {100, 240, 100}, {210, 240, 210},
                        {211, 240, 210}, {500, 240, 210}, {40, 320, 40}, {300, 320, 290}};
  for (const Case& c : cases) EXPECT_EQ(ClampSlide(c.x, c.width), c.expected) << c.x << " in " << c.width;
}

TEST_F(MainWindowSlideTest, ShownForChannelsAtTheDefaultWidth) {
  Start();
  AddChannel(u"#zorby");
  ASSERT_TRUE(IsWindowVisible(App().hwndSlideBtn));
  EXPECT_EQ(Width(1), 60);
  ExpectLaidOut(1);
  const RECT tab = RectIn(App().hwndTab, main);
  EXPECT_EQ(RectIn(App().hwndSlideBtn, main).top, tab.bottom - 20 - kButtonSize);
  Show(0);
  EXPECT_FALSE(IsWindowVisible(App().hwndSlideBtn));
}

TEST_F(MainWindowSlideTest, DragStopsAtBothLimits) {
  Start();
  AddChannel(u"#zorby");
  DragTo(0);
  EXPECT_EQ(Width(1), 240 - kSlideMargin);
  ExpectLaidOut(1);
  DragTo(239);
  EXPECT_EQ(Width(1), kSlideMargin);
  ExpectLaidOut(1);
  EXPECT_EQ(GetFocus(), App().hwndEdit);
}

TEST_F(MainWindowSlideTest, DragFollowsTheStylusBetweenTheLimits) {
  Start();
  AddChannel(u"#zorby");
  const RECT before = ScreenRect(App().hwndSlideBtn);
  // Down at the middle, moved 40 pixels left: the list's left edge goes where
  // the button's left edge would be, and the button re-centres on it.
  DragTo(before.left + kButtonSize / 2 - 40);
  EXPECT_EQ(ScreenRect(List(1)).left, before.left - 40);
  EXPECT_EQ(Width(1), 240 - (before.left - 40));
  ExpectLaidOut(1);
}

TEST_F(MainWindowSlideTest, TapWithoutMoveKeepsTheWidth) {
  Start();
  AddChannel(u"#zorby");
  HWND slide = App().hwndSlideBtn;
  Stylus(slide, InputEvent::Kind::StylusDown, 5, 5);
  Stylus(slide, InputEvent::Kind::StylusUp, 5, 5);
  PumpMessages();
  EXPECT_EQ(Width(1), 60);
  ExpectLaidOut(1);
}

TEST_F(MainWindowSlideTest, EachChannelKeepsItsOwnWidth) {
  Start();
  AddChannel(u"#one");
  DragTo(0);
  AddChannel(u"#two");
  EXPECT_EQ(Width(2), 60);
  ExpectLaidOut(2);
  DragTo(239);
  Show(1);
  EXPECT_EQ(Width(1), 210);
  ExpectLaidOut(1);
  Show(2);
  EXPECT_EQ(Width(2), 30);
  ExpectLaidOut(2);
}

}  // namespace

namespace {

// Rows of narrow letters fill a row to within a few pixels of where it wraps.
constexpr int kCloseToTheEdge = 5;

// A long line in a channel wraps before the slide button where the button
// lies over the text (no scroll bar), and at the client's edge when the
// scroll bar is under the button; a query, with no button, uses the full width.
TEST_F(MainWindowSlideTest, TextWrapsClearOfTheSlideButton) {
  Start();
  struct Case {
    const char16_t* tab;
    int lines;  // short lines before the long one
    bool channel;
  };
  const Case cases[] = {{u"#few", 2, true}, {u"#many", 40, true}, {u"alice", 2, false}};
  for (const Case& c : cases) {
    const int i = dodaj_zakladke(App().hwndTab, c.tab);
    ASSERT_GE(i, 0);
    Show(i);
    HWND view = View(i);
    for (int n = 0; n < c.lines; ++n) RIDodajLinie(App().hwndTab, c.tab, u"short", 0);
    RIDodajLinie(App().hwndTab, c.tab, std::u16string(300, u'l'), 0);
    PumpMessages();
    RECT client{};
    GetClientRect(view, &client);
    const Ink drawn = InkOf(view);
    const int ink = drawn.right;
    ASSERT_GE(ink, 0) << ToUtf8(c.tab);
    if (c.lines < 10) {
      // All lines fit, stacked on the bottom edge: the oldest row's top lies
      // `total` above it, so the scroll range is the height as wrapped.
      const int total = ColorEdit_State(view, u"test")->total;
      EXPECT_GE(drawn.top, client.bottom - total) << ToUtf8(c.tab);
      EXPECT_LT(drawn.top, client.bottom - total + 13) << ToUtf8(c.tab);
    }
    if (!c.channel) {
      EXPECT_FALSE(IsWindowVisible(App().hwndSlideBtn));
      EXPECT_LT(ink, client.right);
      EXPECT_GE(ink, client.right - kCloseToTheEdge) << ToUtf8(c.tab);
      continue;
    }
    ASSERT_TRUE(IsWindowVisible(App().hwndSlideBtn));
    const RECT button = RectIn(App().hwndSlideBtn, view);  // in the view's client coordinates
    const int limit = std::min<int>(button.left, client.right);
    EXPECT_EQ(button.left < client.right, c.lines < 10) << "the scroll bar lies under the button";
    EXPECT_LT(ink, limit) << ToUtf8(c.tab);
    EXPECT_GE(ink, limit - kCloseToTheEdge) << ToUtf8(c.tab);
  }
}

// Lines that came before the channel was first laid out are wrapped again
// clear of the button: each is a little wider than the row the button
// leaves, so it takes two rows, and the scroll range counts them.
TEST_F(MainWindowSlideTest, LinesFromBeforeTheLayoutWrapClearOfTheButton) {
  RegZapiszLONG(u"tstamps", 0);
  Start();
  const int i = dodaj_zakladke(App().hwndTab, u"#early");
  ASSERT_GE(i, 0);
  HWND view = View(i);
  RECT client{};
  GetClientRect(view, &client);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = zmien_font(dc, kScrollbackFontHeight);
  HFONT old = SelectObject(dc, font);
  std::u16string line;
  SIZE size{};
  while (size.cx <= client.right - kButtonSize / 2 - kTextInset) {
    line += u'l';
    GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(line.size()), &size);
  }
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  ASSERT_LE(size.cx, client.right - kTextInset) << "one row at the full width";
  constexpr int kLines = 4;
  for (int n = 0; n < kLines; ++n) RIDodajLinie(App().hwndTab, u"#early", line, 0);
  Show(i);
  ASSERT_EQ(ClientWidthOf(view), client.right);
  EXPECT_EQ(ColorEdit_State(view, u"test")->total, 2 * kLines * 13);
  const Ink drawn = InkOf(view);
  EXPECT_LT(drawn.right, RectIn(App().hwndSlideBtn, view).left);
  EXPECT_GE(drawn.top, client.bottom - 2 * kLines * 13);
  EXPECT_LT(drawn.top, client.bottom - 2 * kLines * 13 + 13);
}

}  // namespace
