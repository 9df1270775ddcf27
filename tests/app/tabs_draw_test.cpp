// Drawing the tabs: the tiles of the current and the other tabs, and the
// caption in the new-text colour until the tab is shown.
#include "bitmap_pixel.h"
#include "display_fixture.h"
#include "platform/resources.h"

using namespace platform;

namespace {

class TabsDrawTest : public DisplayTest {
 protected:
  RECT ItemOnScreen(int i) {
    RECT r;
    TabCtrl_GetItemRect(tab, i, &r);
    // The item rectangle is relative to the tab control, which fills the main window from its top
    // left corner, so the window's top is all there is to add.
    OffsetRect(&r, 0, 26);  // the main window's top
    return r;
  }
  // How many pixels of the item's middle have exactly that colour.
  int CountInItem(int i, COLORREF colour) {
    // Runs the pending paint first; otherwise the screen read below could be the one from before
    // the change.
    PumpMessages();
    const RECT r = ItemOnScreen(i);
    const Surface& screen = backend->LastPresented();
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      // Leaves out 8 pixels on each side, the width of the tile's end caps, so mainly the
      // caption's part is counted.
      for (int x = r.left + 8; x < r.right - 8; ++x) n += ColorrefFromPixel(screen.at(x, y)) == colour;
    }
    return n;
  }
};

TEST_F(TabsDrawTest, EveryTabHasTheStatusTabsSizeWithRoomAdded) {
  // A caption longer than the others must not widen its tab.
  dodaj_zakladke(tab, u"#a-much-longer-channel-name");
  RECT status;
  RECT other;
  TabCtrl_GetItemRect(tab, 0, &status);
  TabCtrl_GetItemRect(tab, 1, &other);
  EXPECT_EQ(other.right - other.left, status.right - status.left);
  EXPECT_EQ(status.top, 0);
  EXPECT_GT(status.right - status.left, 20);
}

TEST_F(TabsDrawTest, TheCurrentTabUsesTheYellowTileAndTheOthersTheGrey) {
  dodaj_zakladke(tab, u"#a");
  // If both tiles had the same colour at this point, the comparisons below would pass whichever
  // tile was drawn.
  ASSERT_NE(BitmapPixel(IDB_TAB_CURRENT, 1, 3), BitmapPixel(IDB_TAB_OTHER, 1, 3));
  const RECT current = ItemOnScreen(0);
  const RECT other = ItemOnScreen(1);
  // The caps are copied unscaled.
  for (int x : {1, 6}) {
    EXPECT_EQ(ScreenPixel(current.left + x, current.top + 3), BitmapPixel(IDB_TAB_CURRENT, x, 3));
    EXPECT_EQ(ScreenPixel(other.left + x, other.top + 3), BitmapPixel(IDB_TAB_OTHER, x, 3));
    // The right cap is the last 8 pixels of the tab and comes from bitmap column 12 onwards: x = 1
    // compares with column 13 and x = 6 with column 18.
    EXPECT_EQ(ScreenPixel(other.right - 8 + x, other.top + 3), BitmapPixel(IDB_TAB_OTHER, 12 + x, 3));
  }
  // The rectangles read earlier still hold, because selecting a tab changes its tile and not its
  // place or size.
  Select(1);
  EXPECT_EQ(ScreenPixel(other.left + 1, other.top + 3), BitmapPixel(IDB_TAB_CURRENT, 1, 3));
  EXPECT_EQ(ScreenPixel(current.left + 1, current.top + 3), BitmapPixel(IDB_TAB_OTHER, 1, 3));
}

TEST_F(TabsDrawTest, AMarkedCaptionShowsTheMarkUntilTheTabIsShown) {
  SetSetting(u"tstamps", 0);
  dodaj_zakladke(tab, u"#a");
  const COLORREF red = RGB(220, 0, 0);
  // The line goes to a tab that is not shown, which is what gives its caption the line's colour.
  RIDodajLinie(tab, u"#a", u"new text", red);
  EXPECT_GT(CountInItem(1, red), 0);
  Select(1);
  EXPECT_EQ(CountInItem(1, red), 0);
  EXPECT_GT(CountInItem(1, RGB(0, 0, 0)), 0);
  // Showing the tab resets the stored colour to 0, which is black, so the caption is drawn in
  // black from then on.
  EXPECT_EQ(pobierz_lparam(tab, 1)->captionColour, 0u);
}

}  // namespace

namespace {

TEST_F(TabsDrawTest, ATileThatFailsToLoadIsReportedAndNotPainted) {
  InstallWithDebug();
  dodaj_zakladke(tab, u"#a");
  // The signature is right but the headers are missing, so loading fails.
  const unsigned char notABitmap[] = {'B', 'M', 0, 0};
  RegisterBitmapResource(IDB_TAB_OTHER, notABitmap, sizeof notABitmap);
  const COLORREF mark = RGB(0, 0, 230);
  // Sets the colour directly in the tab's own data. It is meant to occur nowhere else in the item,
  // so counting it finds the caption. The change repaints nothing by itself, hence the
  // InvalidateRect.
  pobierz_lparam(tab, 1)->captionColour = mark;
  InvalidateRect(tab, nullptr, TRUE);
  PumpMessages();
  EXPECT_NE(ErrorLog().find(" RysujZakladke\t\tLoadBitmap2 : "), std::string::npos) << ErrorLog();
  // The two tiles are reported under different names, so the absence of this one shows that the
  // current tab's tile loaded.
  EXPECT_EQ(ErrorLog().find("\t\tLoadBitmap : "), std::string::npos);
  // The caption is still drawn; the current tab's tile still loads.
  EXPECT_GT(CountInItem(1, mark), 0);
  const RECT current = ItemOnScreen(0);
  EXPECT_EQ(ScreenPixel(current.left + 1, current.top + 3), BitmapPixel(IDB_TAB_CURRENT, 1, 3));
}

}  // namespace
