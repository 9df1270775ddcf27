// The tab control: items, selection by tap and by program, owner drawing,
// fixed sizes, padding, the scrolling row and the display area.
#include "commctrl_fixture.h"

namespace cctest {
namespace {

// The helpers work on tab_, so a test has to call Create before any of them.
class TabControl : public CommonControlTest {
 protected:
  // The control sits at 0, 0, which lets the tests use item rectangles directly as tap and screen
  // positions. The id 110 is what notifications and draw records are compared with.
  HWND Create(DWORD style = 0, int width = 240, int height = 200) {
    tab_ = Make(WC_TABCONTROL, style, 0, 0, width, height, 110);
    EXPECT_NE(tab_, nullptr);
    return tab_;
  }
  // Appends by inserting at the current count, so the result is the new tab's index. The mask
  // names only text and parameter; iImage is ignored.
  int Add(const char16_t* text, LPARAM param) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = -1;
    item.lParam = param;
    return TabCtrl_InsertItem(tab_, TabCtrl_GetItemCount(tab_), &item);
  }
  RECT Rect(int i) {
    RECT r;
    EXPECT_TRUE(TabCtrl_GetItemRect(tab_, i, &r));
    return r;
  }
  // Taps the middle of the tab, so the tab must be scrolled into view first.
  void TapTab(int i) {
    const RECT r = Rect(i);
    Tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  HWND tab_ = nullptr;
};

TEST_F(TabControl, ItemsKeepTextAndParameterAndTheFirstIsCurrent) {
  Create();
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), -1);
  EXPECT_EQ(Add(u"Status", 11), 0);
  // The first tab becomes current on insertion; later ones leave the selection alone.
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 0);
  EXPECT_EQ(Add(u"#chan", 22), 1);
  EXPECT_EQ(Add(u"nick", 33), 2);
  EXPECT_EQ(TabCtrl_GetItemCount(tab_), 3);
  // Room for three characters and the terminator, so "#chan" comes back as "#ch".
  char16_t buf[4] = {};
  TCITEM got;
  got.mask = TCIF_TEXT | TCIF_PARAM;
  got.pszText = buf;
  got.cchTextMax = 4;
  ASSERT_TRUE(TabCtrl_GetItem(tab_, 1, &got));
  EXPECT_EQ(std::u16string(buf), u"#ch");
  EXPECT_EQ(got.lParam, 22);
  TCITEM set;
  set.mask = TCIF_TEXT;
  set.pszText = const_cast<LPWSTR>(u"renamed");
  ASSERT_TRUE(TabCtrl_SetItem(tab_, 2, &set));
  char16_t full[16] = {};
  // The mask in got still asks for the parameter as well, which the check on 33 below relies on.
  got.pszText = full;
  got.cchTextMax = 16;
  ASSERT_TRUE(TabCtrl_GetItem(tab_, 2, &got));
  EXPECT_EQ(std::u16string(full), u"renamed");
  EXPECT_EQ(got.lParam, 33);  // untouched by a text-only change
  // With three tabs, index 3 is the first invalid one.
  EXPECT_FALSE(TabCtrl_GetItem(tab_, 3, &got));
}

TEST_F(TabControl, TapOnTheSecondTabSelectsItAndNotifies) {
  Create();
  Add(u"Status", 1);
  Add(u"#zorby", 2);
  // Handles what creation and insertion left in the queue, so that the log cleared next holds only
  // what the tap causes.
  PumpMessages();
  Log().notes.clear();
  TapTab(1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 1);
  // The order matters: the parent is asked first, then told of the change, and the click comes
  // last.
  EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
  // The codes are unsigned in NMHDR; the cast shows the negative numbers that programs compare
  // with.
  EXPECT_EQ(static_cast<int>(TCN_SELCHANGE), -551);
  EXPECT_EQ(static_cast<int>(NM_CLICK), -2);
  // Entry 1 is TCN_SELCHANGE, as the order checked above fixes.
  EXPECT_EQ(Log().notes[1].id, 110);
  EXPECT_EQ(Log().notes[1].from, tab_);
  // The current tab again: only the click.
  Log().notes.clear();
  TapTab(1);
  EXPECT_EQ(Codes(), (std::vector<UINT>{NM_CLICK}));
}

TEST_F(TabControl, ParentCanRefuseTheChange) {
  Create();
  Add(u"Status", 1);
  Add(u"#zorby", 2);
  // A nonzero answer to TCN_SELCHANGING refuses the change; other notifications get 0.
  Log().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == TCN_SELCHANGING ? TRUE : 0; };
  TapTab(1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 0);
  EXPECT_TRUE(NotesWith(TCN_SELCHANGE).empty());
}

TEST_F(TabControl, ProgramSelectionSendsNothingAndReturnsTheOldOne) {
  Create();
  Add(u"a", 1);
  Add(u"b", 2);
  Add(u"c", 3);
  Log().notes.clear();
  // Returns the index that was current before, here 0 because the first tab added was selected.
  EXPECT_EQ(TabCtrl_SetCurSel(tab_, 2), 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 2);
  // An index out of range returns -1 and leaves the selection on tab 2.
  EXPECT_EQ(TabCtrl_SetCurSel(tab_, 7), -1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 2);
  EXPECT_TRUE(Log().notes.empty());
}

TEST_F(TabControl, InsertAndDeleteKeepTheCurrentTabWhereItIs) {
  Create();
  Add(u"a", 1);
  Add(u"b", 2);
  Add(u"c", 3);
  TabCtrl_SetCurSel(tab_, 1);
  TCITEM first;
  first.mask = TCIF_TEXT;
  first.pszText = const_cast<LPWSTR>(u"new");
  // Inserting before the current tab moves its index from 1 to 2, and deleting that new tab moves
  // it back to 1. The selection follows the tab, not the number.
  EXPECT_EQ(TabCtrl_InsertItem(tab_, 0, &first), 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 2);  // still "b"
  ASSERT_TRUE(TabCtrl_DeleteItem(tab_, 0));
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 1);
  // Deleting the current tab leaves none selected; no neighbour takes its place.
  ASSERT_TRUE(TabCtrl_DeleteItem(tab_, 1));
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), -1);  // the current tab went away
  EXPECT_EQ(TabCtrl_GetItemCount(tab_), 2);
  EXPECT_FALSE(TabCtrl_DeleteItem(tab_, 5));
  ASSERT_TRUE(TabCtrl_DeleteAllItems(tab_));
  EXPECT_EQ(TabCtrl_GetItemCount(tab_), 0);
}

TEST_F(TabControl, OwnerDrawRecordsForEveryTabCarryItsParameter) {
  Create(TCS_OWNERDRAWFIXED);
  Add(u"Status", 0x51);
  Add(u"#one", 0x52);
  Add(u"#two", 0x53);
  TabCtrl_SetCurSel(tab_, 1);
  // Cleared after the selection, so that only the repaint forced below is counted.
  Log().draws.clear();
  // Paints the selected tab yellow and the others grey. The pixel checks at the end then show that
  // the owner's painting reaches the screen with the right state.
  Log().onDraw = [](const DRAWITEMSTRUCT& dis) {
    HBRUSH b = CreateSolidBrush(dis.itemState & ODS_SELECTED ? RGB(255, 255, 0) : RGB(128, 128, 128));
    FillRect(dis.hDC, &dis.rcItem, b);
    DeleteObject(b);
  };
  InvalidateRect(tab_, nullptr, TRUE);
  Screen();
  ASSERT_EQ(Log().draws.size(), 3u);
  for (UINT i = 0; i < 3; ++i) {
    const DRAWITEMSTRUCT& d = Log().draws[i];
    EXPECT_EQ(d.CtlType, ODT_TAB);
    EXPECT_EQ(d.CtlID, 110u);
    EXPECT_EQ(d.itemID, i);
    // The parameters were given as 0x51, 0x52 and 0x53, so each equals 0x51 plus the tab's index.
    EXPECT_EQ(d.itemData, 0x51u + i);
    // Only the selected bit is compared; other state bits may be set.
    EXPECT_EQ(d.itemState & ODS_SELECTED, i == 1 ? ODS_SELECTED : 0u);
    EXPECT_EQ(d.hwndItem, tab_);
    EXPECT_EQ(d.rcItem, Rect(static_cast<int>(i)));
  }
  const RECT r1 = Rect(1);
  EXPECT_EQ(ScreenAt((r1.left + r1.right) / 2, r1.top + 2), RGB(255, 255, 0));
  const RECT r2 = Rect(2);
  EXPECT_EQ(ScreenAt((r2.left + r2.right) / 2, r2.top + 2), RGB(128, 128, 128));
}

TEST_F(TabControl, FixedSizeTabsSitSideBySide) {
  Create(TCS_OWNERDRAWFIXED);
  // Set before the first tab is measured, because the padding is part of the size taken from it.
  TabCtrl_SetPadding(tab_, 1, 1);
  Add(u"Status", 0);
  const RECT first = Rect(0);
  EXPECT_EQ(first.top, 0);
  EXPECT_EQ(first.left, 0);
  // As the tab set does: the status tab's size plus 20 wide, minus 5 high.
  const int w = first.right - first.left + 20;
  const int h = first.bottom - first.top - 5;
  TabCtrl_SetItemSize(tab_, w, h);
  // So the first tab was 22 high before the fixed size was set.
  EXPECT_EQ(h, 17);  // the row of tabs is 17 pixels high with the default font
  Add(u"#a-very-long-channel-name", 0);
  Add(u"q", 0);
  for (int i = 0; i < 3; ++i) {
    // Tab i runs from i * w to (i + 1) * w whatever its caption, so neither the long name nor "q"
    // changes the width.
    EXPECT_EQ(Rect(i), (RECT{i * w, 0, (i + 1) * w, h})) << i;
  }
  TCHITTESTINFO hit;
  // Three pixels into the second tab; the later point is as far past the end of the third.
  hit.pt = POINT{w + 3, 5};
  EXPECT_EQ(TabCtrl_HitTest(tab_, &hit), 1);
  EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
  hit.pt = POINT{3 * w + 3, 5};
  EXPECT_EQ(TabCtrl_HitTest(tab_, &hit), -1);
  EXPECT_EQ(hit.flags, TCHT_NOWHERE);
}

TEST_F(TabControl, CaptionWidthAndPaddingSizeFreeTabs) {
  Create();
  Add(u"ab", 0);
  Add(u"a much longer caption", 0);
  const int narrow = Rect(0).right - Rect(0).left;
  const int wide = Rect(1).right - Rect(1).left;
  EXPECT_GT(wide, narrow + 40);
  EXPECT_EQ(Rect(1).left, Rect(0).right);
  TabCtrl_SetPadding(tab_, 10, 3);
  // The default padding is 6 on each side. With 10 instead, the tab grows by 2 * 4 = 8 pixels.
  EXPECT_EQ(Rect(0).right - Rect(0).left, narrow - 2 * 6 + 2 * 10);
}

TEST_F(TabControl, RowThatDoesNotFitScrollsWithTheArrows) {
  // Six tabs of 60 need 360 pixels. The two arrows take 14 each, which leaves 172 of the 200 for
  // tabs.
  Create(TCS_OWNERDRAWFIXED, 200);
  TabCtrl_SetItemSize(tab_, 60, 17);
  for (int i = 0; i < 6; ++i) Add(u"tab", i);
  EXPECT_EQ(Rect(0).left, 0);
  // The arrows take the right end of the row: right arrow last.
  Tap(200 - 4, 8);
  // One tap on the arrow scrolls by one whole tab.
  EXPECT_EQ(Rect(0).left, -60);
  EXPECT_EQ(Rect(1).left, 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 0);  // scrolling picks nothing
  TapTab(1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab_), 1);
  // More taps than there are tabs to scroll; the surplus must not push the row further.
  for (int i = 0; i < 10; ++i) Tap(200 - 4, 8);
  // The last tab stops at the arrows.
  EXPECT_LE(Rect(5).right, 200 - 2 * 14);
  // Together with the check above, the last tab ends between 113 and 172, so the gap before the
  // arrows is narrower than one tab.
  EXPECT_GT(Rect(5).right, 200 - 2 * 14 - 60);
  const LONG scrolledRight = Rect(5).right;
  // x = 182 falls in the left arrow, which covers 172 to 185.
  Tap(200 - 14 - 4, 8);  // left arrow
  EXPECT_EQ(Rect(5).right, scrolledRight + 60);
  // Picking a hidden tab by program brings it into view.
  TabCtrl_SetCurSel(tab_, 0);
  EXPECT_EQ(Rect(0).left, 0);
  TabCtrl_SetCurSel(tab_, 5);
  // Both edges are checked: the tab must be wholly in view, clear of the arrows.
  EXPECT_LE(Rect(5).right, 200 - 2 * 14);
  EXPECT_GE(Rect(5).left, 0);
}

TEST_F(TabControl, DisplayAreaLiesBelowTheRow) {
  Create();
  TabCtrl_SetItemSize(tab_, 50, 17);
  RECT r{0, 0, 240, 200};
  // FALSE turns the control's rectangle into the display area, TRUE goes the other way, so the
  // second call has to restore the first rectangle exactly.
  TabCtrl_AdjustRect(tab_, FALSE, &r);
  EXPECT_GE(r.top, 17);
  EXPECT_LT(r.top, 24);
  EXPECT_LT(r.bottom, 200);
  TabCtrl_AdjustRect(tab_, TRUE, &r);
  EXPECT_EQ(r, (RECT{0, 0, 240, 200}));
}

TEST_F(TabControl, DefaultLookShowsCaptions) {
  Create();
  Add(u"Status", 0);
  Add(u"#zorby", 0);
  const RECT r = Rect(0);
  // Counts dark pixels in the first tab as a sign of its caption, judging by the lowest byte of
  // the pixel alone.
  int dark = 0;
  const Surface& s = Screen();
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if ((s.at(x, y) & 0xFF) < 100) ++dark;
  EXPECT_GT(dark, 15);
  // This point lies below the row, in the display area.
  EXPECT_EQ(ScreenAt(120, 150), GetSysColor(COLOR_BTNFACE));
}

}  // namespace
}  // namespace cctest
