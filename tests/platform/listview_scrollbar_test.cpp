// The list view's and the list box's own scroll bars: they show what is in
// view, hide when everything fits and move the list when the stylus works
// them.
#include "commctrl_fixture.h"
#include "platform/scrollbar.h"

namespace cctest {
namespace {

// The tests change a list's rows, size or scroll position and check that its scroll bar agrees
// with what is in view. Bar reads the range, page and position, Shown tells whether the bar is
// visible, and the list's top index is the usual yardstick for the position. Report builds a
// filled report list and lets its messages settle before a test looks at it. Stylus input is
// queued with Push and takes effect when the messages are pumped, which DragThumb does itself. The
// list box test borrows the same helpers.
constexpr int kX = 10;
constexpr int kY = 20;

SCROLLINFO Bar(HWND hwnd, int bar) {
  SCROLLINFO si;
  // The live drag position is not among the values asked for. The thumb test queries SIF_TRACKPOS
  // by itself.
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  EXPECT_TRUE(GetScrollInfo(hwnd, bar, &si));
  return si;
}

bool Shown(HWND hwnd, int bar) {
  SCROLLBARINFO sbi;
  EXPECT_TRUE(GetScrollBarInfo(hwnd, bar == SB_VERT ? OBJID_VSCROLL : OBJID_HSCROLL, &sbi));
  // Element 0 of rgstate describes the bar as a whole, the later ones its arrows and shafts.
  return (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

std::vector<std::vector<std::u16string>> Rows(int n) {
  std::vector<std::vector<std::u16string>> rows;
  // The letter starts over after 26 rows: row 27 gives 27 % 26 = 1 and is "nickb" again. Names are
  // therefore not unique in longer lists.
  for (int i = 0; i < n; ++i) rows.push_back({u"nick" + std::u16string(1, u'a' + i % 26), u"x"});
  return rows;
}

class ListViewBars : public CommonControlTest {
 protected:
  HWND Report(DWORD style, int w, int h, std::vector<std::pair<std::u16string, int>> columns, int rows) {
    HWND lv = Make(WC_LISTVIEW, LVS_REPORT | style, kX, kY, w, h);
    EXPECT_NE(lv, nullptr);
    AddColumns(lv, columns);
    AddRows(lv, Rows(rows));
    // Gets the first layout and painting out of the way, so later checks see only what the test
    // itself causes.
    PumpMessages();
    return lv;
  }
  // Presses the vertical bar's thumb, drags it by dy and, unless told to
  // hold on, lets go.
  void DragThumb(HWND hwnd, int dy, bool release = true) {
    SCROLLBARINFO sbi;
    // A failure here leaves this helper only, and the calling test carries on.
    ASSERT_TRUE(GetScrollBarInfo(hwnd, OBJID_VSCROLL, &sbi));
    const int x = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
    // The thumb's ends are measured from the top of the bar, while the bar's rectangle is on the
    // screen. With a bar top of 20 and a thumb from 17 to 57, the press lands at 20 + 37 = 57.
    const int y = sbi.rcScrollBar.top + (sbi.xyThumbTop + sbi.xyThumbBottom) / 2;
    Push(InputEvent::Kind::StylusDown, x, y);
    // The drag goes in two steps, so a dy of 40 passes through 20 first.
    Push(InputEvent::Kind::StylusMove, x, y + dy / 2);
    Push(InputEvent::Kind::StylusMove, x, y + dy);
    if (release) Push(InputEvent::Kind::StylusUp, x, y + dy);
    PumpMessages();
  }
};

TEST_F(ListViewBars, VerticalBarShowsTheRowsThePageAndTheTopRow) {
  HWND lv = Report(WS_VSCROLL, 200, 150, {{u"Name", 120}}, 40);
  ASSERT_TRUE(Shown(lv, SB_VERT));
  const int page = ListView_GetCountPerPage(lv);
  SCROLLINFO si = Bar(lv, SB_VERT);
  EXPECT_EQ(si.nMin, 0);
  // The range ends at the last row's index, so 40 rows give 39.
  EXPECT_EQ(si.nMax, 39);
  EXPECT_EQ(static_cast<int>(si.nPage), page);
  EXPECT_EQ(si.nPos, 0);
  // Every way of scrolling moves the bar with the rows.
  SendMessage(lv, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(Bar(lv, SB_VERT).nPos, ListView_GetTopIndex(lv));
  ListView_EnsureVisible(lv, 39, FALSE);
  // The last position that still fills the page. With 7 rows to a page it would be 33, showing
  // rows 33 to 39.
  EXPECT_EQ(Bar(lv, SB_VERT).nPos, 40 - page);
  // Keys go to the focused window, so the list needs the focus before VK_HOME.
  SetFocus(lv);
  Key(VK_HOME);
  EXPECT_EQ(Bar(lv, SB_VERT).nPos, 0);
  // This drags the rows, not the bar: the stylus moves up 80 pixels inside the list, which brings
  // later rows into view.
  Drag(kX + 20, kY + 120, kX + 20, kY + 40);
  EXPECT_GT(ListView_GetTopIndex(lv), 0);
  EXPECT_EQ(Bar(lv, SB_VERT).nPos, ListView_GetTopIndex(lv));
}

TEST_F(ListViewBars, BarHidesWhenEverythingFitsAndReturnsWhenItNoLongerDoes) {
  HWND lv = Report(WS_VSCROLL, 200, 150, {{u"Name", 120}}, 3);
  EXPECT_FALSE(Shown(lv, SB_VERT));
  RECT rc;
  GetClientRect(lv, &rc);
  EXPECT_EQ(rc.right, 200);  // no room kept for a hidden bar
  AddRows(lv, Rows(37));
  EXPECT_TRUE(Shown(lv, SB_VERT));
  EXPECT_EQ(Bar(lv, SB_VERT).nMax, 39);
  // Scrolls to the end first, so the deletions below have a top row to pull back.
  ListView_EnsureVisible(lv, 39, FALSE);
  // Deleting from the end pulls the top back and, at last, hides the bar.
  while (ListView_GetItemCount(lv) > 3) ListView_DeleteItem(lv, ListView_GetItemCount(lv) - 1);
  EXPECT_EQ(ListView_GetTopIndex(lv), 0);
  EXPECT_FALSE(Shown(lv, SB_VERT));
  AddRows(lv, Rows(30));
  EXPECT_TRUE(Shown(lv, SB_VERT));
  ListView_DeleteAllItems(lv);
  EXPECT_FALSE(Shown(lv, SB_VERT));
}

TEST_F(ListViewBars, WithRedrawingOffABatchMovesNeitherBarNorPaintUntilItIsBackOn) {
  HWND lv = Report(WS_VSCROLL, 200, 150, {{u"Name", 120}}, 3);
  ASSERT_FALSE(Shown(lv, SB_VERT));
  SendMessage(lv, WM_SETREDRAW, FALSE, 0);
  AddRows(lv, Rows(37));
  ListView_DeleteItem(lv, 0);
  RECT dirty;
  // Relies on the pump in Report having left nothing to paint. Adding and deleting rows must not
  // mark anything dirty while redrawing is off.
  EXPECT_FALSE(GetUpdateRect(lv, &dirty, FALSE));
  EXPECT_FALSE(Shown(lv, SB_VERT));
  EXPECT_EQ(ListView_GetItemCount(lv), 39);  // the items themselves are there at once
  SendMessage(lv, WM_SETREDRAW, TRUE, 0);
  EXPECT_TRUE(Shown(lv, SB_VERT));
  // 3 + 37 - 1 = 39 rows, so the last index is 38. Turning redrawing on has to catch up the range
  // without another change to the list.
  EXPECT_EQ(Bar(lv, SB_VERT).nMax, 38);
  EXPECT_TRUE(GetUpdateRect(lv, &dirty, FALSE));
  // Back on, every change moves the bar again.
  AddRows(lv, Rows(1));
  EXPECT_EQ(Bar(lv, SB_VERT).nMax, 39);
}

TEST_F(ListViewBars, ResizingChangesThePageAndCanHideTheBar) {
  HWND lv = Report(WS_VSCROLL, 200, 150, {{u"Name", 120}}, 12);
  ASSERT_TRUE(Shown(lv, SB_VERT));
  const UINT small = Bar(lv, SB_VERT).nPage;
  // Twelve rows overflow a height of 150 but fit in 300. Going back to 150 must give the same page
  // as before.
  SetWindowPos(lv, nullptr, 0, 0, 200, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(Shown(lv, SB_VERT));
  SetWindowPos(lv, nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(Shown(lv, SB_VERT));
  EXPECT_EQ(Bar(lv, SB_VERT).nPage, small);
}

TEST_F(ListViewBars, DraggingTheThumbMovesTheRowsWhileItIsHeld) {
  HWND lv = Report(WS_VSCROLL, 200, 150, {{u"Name", 120}}, 60);
  DragThumb(lv, 40, false);
  const int during = ListView_GetTopIndex(lv);
  EXPECT_GT(during, 0);
  SCROLLINFO track;
  track.fMask = SIF_TRACKPOS;
  ASSERT_TRUE(GetScrollInfo(lv, SB_VERT, &track));
  // While the thumb is held, the top row is the live track position.
  EXPECT_EQ(during, track.nTrackPos);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(lv, OBJID_VSCROLL, &sbi));
  // The stylus is lifted at the top of the bar, away from the last drag point. Letting go must
  // keep the row reached by the last move and not jump to the place of release.
  Push(InputEvent::Kind::StylusUp, (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.top);
  PumpMessages();
  EXPECT_EQ(ListView_GetTopIndex(lv), during);
  EXPECT_EQ(Bar(lv, SB_VERT).nPos, during);
}

TEST_F(ListViewBars, TappingTheBarsArrowScrollsOneRow) {
  HWND lv = Report(WS_VSCROLL, 200, 150, {{u"Name", 120}}, 40);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(lv, OBJID_VSCROLL, &sbi));
  // Two pixels above the bar's lower end is inside the down arrow.
  Tap((sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2, sbi.rcScrollBar.bottom - 2);
  EXPECT_EQ(ListView_GetTopIndex(lv), 1);
  EXPECT_EQ(Bar(lv, SB_VERT).nPos, 1);
}

TEST_F(ListViewBars, WideColumnsScrollSidewaysByPixels) {
  HWND lv = Report(WS_HSCROLL, 100, 150, {{u"Name", 80}, {u"Value", 60}}, 3);
  ASSERT_TRUE(Shown(lv, SB_HORZ));
  SCROLLINFO si = Bar(lv, SB_HORZ);
  // Sideways the unit is the pixel: columns of 80 and 60 make 140, so the range ends at 139 and
  // the page is the width of 100.
  EXPECT_EQ(si.nMax, 139);
  EXPECT_EQ(static_cast<int>(si.nPage), 100);
  RECT before;
  ASSERT_TRUE(ListView_GetSubItemRect(lv, 0, 1, LVIR_BOUNDS, &before));
  SendMessage(lv, WM_HSCROLL, SB_LINERIGHT, 0);
  RECT after;
  ASSERT_TRUE(ListView_GetSubItemRect(lv, 0, 1, LVIR_BOUNDS, &after));
  EXPECT_LT(after.left, before.left);
  // The position must grow by exactly the distance the columns moved left.
  EXPECT_EQ(Bar(lv, SB_HORZ).nPos, before.left - after.left);
  // The hit test follows what is shown.
  LVHITTESTINFO hit;
  hit.pt = POINT{after.left + 2, (after.top + after.bottom) / 2};
  EXPECT_EQ(ListView_SubItemHitTest(lv, &hit), 0);
  EXPECT_EQ(hit.iSubItem, 1);
  SendMessage(lv, WM_HSCROLL, SB_RIGHT, 0);
  // The furthest position is 140 - 100 = 40.
  EXPECT_EQ(Bar(lv, SB_HORZ).nPos, 40);
  // Narrower columns fit: the bar goes and the view comes back to the left.
  ListView_SetColumnWidth(lv, 1, 10);
  // 80 + 10 = 90 pixels fit into 100, so the old position of 40 has to be given up as well.
  EXPECT_FALSE(Shown(lv, SB_HORZ));
  ASSERT_TRUE(ListView_GetSubItemRect(lv, 0, 0, LVIR_BOUNDS, &after));
  EXPECT_EQ(after.left, 0);
}

// The channel user list: narrow, framed, both bars, one column as wide as
// the client area when it is made.
TEST_F(ListViewBars, UserListShapeShowsOnlyTheBarsItNeeds) {
  HWND lv = Make(WC_LISTVIEW, LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_NOCOLUMNHEADER | WS_VSCROLL | WS_HSCROLL,
                 180, 17, 60, 200, 0, WS_EX_CLIENTEDGE);
  ASSERT_NE(lv, nullptr);
  RECT rc;
  GetClientRect(lv, &rc);
  // The width is read while no bar takes up room, so the column fits exactly and needs no
  // horizontal bar.
  AddColumns(lv, {{u"", static_cast<int>(rc.right)}});
  AddRows(lv, Rows(4));
  PumpMessages();
  EXPECT_FALSE(Shown(lv, SB_VERT));
  EXPECT_FALSE(Shown(lv, SB_HORZ));
  AddRows(lv, Rows(40));
  EXPECT_TRUE(Shown(lv, SB_VERT));
  EXPECT_EQ(Bar(lv, SB_VERT).nMax, 43);
}

TEST_F(ListViewBars, ListViewScrollsItsColumnsOfItemsWithTheHorizontalBar) {
  HWND lv = Make(WC_LISTVIEW, LVS_LIST | WS_HSCROLL | WS_VSCROLL, kX, kY, 200, 100);
  AddRows(lv, Rows(60));
  // In this view the bar counts columns of items, not rows or pixels. One step right therefore
  // moves the position by 1 but the top index by a column's worth of items.
  ListView_SetColumnWidth(lv, 0, 50);
  PumpMessages();
  EXPECT_FALSE(Shown(lv, SB_VERT));
  ASSERT_TRUE(Shown(lv, SB_HORZ));
  const SCROLLINFO si = Bar(lv, SB_HORZ);
  EXPECT_EQ(si.nPage, 4u);  // 200 / 50
  EXPECT_GT(si.nMax, 4);
  SendMessage(lv, WM_HSCROLL, SB_LINERIGHT, 0);
  EXPECT_EQ(Bar(lv, SB_HORZ).nPos, 1);
  EXPECT_GT(ListView_GetTopIndex(lv), 0);
}

class ListBoxBars : public ListViewBars {};

TEST_F(ListBoxBars, BarFollowsTheItemsAndDrivesTheList) {
  HWND lb = Make(WC_LISTBOX, WS_VSCROLL | WS_BORDER, kX, kY, 120, 100);
  ASSERT_NE(lb, nullptr);
  for (int i = 0; i < 3; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"item"));
  EXPECT_FALSE(Shown(lb, SB_VERT));
  for (int i = 0; i < 30; ++i) SendMessage(lb, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"more"));
  ASSERT_TRUE(Shown(lb, SB_VERT));
  SCROLLINFO si = Bar(lb, SB_VERT);
  // 3 + 30 = 33 items, so the last index is 32.
  EXPECT_EQ(si.nMax, 32);
  EXPECT_GT(si.nPage, 0u);
  SendMessage(lb, WM_VSCROLL, SB_PAGEDOWN, 0);
  // The list starts at the top, so one page down makes the page size itself the new top index.
  EXPECT_EQ(SendMessage(lb, LB_GETTOPINDEX, 0, 0), static_cast<LRESULT>(si.nPage));
  EXPECT_EQ(Bar(lb, SB_VERT).nPos, static_cast<int>(si.nPage));
  DragThumb(lb, 30);
  EXPECT_EQ(Bar(lb, SB_VERT).nPos, SendMessage(lb, LB_GETTOPINDEX, 0, 0));
  EXPECT_GT(Bar(lb, SB_VERT).nPos, static_cast<int>(si.nPage));
  // Selecting the first item brings it into view, which takes the bar back to 0 without a scroll
  // message.
  SendMessage(lb, LB_SETCURSEL, 0, 0);
  EXPECT_EQ(Bar(lb, SB_VERT).nPos, 0);
  SendMessage(lb, LB_RESETCONTENT, 0, 0);
  EXPECT_FALSE(Shown(lb, SB_VERT));
}

}  // namespace
}  // namespace cctest
