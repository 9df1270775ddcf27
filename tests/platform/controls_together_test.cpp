// The controls side by side as a screen of the client has them: the focus
// moves between them with the stylus, keys go to the one that has it, and
// each list's bar agrees with what the list shows.
#include "commctrl_fixture.h"
#include "platform/scrollbar.h"

namespace cctest {
namespace {

int BarPos(HWND hwnd) {
  SCROLLINFO si;
  si.fMask = SIF_POS;
  EXPECT_TRUE(GetScrollInfo(hwnd, SB_VERT, &si));
  return si.nPos;
}

class ControlsTogether : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    users_ = Make(WC_LISTVIEW, LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | WS_VSCROLL | WS_HSCROLL, 170,
                  10, 60, 150, 1, WS_EX_CLIENTEDGE);
    ASSERT_NE(users_, nullptr);
    RECT rc;
    GetClientRect(users_, &rc);
    AddColumns(users_, {{u"", static_cast<int>(rc.right)}});
    std::vector<std::vector<std::u16string>> nicks;
    for (int i = 0; i < 30; ++i)
      nicks.push_back({(i < 3 ? u"@op" : u"user") + std::u16string(1, u'a' + i % 26)});
    AddRows(users_, nicks);
    history_ = Make(WC_LISTBOX, WS_VSCROLL | WS_BORDER | LBS_NOTIFY, 10, 10, 150, 80, 2);
    ASSERT_NE(history_, nullptr);
    for (int i = 0; i < 20; ++i) {
      const std::u16string line = u"/msg someone line " + std::u16string(1, u'A' + i);
      SendMessage(history_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    edit_ = Make(WC_EDIT, WS_BORDER | ES_AUTOHSCROLL, 10, 100, 150, 20, 3);
    ASSERT_NE(edit_, nullptr);
    PumpMessages();
  }
  void Char(char16_t c) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = std::u16string(1, c);
    backend_->Push(e);
    PumpMessages();
  }
  RECT UserRect(int i) {
    RECT r;
    EXPECT_TRUE(ListView_GetItemRect(users_, i, &r, LVIR_BOUNDS));
    return r;
  }
  HWND users_ = nullptr;
  HWND history_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(ControlsTogether, StylusMovesTheFocusAndKeysFollowIt) {
  Tap(50, 110);
  EXPECT_EQ(GetFocus(), edit_);
  Char(u'h');
  Char(u'i');
  const RECT first = UserRect(1);
  Tap(170 + 10, 10 + (first.top + first.bottom) / 2);
  EXPECT_EQ(GetFocus(), users_);
  EXPECT_EQ(ListView_GetNextItem(users_, -1, LVNI_SELECTED), 1);
  for (int i = 0; i < 25; ++i) Key(VK_DOWN);
  EXPECT_EQ(ListView_GetNextItem(users_, -1, LVNI_SELECTED), 26);
  EXPECT_GT(ListView_GetTopIndex(users_), 0);
  EXPECT_EQ(BarPos(users_), ListView_GetTopIndex(users_));
  // The keys went to the list, not to the edit.
  char16_t text[16] = {};
  GetWindowText(edit_, text, 16);
  EXPECT_EQ(std::u16string(text), u"hi");

  Tap(50, 20);
  EXPECT_EQ(GetFocus(), history_);
  Key(VK_END);
  EXPECT_EQ(SendMessage(history_, LB_GETCURSEL, 0, 0), 19);
  EXPECT_EQ(BarPos(history_), SendMessage(history_, LB_GETTOPINDEX, 0, 0));
  EXPECT_GT(BarPos(history_), 0);
}

// A narrow list whose only column is as wide as the list: with few entries
// neither bar takes room; with many, the vertical bar narrows the list and
// the column, now wider than what is left, can scroll sideways.
TEST_F(ControlsTogether, NarrowListShowsItsBarsOnlyWhenNeeded) {
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(users_, OBJID_VSCROLL, &sbi));
  EXPECT_EQ(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  ListView_DeleteAllItems(users_);
  AddRows(users_, {{u"@op"}, {u"alice"}});
  ASSERT_TRUE(GetScrollBarInfo(users_, OBJID_VSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  ASSERT_TRUE(GetScrollBarInfo(users_, OBJID_HSCROLL, &sbi));
  EXPECT_NE(sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE, 0u);
  RECT rc;
  GetClientRect(users_, &rc);
  EXPECT_EQ(rc.right, 60);
  EXPECT_EQ(rc.bottom, 150);
}

}  // namespace
}  // namespace cctest

namespace cctest {
namespace {

// Columns wider than the list: the header and the rows move sideways
// together.
TEST_F(ControlsTogether, WideReportScrollsHeaderAndRowsTogether) {
  HWND lv = Make(WC_LISTVIEW, LVS_REPORT | WS_HSCROLL, 10, 170, 120, 100, 4);
  AddColumns(lv, {{u"Action", 100}, {u"Sound", 100}});
  AddRows(lv, {{u"Join", u"join.wav"}, {u"Part", u"part.wav"}});
  RECT cell;
  ASSERT_TRUE(ListView_GetSubItemRect(lv, 0, 1, LVIR_BOUNDS, &cell));
  SendMessage(lv, WM_HSCROLL, SB_RIGHT, 0);
  SCROLLINFO si;
  si.fMask = SIF_POS | SIF_PAGE | SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(lv, SB_HORZ, &si));
  EXPECT_EQ(si.nPos, 200 - static_cast<int>(si.nPage));
  RECT moved;
  ASSERT_TRUE(ListView_GetSubItemRect(lv, 0, 1, LVIR_BOUNDS, &moved));
  EXPECT_EQ(moved.left, cell.left - si.nPos);
  // A tap on the header where the second column now is names that column.
  Tap(10 + moved.left + 4, 170 + 4);
  const auto clicks = NotesWith(LVN_COLUMNCLICK);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].lv.iSubItem, 1);
}

}  // namespace
}  // namespace cctest
