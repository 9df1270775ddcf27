// The list box: selection by stylus and keys, notifications, scrolling.
#include "controls_fixture.h"

namespace ctltest {
namespace {

// Checks how a list box selects, scrolls, sorts and notifies, with input from stylus, keys and
// program messages. MakeList fills a list and empties the log, RowY finds where to tap, and Cur
// reads back the selection. RowY counts rows from the top of the visible part, so after scrolling,
// row 0 is no longer item 0.
class ListBox : public ControlTest {
 protected:
  HWND MakeList(DWORD style, int count, int height = 100) {
    HWND l = Make(WC_LISTBOX, WS_BORDER | style, 5006, 10, 20, 150, height);
    for (int i = 0; i < count; ++i) {
      const std::u16string t = u"entry " + std::u16string(1, static_cast<char16_t>(u'a' + i));
      SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
    }
    PumpMessages();
    Log().notes.clear();
    return l;
  }
  int ItemH(HWND l) { return static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0)); }
  // The 1 skips the border and the half height aims at the middle of the row: with items 16 high,
  // row 2 is 1 + 32 + 8 = 41 below the top.
  int RowY(HWND l, int row) { return ScreenRect(l).top + 1 + row * ItemH(l) + ItemH(l) / 2; }
  static LRESULT Cur(HWND l) { return SendMessage(l, LB_GETCURSEL, 0, 0); }
};

TEST_F(ListBox, TapSelectsAndNotifiesWhenAskedTo) {
  HWND l = MakeList(LBS_NOTIFY, 5);
  Tap(40, RowY(l, 2));
  EXPECT_EQ(Cur(l), 2);
  EXPECT_EQ(GetFocus(), l);
  Tap(40, RowY(l, 2));  // same item again: a double tap, no new selection
  const std::vector<WORD> codes = Codes(l);
  EXPECT_EQ(codes, (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE, LBN_DBLCLK}));
  HWND quiet = Make(WC_LISTBOX, 0, 7, 170, 20, 60, 100);
  SendMessage(quiet, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x"));
  // This list starts at 170, 20, so the tap falls in its first row. It selects, but without
  // LBS_NOTIFY the parent hears nothing.
  Tap(180, 25);
  EXPECT_EQ(SendMessage(quiet, LB_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(Codes(quiet).empty());
}

TEST_F(ListBox, KeysMoveTheSelectionAndScrollIt) {
  HWND l = MakeList(LBS_NOTIFY, 20);
  SetFocus(l);
  Log().notes.clear();
  // Nothing is selected yet, so the first Down picks item 0 rather than item 1.
  Key(VK_DOWN);
  EXPECT_EQ(Cur(l), 0);
  Key(VK_END);
  EXPECT_EQ(Cur(l), 19);
  // The border takes a pixel at the top and the bottom, and a partly visible row does not count.
  // With items 16 high, 98 / 16 gives 6 rows, so End puts item 14 on top.
  const int rows = (100 - 2) / ItemH(l);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 20 - rows);
  Key(VK_UP);
  Key(VK_HOME);
  Key(VK_HOME);  // no change, no notification
  EXPECT_EQ(Cur(l), 0);
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 0);
  int changes = 0;
  for (WORD c : Codes(l)) changes += c == LBN_SELCHANGE;
  // Down, End, Up and the first Home each change the selection.
  EXPECT_EQ(changes, 4);
}

TEST_F(ListBox, DragScrollsWithoutSelecting) {
  HWND l = MakeList(LBS_NOTIFY, 20);
  // Moving up by three item heights scrolls three rows, and a press that turns into a drag leaves
  // the selection alone.
  Drag(40, RowY(l, 4), 40, RowY(l, 4) - 3 * ItemH(l));
  EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), 3);
  EXPECT_EQ(Cur(l), LB_ERR);
  Tap(40, RowY(l, 0));
  EXPECT_EQ(Cur(l), 3);
}

TEST_F(ListBox, ProgramCallsAndSorting) {
  HWND l = MakeList(LBS_SORT, 0);
  for (auto t : {u"#zorby", u"#Alpha", u"#beta"})
    SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  std::vector<char16_t> buf(32);
  SendMessage(l, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf.data()));
  EXPECT_EQ(std::u16string(buf.data()), u"#beta");
  EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 2, 0), 6);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"#ALPHA")),
            0);
  // The search begins after the given index, so item 0 is passed over though it matches too.
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, 0, reinterpret_cast<LPARAM>(u"#")), 1);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 2, 0), 2);
  EXPECT_EQ(SendMessage(l, LB_SETITEMDATA, 2, 99), LB_OKAY);
  // The return value is the count left. Items above the deleted one move down, and both the
  // selection and the stored 99 follow theirs from 2 to 1.
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(Cur(l), 1);
  EXPECT_EQ(SendMessage(l, LB_GETITEMDATA, 1, 0), 99);
  // LB_ERR is also the normal answer when -1 clears the selection, so it does not signal failure
  // here.
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
  EXPECT_EQ(Cur(l), LB_ERR);
  EXPECT_TRUE(Codes(l).empty());
  SendMessage(l, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(l, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBox, SelectedRowIsPaintedInTheHighlightColour) {
  HWND l = MakeList(0, 3);
  SendMessage(l, LB_SETCURSEL, 1, 0);
  const Surface& s = Screen();
  const std::uint32_t highlight = PixelFromColorref(GetSysColor(COLOR_HIGHLIGHT));
  // The list spans x 10 to 160, so 150 lies right of the short text and shows the row's
  // background.
  EXPECT_EQ(s.at(150, RowY(l, 1)), highlight);
  EXPECT_NE(s.at(150, RowY(l, 0)), highlight);
}

}  // namespace
}  // namespace ctltest
