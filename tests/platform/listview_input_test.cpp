// The list view under the stylus and keys: selection with its notifications,
// clicks, hit tests, scrolling and the context menu.
#include "commctrl_fixture.h"

namespace cctest {
namespace {

// The control sits away from the origin: item rectangles count from its own corner, and adding kX
// and kY turns them into the screen points that taps need.
constexpr int kX = 10;
constexpr int kY = 20;

class ListViewInput : public CommonControlTest {
 protected:
  // Builds lv_ with two columns, 80 and 60 wide. Clearing the notes comes last, after the pump, so
  // that a test counts only the notifications it causes itself.
  void Create(DWORD style, DWORD exStyle = 0, int rows = 5, int height = 150) {
    lv_ = Make(WC_LISTVIEW, style, kX, kY, 200, height);
    ASSERT_NE(lv_, nullptr);
    if (exStyle) ListView_SetExtendedListViewStyle(lv_, exStyle);
    AddColumns(lv_, {{u"Name", 80}, {u"Value", 60}});
    std::vector<std::vector<std::u16string>> data;
    // Names repeat after 26 rows, row 26 being "row A" again, so the 40-row tests go by index and
    // not by text.
    for (int i = 0; i < rows; ++i) data.push_back({u"row " + std::u16string(1, u'A' + i % 26), u"v"});
    AddRows(lv_, data);
    PumpMessages();
    Log().notes.clear();
  }
  RECT ItemRect(int i, int code = LVIR_BOUNDS) {
    RECT r;
    EXPECT_TRUE(ListView_GetItemRect(lv_, i, &r, code));
    return r;
  }
  // A screen point inside item i, x pixels into its row.
  POINT OnItem(int i, int x = 5) {
    const RECT r = ItemRect(i);
    return POINT{kX + r.left + x, kY + (r.top + r.bottom) / 2};
  }
  void TapItem(int i, int x = 5) {
    const POINT p = OnItem(i, x);
    Tap(p.x, p.y);
  }
  HWND lv_ = nullptr;
};

TEST_F(ListViewInput, TapSelectsTheRowAndReportsOldAndNewStateThenClick) {
  Create(LVS_REPORT | LVS_SINGLESEL);
  TapItem(1);
  EXPECT_EQ(GetFocus(), lv_);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 1);
  TapItem(3);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 3);

  const auto changed = NotesWith(LVN_ITEMCHANGED);
  // One change from the first tap, as row 1 gains selection and focus together, and three from the
  // second, which ends with row 3 gaining both.
  ASSERT_EQ(changed.size(), 4u);
  EXPECT_EQ(changed[0].lv.iItem, 1);
  EXPECT_EQ(changed[0].lv.uOldState, 0u);
  EXPECT_EQ(changed[0].lv.uNewState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(changed[0].lv.uChanged, LVIF_STATE);
  // AddRows gives row i the parameter 100 + i.
  EXPECT_EQ(changed[0].lv.lParam, 101);
  EXPECT_EQ(changed[1].lv.iItem, 1);  // the old row loses its selection first
  EXPECT_EQ(changed[1].lv.uOldState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(changed[1].lv.uNewState, LVIS_FOCUSED);
  EXPECT_EQ(changed[3].lv.iItem, 3);
  EXPECT_EQ(changed[3].lv.uNewState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(changed[0].id, 7);
  EXPECT_EQ(changed[0].from, lv_);

  const auto clicks = NotesWith(NM_CLICK);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[0].act.iItem, 1);
  EXPECT_EQ(clicks[1].act.iItem, 3);
  // Each click comes after the change it made.
  const auto codes = Codes();
  const auto firstClick = std::find(codes.begin(), codes.end(), NM_CLICK);
  const auto firstChange = std::find(codes.begin(), codes.end(), LVN_ITEMCHANGED);
  EXPECT_LT(firstChange - codes.begin(), firstClick - codes.begin());
}

TEST_F(ListViewInput, ParentCanRefuseAChange) {
  Create(LVS_REPORT | LVS_SINGLESEL);
  // Set after Create, so inserting the rows is not affected. TRUE in answer to LVN_ITEMCHANGING
  // vetoes the change; the tap asks just once, for selection and focus together.
  Log().onNotify = [](NMHDR* hdr) -> LRESULT { return hdr->code == LVN_ITEMCHANGING ? TRUE : 0; };
  TapItem(2);
  EXPECT_EQ(ListView_GetSelectedCount(lv_), 0);
  EXPECT_TRUE(NotesWith(LVN_ITEMCHANGED).empty());
  EXPECT_EQ(NotesWith(LVN_ITEMCHANGING).size(), 1u);
}

TEST_F(ListViewInput, TapOnEmptySpaceDropsTheSelectionAndClicksNowhere) {
  Create(LVS_REPORT | LVS_SINGLESEL, 0, 2);
  TapItem(0);
  // Two rows end well above y = 140, and the control is 150 high, so this lands inside the list
  // but on no row. The click is still reported, with item -1.
  Tap(kX + 20, kY + 140);
  EXPECT_EQ(ListView_GetSelectedCount(lv_), 0);
  const auto clicks = NotesWith(NM_CLICK);
  ASSERT_EQ(clicks.size(), 2u);
  EXPECT_EQ(clicks[1].act.iItem, -1);
}

TEST_F(ListViewInput, SecondTapOnTheSameItemSoonIsADoubleClick) {
  Create(LVS_REPORT | LVS_SINGLESEL);
  TapItem(2);
  backend_->AdvanceClock(100);
  TapItem(2);
  const auto dbl = NotesWith(NM_DBLCLK);
  ASSERT_EQ(dbl.size(), 1u);
  EXPECT_EQ(dbl[0].act.iItem, 2);
  // Moves the virtual clock past the double-click time, so the next tap counts as a fresh first
  // one.
  backend_->AdvanceClock(2000);
  TapItem(2);
  EXPECT_EQ(NotesWith(NM_DBLCLK).size(), 1u);
}

TEST_F(ListViewInput, HitTestByItemAndBySubItem) {
  Create(LVS_REPORT | LVS_SINGLESEL);
  const RECT row1 = ItemRect(1);
  const int y = (row1.top + row1.bottom) / 2;
  struct Case {
    POINT pt;
    int item;
    UINT flags;
    int subItem;  // from the sub-item hit test
    int subHitItem;
  };
  // With columns of 80 and 60, x = 100 and 130 fall in the second column and 150 is past the end
  // at 140. Points count from the control's corner, so y = 400 lies below its height of 150.
  const Case cases[] = {
      {{20, y}, 1, LVHT_ONITEMLABEL, 0, 1},
      {{100, y}, -1, LVHT_NOWHERE, 1, 1},  // the second column is not the item itself
      {{130, y}, -1, LVHT_NOWHERE, 1, 1},
      {{150, y}, -1, LVHT_NOWHERE, -1, -1},   // right of every column
      {{20, 2}, -1, LVHT_ABOVE, -1, -1},      // on the header
      {{20, 140}, -1, LVHT_NOWHERE, -1, -1},  // below the last row
      {{20, 400}, -1, LVHT_BELOW, -1, -1},
  };
  for (const Case& c : cases) {
    LVHITTESTINFO info;
    info.pt = c.pt;
    EXPECT_EQ(ListView_HitTest(lv_, &info), c.item) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(info.flags, c.flags) << c.pt.x << "," << c.pt.y;
    LVHITTESTINFO sub;
    sub.pt = c.pt;
    EXPECT_EQ(ListView_SubItemHitTest(lv_, &sub), c.subHitItem) << c.pt.x << "," << c.pt.y;
    if (c.subHitItem >= 0) {
      EXPECT_EQ(sub.iSubItem, c.subItem) << c.pt.x << "," << c.pt.y;
    }
  }
  // The same point at x = 100 that missed before now hits, as the whole row counts as the item.
  ListView_SetExtendedListViewStyle(lv_, LVS_EX_FULLROWSELECT);
  LVHITTESTINFO info;
  info.pt = POINT{100, y};
  EXPECT_EQ(ListView_HitTest(lv_, &info), 1);
  EXPECT_EQ(info.flags, LVHT_ONITEMLABEL);
}

TEST_F(ListViewInput, SubItemRectanglesFollowTheColumns) {
  Create(LVS_REPORT);
  RECT bounds = ItemRect(2);
  RECT sub;
  ASSERT_TRUE(ListView_GetSubItemRect(lv_, 2, 1, LVIR_BOUNDS, &sub));
  EXPECT_EQ(sub.left, bounds.left + 80);
  EXPECT_EQ(sub.right, bounds.left + 140);
  EXPECT_EQ(sub.top, bounds.top);
  EXPECT_EQ(bounds.right - bounds.left, 140);
}

TEST_F(ListViewInput, StylusDragScrollsTheRows) {
  Create(LVS_REPORT | LVS_SINGLESEL, 0, 40);
  const RECT row0 = ItemRect(0);
  const int h = row0.bottom - row0.top;
  ASSERT_GT(h, 0);
  EXPECT_EQ(ListView_GetTopIndex(lv_), 0);
  const POINT start = OnItem(5);
  // One pixel more than three rows of travel still scrolls by whole rows: row 3 ends exactly where
  // row 0 was.
  Drag(start.x, start.y, start.x, start.y - 3 * h - 1);
  EXPECT_EQ(ListView_GetTopIndex(lv_), 3);
  EXPECT_EQ(ItemRect(3).top, row0.top);
  // A drag is no click.
  EXPECT_TRUE(NotesWith(NM_CLICK).empty());
  // Dragging down past the start stops at the first row.
  Drag(start.x, start.y - 2 * h, start.x, start.y + 10 * h);
  EXPECT_EQ(ListView_GetTopIndex(lv_), 0);
}

TEST_F(ListViewInput, KeysMoveTheSelectionAndKeepItInView) {
  Create(LVS_REPORT | LVS_SINGLESEL, 0, 40);
  const int page = ListView_GetCountPerPage(lv_);
  ASSERT_GT(page, 3);
  SetFocus(lv_);
  // Nothing is selected yet, so the first Down picks row 0 rather than row 1.
  Key(VK_DOWN);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 0);
  Key(VK_DOWN);
  Key(VK_DOWN);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 2);
  // Moves by a page less one row: with 8 rows to a page, from 2 to 9.
  Key(VK_NEXT);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 2 + page - 1);
  Key(VK_END);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 39);
  EXPECT_EQ(ListView_GetTopIndex(lv_), 40 - page);
  Key(VK_HOME);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 0);
  EXPECT_EQ(ListView_GetTopIndex(lv_), 0);
  Key(VK_UP);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 0);
  const auto keys = NotesWith(LVN_KEYDOWN);
  // Three Down, then one each of Next, End, Home and Up. The last one moved nothing and is
  // reported all the same.
  EXPECT_EQ(keys.size(), 7u);
}

TEST_F(ListViewInput, ProgramScrollingAndEnsureVisible) {
  Create(LVS_REPORT, 0, 40);
  const int h = ItemRect(0).bottom - ItemRect(0).top;
  ASSERT_TRUE(ListView_Scroll(lv_, 0, 4 * h));
  EXPECT_EQ(ListView_GetTopIndex(lv_), 4);
  ASSERT_TRUE(ListView_Scroll(lv_, 0, -1));  // less than a row still moves one
  EXPECT_EQ(ListView_GetTopIndex(lv_), 3);
  ASSERT_TRUE(ListView_EnsureVisible(lv_, 30, FALSE));
  const int page = ListView_GetCountPerPage(lv_);
  // Scrolls just far enough to make row 30 the last visible one: with 8 rows to a page, 30 - 8 + 1
  // = 23.
  EXPECT_EQ(ListView_GetTopIndex(lv_), 30 - page + 1);
  ASSERT_TRUE(ListView_EnsureVisible(lv_, 1, FALSE));
  EXPECT_EQ(ListView_GetTopIndex(lv_), 1);
  ListView_Scroll(lv_, 0, 1000 * h);
  EXPECT_EQ(ListView_GetTopIndex(lv_), 40 - page);
}

TEST_F(ListViewInput, ListViewFlowsItemsInColumnsAndScrollsSideways) {
  lv_ = Make(WC_LISTVIEW, LVS_LIST, kX, kY, 150, 60);
  ListView_SetColumnWidth(lv_, 0, 47);
  std::vector<std::vector<std::u16string>> data;
  for (int i = 0; i < 17; ++i) data.push_back({u"item"});
  AddRows(lv_, data);
  const RECT r0 = ItemRect(0);
  const RECT r1 = ItemRect(1);
  // Three whole columns of 47 fit in the width of 150, so a third of the page is one column's
  // worth of items.
  const int perColumn = ListView_GetCountPerPage(lv_) / 3;
  ASSERT_GT(perColumn, 0);
  EXPECT_EQ(r1.left, r0.left);
  EXPECT_EQ(r1.top, r0.bottom);
  const RECT next = ItemRect(perColumn);
  EXPECT_EQ(next.left, r0.left + 47);
  EXPECT_EQ(next.top, r0.top);
  EXPECT_EQ(ListView_GetColumnWidth(lv_, 0), 47);
  // Integer division rounds down to the first item of the last column: with 3 items to a column,
  // 16 / 3 * 3 = 15.
  const int lastColumnStart = ((17 - 1) / perColumn) * perColumn;
  ListView_EnsureVisible(lv_, 16, FALSE);
  EXPECT_GT(ListView_GetTopIndex(lv_), 0);
  EXPECT_LE(ListView_GetTopIndex(lv_), lastColumnStart);
  // A tap picks the item under it in the scrolled view.
  const int top = ListView_GetTopIndex(lv_);
  const RECT topRect = ItemRect(top);
  Tap(kX + topRect.left + 4, kY + topRect.top + 2);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), top);
}

TEST_F(ListViewInput, SecondaryClickSelectsTheItemAndAsksForTheContextMenu) {
  Create(LVS_REPORT | LVS_SINGLESEL);
  const POINT p = OnItem(3);
  Push(InputEvent::Kind::SecondaryClick, p.x, p.y);
  PumpMessages();
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 3);
  ASSERT_EQ(Log().contextMenus.size(), 1u);
  EXPECT_EQ(Log().contextMenus[0].x, p.x);
  EXPECT_EQ(Log().contextMenus[0].y, p.y);
  // The gesture is no click.
  EXPECT_TRUE(NotesWith(NM_CLICK).empty());
}

TEST_F(ListViewInput, HeaderTapReportsTheColumn) {
  Create(LVS_REPORT);
  const RECT row0 = ItemRect(0);
  // x = 100 lies in the second column, and half of the first row's top is the middle of the header
  // above it.
  Tap(kX + 100, kY + row0.top / 2);
  const auto clicks = NotesWith(LVN_COLUMNCLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].lv.iSubItem, 1);
  EXPECT_EQ(ListView_GetSelectedCount(lv_), 0);
}

TEST_F(ListViewInput, NoHeaderStyleStartsRowsAtTheTop) {
  Create(LVS_REPORT | LVS_NOCOLUMNHEADER);
  EXPECT_EQ(ItemRect(0).top, 0);
  HWND framed = Make(WC_LISTVIEW, LVS_REPORT | LVS_NOCOLUMNHEADER | WS_BORDER, 0, 200, 100, 40, 9);
  AddColumns(framed, {{u"x", 50}});
  AddRows(framed, {{u"a"}});
  RECT r;
  ASSERT_TRUE(ListView_GetItemRect(framed, 0, &r, LVIR_BOUNDS));
  // The one-pixel border shifts the row, since item rectangles count from the window's outer
  // corner.
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.left, 1);
}

}  // namespace
}  // namespace cctest

namespace cctest {
namespace {

TEST_F(ListViewInput, ScrollBarRequestsMoveTheRows) {
  Create(LVS_REPORT | WS_VSCROLL, 0, 40);
  const int page = ListView_GetCountPerPage(lv_);
  struct Step {
    WORD code;
    WORD pos;
    int expected;
  };
  // Line down, page down, thumb, line up, top, bottom.
  const Step steps[] = {{1, 0, 1}, {3, 0, 1 + page}, {5, 12, 12}, {0, 0, 11}, {6, 0, 0}, {7, 0, 40 - page}};
  for (const Step& st : steps) {
    SendMessage(lv_, WM_VSCROLL, MAKEWPARAM(st.code, st.pos), 0);
    EXPECT_EQ(ListView_GetTopIndex(lv_), st.expected) << "code " << st.code;
  }
}

}  // namespace
}  // namespace cctest
