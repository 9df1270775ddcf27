// The slide button: dragging it sets the current channel's user-list width
// between 30 and the client width - 30; each channel keeps its own.
#include <gtest/gtest.h>

#include "app/mainwindow_fixture.h"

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
