// The combo box: its drop-down list by stylus and keys, items, finds.
#include "controls_fixture.h"
#include "platform/scrollbar.h"

namespace ctltest {
namespace {

// Helpers for boxes holding alpha, bravo, charlie and delta at indexes 0 to 3. Tap points are
// worked out from the rectangles the box reports, so they hold for other field and row heights.
class Combo : public ControlTest {
 protected:
  // The height is the room for the field and the open list together, not the height of the closed
  // box. The log is emptied last, so a test sees just what it caused itself.
  HWND MakeCombo(DWORD style, int height = 120) {
    HWND c = Make(WC_COMBOBOX, WS_VSCROLL | style, 106, 10, 40, 150, height);
    for (auto t : {u"alpha", u"bravo", u"charlie", u"delta"}) {
      SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    }
    PumpMessages();
    Log().notes.clear();
    return c;
  }
  void TapArrow(HWND c) {
    // Five pixels in from the right edge, halfway down, lies on the arrow.
    const RECT r = ScreenRect(c);
    Tap(r.right - 5, (r.top + r.bottom) / 2);
  }
  RECT ListRect(HWND c) {
    RECT r{};
    SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&r));
    return r;
  }
  void TapRow(HWND c, int row) {
    const RECT r = ListRect(c);
    const int itemH = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
    // The 1 steps over the list's border and the half row aims at the middle. With rows of 16
    // pixels, row 2 is tapped 1 + 32 + 8 = 41 pixels below the top. Rows are counted from the
    // first one shown, so in a scrolled list row 0 is a later item.
    Tap(r.left + 20, r.top + 1 + row * itemH + itemH / 2);
  }
  static bool Dropped(HWND c) { return SendMessage(c, CB_GETDROPPEDSTATE, 0, 0) != 0; }
};

TEST_F(Combo, DropDownHasAnEditPartWithId1001AndKeepsItsFieldHeight) {
  HWND c = MakeCombo(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = GetDlgItem(c, kComboEditId);
  ASSERT_NE(edit, nullptr);
  std::u16string cls(16, u'\0');
  // GetClassName returns the length without the ending zero; cutting the string there lets it
  // compare equal to the bare name.
  cls.resize(static_cast<std::size_t>(GetClassName(edit, cls.data(), 16)));
  EXPECT_EQ(cls, u"edit");
  const RECT r = ScreenRect(c);
  EXPECT_EQ(r.bottom - r.top, 20);  // 120 was the room for the list
  // The style asks for a bar in the list, so the box must not keep it and show one beside its
  // field.
  EXPECT_EQ(GetWindowLong(c, GWL_STYLE) & WS_VSCROLL, 0);
  HWND list = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 7, 10, 100, 100, 100);
  EXPECT_EQ(GetDlgItem(list, kComboEditId), nullptr);
}

TEST_F(Combo, PickingWithTheStylusNotifiesInOrderAndFillsTheEdit) {
  HWND c = MakeCombo(CBS_DROPDOWN);
  HWND edit = GetDlgItem(c, kComboEditId);
  TapArrow(c);
  ASSERT_TRUE(Dropped(c));
  EXPECT_EQ(GetFocus(), edit);
  TapRow(c, 2);
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(Text(edit), u"charlie");
  EXPECT_EQ(Text(c), u"charlie");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  std::vector<WORD> codes;
  for (WORD code : Codes(c)) {
    // The focus notice is left out, so this test fixes the order of the other four: the owner
    // hears of the new selection before the list is reported closed.
    if (code != CBN_SETFOCUS) codes.push_back(code);
  }
  EXPECT_EQ(codes, (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(Combo, DropDownListOpensAnywhereAndClosesOnATapOutside) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SendMessage(c, CB_SETCURSEL, 1, 0);
  Log().notes.clear();
  const RECT r = ScreenRect(c);
  Tap(r.left + 10, r.top + 5);
  ASSERT_TRUE(Dropped(c));
  Tap(200, 300);  // outside: cancelled, nothing picked
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  // A cancelled list ends with CBN_SELENDCANCEL where a pick has CBN_SELCHANGE and CBN_SELENDOK;
  // both end with CBN_CLOSEUP.
  EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(Combo, KeysOpenMoveAndPick) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SetFocus(c);
  SendMessage(c, CB_SETCURSEL, 0, 0);
  // Emptied after the focus is set, so CBN_SETFOCUS is not part of the sequence checked at the
  // end.
  Log().notes.clear();
  Key(VK_DOWN);  // closed: the selection steps at once
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  KeyWith(VK_MENU, VK_DOWN);
  ASSERT_TRUE(Dropped(c));
  EXPECT_NE(SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);  // Enter and Escape are the list's
  // In the open list the arrows move a highlight, not the selection. Two steps down from 1 and
  // then Escape leave the selection at 1, and no CBN_SELCHANGE is sent.
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dropped(c));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  // This key opens the list again. The highlight starts from the selection, 1, and not from where
  // the cancelled moves ended, so one step down and Enter pick 2.
  Key(0x73);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP,
                                         CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(Combo, TypingInADropDownListJumpsToTheNextItemWithThatLetter) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Charlie two"));
  SetFocus(c);
  Log().notes.clear();
  // With nothing selected the search finds "charlie" at 2. The next one starts behind the
  // selection and ignores case, so "C" reaches "Charlie two" at 4. No item starts with "z", so the
  // selection stays and nothing is reported.
  Type(u"c");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  Type(u"C");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);
  Type(u"z");
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELCHANGE}));
  EXPECT_EQ(Text(c), u"Charlie two");
}

TEST_F(Combo, EditPartForwardsKeysAndNotificationsAsTheBoxsOwn) {
  HWND c = MakeCombo(CBS_DROPDOWN);
  HWND edit = GetDlgItem(c, kComboEditId);
  SetFocus(c);  // the box hands the focus to its edit part
  EXPECT_EQ(GetFocus(), edit);
  Type(u"x");
  Key(0x73);
  EXPECT_TRUE(Dropped(c));
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dropped(c));
  SetFocus(parent_);
  // The parent gets the edit part's notices as CBN_ codes from the box. Escape closes the list
  // without touching the typed text, so there is one pair of edit codes, for the "x".
  EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_DROPDOWN,
                                         CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
  // Setting the text by program also reports the change.
  Log().notes.clear();
  SetWindowText(c, u"typed");
  EXPECT_EQ(Text(edit), u"typed");
  EXPECT_EQ(Codes(c), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE}));
}

TEST_F(Combo, HidingOrDisablingTheBoxClosesItsList) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(Dropped(c));
  ShowWindow(c, SW_HIDE);
  EXPECT_FALSE(Dropped(c));
  ShowWindow(c, SW_SHOW);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  ASSERT_TRUE(Dropped(c));
  EnableWindow(c, FALSE);
  EXPECT_FALSE(Dropped(c));
  // A closed list that kept the capture would go on taking the stylus from other windows.
  EXPECT_EQ(GetCapture(), nullptr);
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);  // a disabled box does not open
  EXPECT_FALSE(Dropped(c));
}

TEST_F(Combo, ListOpensUpwardAtTheBottomOfTheScreen) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWN, 106, 0, 300, 220, 120);
  for (auto t : {u"one", u"two", u"three"}) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  const RECT list = ListRect(c);
  const RECT box = ScreenRect(c);
  // The list sits right on top of the box and does not cover the field. Its rows still run
  // downwards, so row 0 is "one".
  EXPECT_EQ(list.bottom, box.top);
  EXPECT_GE(list.top, 0);
  TapRow(c, 0);
  EXPECT_EQ(Text(c), u"one");
}

TEST_F(Combo, SortedInsertAndFinds) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWNLIST | CBS_SORT, 1102, 10, 40, 150, 100);
  for (auto t : {u"Undernet", u"efnet", u"Libera", u"DALnet", u"libera"}) {
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  std::u16string order;
  for (int i = 0; i < SendMessage(c, CB_GETCOUNT, 0, 0); ++i) {
    std::u16string t(static_cast<std::size_t>(SendMessage(c, CB_GETLBTEXTLEN, i, 0)), u'\0');
    // CB_GETLBTEXTLEN leaves the ending zero out but CB_GETLBTEXT writes it, hence one more place.
    std::vector<char16_t> buf(t.size() + 1);
    SendMessage(c, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(buf.data()));
    order += std::u16string(buf.data()) + u" ";
  }
  // Sorting ignores case, or "efnet" would come after "Undernet". Equal names keep the order they
  // were added in: "Libera", then "libera".
  EXPECT_EQ(order, u"DALnet efnet Libera libera Undernet ");
  // A search begins behind the start index and wraps round: "lib" from 2 gives 3, from 3 it comes
  // back to 2, and -1 begins at the top. CB_FINDSTRING accepts a beginning, CB_FINDSTRINGEXACT
  // needs the whole text, and CB_SELECTSTRING also selects what it finds.
  struct Case {
    UINT msg;
    int start;
    const char16_t* text;
    LRESULT expect;
  } cases[] = {
      {CB_FINDSTRING, -1, u"LIB", 2},        {CB_FINDSTRING, 2, u"lib", 3},
      {CB_FINDSTRING, 3, u"lib", 2},         {CB_FINDSTRING, -1, u"x", CB_ERR},
      {CB_FINDSTRINGEXACT, -1, u"EFNET", 1}, {CB_FINDSTRINGEXACT, -1, u"efn", CB_ERR},
      {CB_SELECTSTRING, -1, u"und", 4},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(SendMessage(c, k.msg, static_cast<WPARAM>(k.start), reinterpret_cast<LPARAM>(k.text)),
              k.expect);
  }
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(Text(c), u"Undernet");
  EXPECT_EQ(SendMessage(c, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u"zzz")), 0);  // insert never sorts
  // The selection stays with its item: "Undernet" moves from 4 to 5 when "zzz" goes in at 0.
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 5);
}

TEST_F(Combo, ItemDataDeleteAndReset) {
  HWND c = MakeCombo(CBS_DROPDOWN);
  EXPECT_EQ(SendMessage(c, CB_SETITEMDATA, 1, 0x1234), CB_OKAY);
  EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 1, 0), 0x1234);
  EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 9, 0), CB_ERR);
  SendMessage(c, CB_SETCURSEL, 2, 0);
  EXPECT_EQ(Text(c), u"charlie");
  // The answer is the number of items left. Those behind the deleted one move up with all they
  // carry: the selected "charlie" goes from 2 to 1, and the data 0x1234 of "bravo" from 1 to 0.
  EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 0, 0), 3);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(SendMessage(c, CB_GETITEMDATA, 0, 0), 0x1234);
  EXPECT_EQ(SendMessage(c, CB_DELETESTRING, 7, 0), CB_ERR);
  EXPECT_TRUE(Codes(c).empty());  // programs' changes are not reported
  SendMessage(c, CB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(Text(c), u"");
}

TEST_F(Combo, EditSelectionAndLimitGoToTheEditPart) {
  HWND c = MakeCombo(CBS_DROPDOWN);
  SendMessage(c, CB_LIMITTEXT, 3, 0);
  SetFocus(c);
  Type(u"abcdef");
  EXPECT_EQ(Text(c), u"abc");
  // Setting packs both ends into one parameter, start 1 in the low word and end 2 in the high
  // word, while reading back takes two pointers.
  SendMessage(c, CB_SETEDITSEL, 0, MAKELPARAM(1, 2));
  DWORD a = 0, b = 0;
  SendMessage(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  HWND list = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 7, 10, 100, 100, 100);
  // Without an edit part there is no text to limit, so the message is refused.
  EXPECT_EQ(SendMessage(list, CB_LIMITTEXT, 3, 0), CB_ERR);
}

TEST_F(Combo, DraggingTheOpenListScrollsInsteadOfPicking) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 9, 10, 40, 150, 80);
  for (int i = 0; i < 20; ++i) {
    const std::u16string t = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  }
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  const RECT r = ListRect(c);
  const int itemH = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
  // Pulls the content up by two row heights, starting on the last row shown. The release ends a
  // drag and not a tap, so nothing is picked and the list stays open.
  Drag(r.left + 20, r.bottom - 3, r.left + 20, r.bottom - 3 - 2 * itemH);
  EXPECT_TRUE(Dropped(c));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), CB_ERR);
  TapRow(c, 0);  // the first row shown is now the third item
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(Combo, OpenListWithMoreItemsThanRowsShowsABarThatScrollsIt) {
  HWND c = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 9, 10, 40, 150, 80);
  for (int i = 0; i < 20; ++i) {
    const std::u16string t = u"item " + std::u16string(1, static_cast<char16_t>(u'A' + i));
    SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  }
  SendMessage(c, CB_SHOWDROPDOWN, TRUE, 0);
  PumpMessages();
  const RECT r = ListRect(c);
  const int itemH = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
  // The 2 takes off the border at top and bottom; the division drops a row that is partly visible.
  const int rows = (r.bottom - r.top - 2) / itemH;
  ASSERT_LT(rows, 20);
  // The open list is a window of its own, so its bar is asked for there and not from the box.
  const HWND list = WindowFromPoint(POINT{r.left + 5, r.top + 5});
  ASSERT_NE(list, nullptr);
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(list, OBJID_VSCROLL, &sbi));
  ASSERT_EQ(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  // The range ends at the last index, 19 for 20 items, and the page is the number of whole rows.
  // The furthest position is therefore 20 - rows.
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(static_cast<int>(si.nPage), rows);
  EXPECT_EQ(si.nPos, 0);
  // Two taps on the down arrow: the list stays open, two rows further on.
  const int arrowX = (sbi.rcScrollBar.left + sbi.rcScrollBar.right) / 2;
  // The bar's rectangle is in screen coordinates, as Tap expects, and two pixels above its bottom
  // edge is on the down arrow. These taps must not count as taps outside the list, which would
  // close it.
  Tap(arrowX, sbi.rcScrollBar.bottom - 2);
  Tap(arrowX, sbi.rcScrollBar.bottom - 2);
  EXPECT_TRUE(Dropped(c));
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  EXPECT_EQ(si.nPos, 2);
  TapRow(c, 0);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
}

}  // namespace
}  // namespace ctltest
