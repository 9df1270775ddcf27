// List view items: insert, set, get, delete, find, sort, state and columns.
#include <map>

#include "commctrl_fixture.h"

namespace cctest {
namespace {

class ListViewItems : public CommonControlTest {
 protected:
  void SetUp() override {
    CommonControlTest::SetUp();
    lv_ = Make(WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL, 0, 0, 200, 200);
    ASSERT_NE(lv_, nullptr);
    AddColumns(lv_, {{u"Nick", 100}, {u"Host", 80}});
  }
  // Column 0 of each row from top to bottom, read through the control, so it shows the current
  // order after inserts, deletes and sorts.
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (int i = 0; i < ListView_GetItemCount(lv_); ++i) out.push_back(ItemText(lv_, i));
    return out;
  }
  HWND lv_ = nullptr;
};

TEST_F(ListViewItems, InsertedItemsReadBackWithSubItemsAndParameters) {
  AddRows(lv_, {{u"alice", u"a.example"}, {u"bob", u"b.example"}});
  LVITEM mid;
  mid.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  mid.iItem = 1;
  mid.pszText = const_cast<LPWSTR>(u"carol");
  mid.lParam = 42;
  mid.iImage = 3;
  // Lands at index 1 and moves bob to 2; bob's host text moves along, which the sub-item read
  // below confirms.
  EXPECT_EQ(ListView_InsertItem(lv_, &mid), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"alice", u"carol", u"bob"}));
  EXPECT_EQ(ItemText(lv_, 2, 1), u"b.example");

  char16_t buf[4] = {};
  LVITEM got;
  got.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
  got.iItem = 1;
  got.pszText = buf;
  got.cchTextMax = 4;  // room for three characters and the terminator
  ASSERT_TRUE(ListView_GetItem(lv_, &got));
  EXPECT_EQ(std::u16string(buf), u"car");
  EXPECT_EQ(got.lParam, 42);
  EXPECT_EQ(got.iImage, 3);

  LVITEM sub;
  sub.mask = LVIF_TEXT;
  sub.iItem = 1;
  sub.iSubItem = 1;
  sub.pszText = const_cast<LPWSTR>(u"c.example");
  ASSERT_TRUE(ListView_SetItem(lv_, &sub));
  EXPECT_EQ(ItemText(lv_, 1, 1), u"c.example");
  EXPECT_EQ(ItemText(lv_, 1, 0), u"carol");
}

TEST_F(ListViewItems, RequestsForMissingItemsOrColumnsFail) {
  AddRows(lv_, {{u"alice"}});
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = 5;
  item.pszText = const_cast<LPWSTR>(u"x");
  // Clears the last error so that the code read below can only come from the failed call.
  SetLastError(0);
  EXPECT_FALSE(ListView_SetItem(lv_, &item));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  // Back to a row that exists, so the column alone is what makes the next call fail.
  item.iItem = 0;
  item.iSubItem = 2;  // only two columns
  EXPECT_FALSE(ListView_SetItem(lv_, &item));
  item.iSubItem = 1;
  EXPECT_EQ(ListView_InsertItem(lv_, &item), -1);  // sub-items are set, not inserted
  EXPECT_FALSE(ListView_DeleteItem(lv_, 3));
  EXPECT_EQ(ListView_GetItemCount(lv_), 1);
}

TEST_F(ListViewItems, DeletingTellsTheParentEachItemsParameter) {
  AddRows(lv_, {{u"a"}, {u"b"}, {u"c"}});
  ASSERT_TRUE(ListView_DeleteItem(lv_, 1));
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"c"}));
  ASSERT_TRUE(ListView_DeleteAllItems(lv_));
  EXPECT_EQ(ListView_GetItemCount(lv_), 0);
  std::vector<LPARAM> params;
  for (const Note& n : NotesWith(LVN_DELETEITEM)) params.push_back(n.lv.lParam);
  // AddRows numbers the parameters from 100. Deleting row 1 reports 101, then deleting the rest
  // reports 100 and 102 from the top down. An owner can use these notes to release what each
  // parameter refers to.
  EXPECT_EQ(params, (std::vector<LPARAM>{101, 100, 102}));
  EXPECT_EQ(NotesWith(LVN_DELETEALLITEMS).size(), 1u);
}

// What a list item's parameter stands for in the sort test; group is the sort key and name the
// text shown.
struct Entry {
  int group;
  const char16_t* name;
};
// Static because the sort callback is a plain function that gets only the parameters and has no
// other way to the entries.
std::map<LPARAM, Entry>& Entries() {
  static std::map<LPARAM, Entry> entries;
  return entries;
}
// Negative puts a first, zero means equal; descending is the third argument given to
// ListView_SortItems. operator[] adds an entry for an unknown key, so every item's parameter must
// be in the map.
int CompareGroups(LPARAM a, LPARAM b, LPARAM descending) {
  const int d = Entries()[a].group - Entries()[b].group;
  return descending ? -d : d;
}

TEST_F(ListViewItems, SortingByCallbackIsStableAndMovesStateWithTheItem) {
  // Inserted as d, a, c, b, e with groups 2, 0, 1, 0, 2. Two entries lie on either side of c's
  // group, so c belongs at index 2 in both directions.
  Entries() = {{1, {2, u"d"}}, {2, {0, u"a"}}, {3, {1, u"c"}}, {4, {0, u"b"}}, {5, {2, u"e"}}};
  for (LPARAM p = 1; p <= 5; ++p) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = ListView_GetItemCount(lv_);
    item.pszText = const_cast<LPWSTR>(Entries()[p].name);
    item.lParam = p;
    ListView_InsertItem(lv_, &item);
  }
  ListView_SetItemState(lv_, 2, LVIS_SELECTED, LVIS_SELECTED);  // "c"

  ASSERT_TRUE(ListView_SortItems(lv_, CompareGroups, 0));
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"a", u"b", u"c", u"d", u"e"}));
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 2);

  ASSERT_TRUE(ListView_SortItems(lv_, CompareGroups, 1));
  // Equal groups keep the order they had.
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"d", u"e", u"c", u"a", u"b"}));
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 2);
}

TEST_F(ListViewItems, FindsByParameterAndByText) {
  AddRows(lv_, {{u"Alice"}, {u"bob"}, {u"Bobby"}, {u"carol"}});
  struct Case {
    UINT flags;
    const char16_t* text;
    LPARAM param;
    int start;
    int expected;
  };
  // A start of -1 begins with the first item. Without LVFI_PARTIAL the whole text must match, so
  // the search for bob after item 1 passes over Bobby. With LVFI_WRAP the search from 2 looks at
  // carol, then goes on to Alice at 0.
  const Case cases[] = {
      {LVFI_PARAM, nullptr, 102, -1, 2},
      {LVFI_PARAM, nullptr, 999, -1, -1},
      {LVFI_STRING, u"BOB", 0, -1, 1},  // letter case does not count
      {LVFI_STRING, u"bob", 0, 1, -1},  // the search starts after `start`
      {LVFI_STRING | LVFI_PARTIAL, u"bo", 0, 1, 2},
      {LVFI_STRING | LVFI_PARTIAL | LVFI_WRAP, u"al", 0, 2, 0},
      {LVFI_STRING, u"Bob", 0, 3, -1},
  };
  for (const Case& c : cases) {
    LVFINDINFO info;
    info.flags = c.flags;
    info.psz = c.text;
    info.lParam = c.param;
    EXPECT_EQ(ListView_FindItem(lv_, c.start, &info), c.expected)
        << "flags " << c.flags << " start " << c.start;
  }
}

TEST_F(ListViewItems, SingleSelectionKeepsOneSelectedAndFocusMovesAlone) {
  AddRows(lv_, {{u"a"}, {u"b"}, {u"c"}});
  ListView_SetItemState(lv_, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // LVS_SINGLESEL takes the selection from item 0 but leaves the focus there, as this call does
  // not mention it.
  ListView_SetItemState(lv_, 2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(ListView_GetSelectedCount(lv_), 1);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_SELECTED), 2);
  EXPECT_EQ(ListView_GetNextItem(lv_, -1, LVNI_FOCUSED), 0);
  ListView_SetItemState(lv_, 1, LVIS_FOCUSED, LVIS_FOCUSED);
  EXPECT_EQ(ListView_GetItemState(lv_, 0, LVIS_FOCUSED), 0u);
  ListView_SetItemState(lv_, -1, 0, LVIS_SELECTED);
  EXPECT_EQ(ListView_GetSelectedCount(lv_), 0);
  // Every change was announced with its old and new state.
  const auto changed = NotesWith(LVN_ITEMCHANGED);
  // Item 0 gains both states, loses the selection, item 2 gains it, the focus leaves 0 and reaches
  // 1, and item 2 is cleared: six in all.
  ASSERT_EQ(changed.size(), 6u);
  EXPECT_EQ(changed[1].lv.iItem, 0);  // dropped from 0 before 2 was selected
  EXPECT_EQ(changed[1].lv.uOldState, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(changed[1].lv.uNewState, LVIS_FOCUSED);
  EXPECT_EQ(changed[2].lv.iItem, 2);
  EXPECT_EQ(changed[2].lv.uNewState, LVIS_SELECTED);
}

TEST_F(ListViewItems, MultipleSelectionKeepsEverySelectedItem) {
  // Made without LVS_SINGLESEL, unlike lv_, so a second selection does not clear the first.
  HWND multi = Make(WC_LISTVIEW, LVS_REPORT, 0, 200, 200, 100, 8);
  AddColumns(multi, {{u"x", 50}});
  AddRows(multi, {{u"a"}, {u"b"}, {u"c"}});
  ListView_SetItemState(multi, 0, LVIS_SELECTED, LVIS_SELECTED);
  ListView_SetItemState(multi, 2, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(ListView_GetSelectedCount(multi), 2);
  EXPECT_EQ(ListView_GetNextItem(multi, 0, LVNI_SELECTED), 2);
}

TEST_F(ListViewItems, ColumnWidthsSetReadAndFittedToTheText) {
  EXPECT_EQ(ListView_GetColumnWidth(lv_, 1), 80);
  ASSERT_TRUE(ListView_SetColumnWidth(lv_, 1, 33));
  EXPECT_EQ(ListView_GetColumnWidth(lv_, 1), 33);
  AddRows(lv_, {{u"a", u"short"}});
  ASSERT_TRUE(ListView_SetColumnWidth(lv_, 1, LVSCW_AUTOSIZE));
  const int fitShort = ListView_GetColumnWidth(lv_, 1);
  AddRows(lv_, {{u"b", u"a much longer host name"}});
  ASSERT_TRUE(ListView_SetColumnWidth(lv_, 1, LVSCW_AUTOSIZE));
  const int fitLong = ListView_GetColumnWidth(lv_, 1);
  EXPECT_GT(fitShort, 20);
  // Only loose bounds, since exact widths depend on the font.
  EXPECT_GT(fitLong, fitShort + 40);
  EXPECT_FALSE(ListView_SetColumnWidth(lv_, 5, 10));

  LVCOLUMN col;
  char16_t buf[16] = {};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.pszText = buf;
  col.cchTextMax = 16;
  ASSERT_TRUE(ListView_GetColumn(lv_, 0, &col));
  EXPECT_EQ(std::u16string(buf), u"Nick");
  EXPECT_EQ(col.cx, 100);
}

TEST_F(ListViewItems, ColumnInsertedBeforeSubItemsKeepsThemWithTheirColumns) {
  AddRows(lv_, {{u"a", u"host"}});
  LVCOLUMN col;
  col.mask = LVCF_WIDTH;
  col.cx = 20;
  ASSERT_EQ(ListView_InsertColumn(lv_, 1, &col), 1);
  // The new column starts empty and the old column 1 is now column 2, its texts moved with it.
  EXPECT_EQ(ItemText(lv_, 0, 1), u"");
  EXPECT_EQ(ItemText(lv_, 0, 2), u"host");
}

TEST_F(ListViewItems, SortedStyleInsertsInTextOrder) {
  HWND sorted = Make(WC_LISTVIEW, LVS_REPORT | LVS_SORTASCENDING, 0, 200, 200, 100, 8);
  AddColumns(sorted, {{u"x", 50}});
  for (const char16_t* t : {u"delta", u"Alpha", u"charlie", u"bravo"}) {
    LVITEM item;
    item.mask = LVIF_TEXT;
    // Far past the end, and without effect: the sorting style picks the place from the text.
    item.iItem = 99;
    item.pszText = const_cast<LPWSTR>(t);
    ListView_InsertItem(sorted, &item);
  }
  std::vector<std::u16string> got;
  for (int i = 0; i < 4; ++i) got.push_back(ItemText(sorted, i));
  EXPECT_EQ(got, (std::vector<std::u16string>{u"Alpha", u"bravo", u"charlie", u"delta"}));
}

TEST_F(ListViewItems, ColoursAndImageListsReadBack) {
  EXPECT_EQ(ListView_GetBkColor(lv_), GetSysColor(COLOR_WINDOW));
  ASSERT_TRUE(ListView_SetBkColor(lv_, RGB(255, 255, 224)));
  ASSERT_TRUE(ListView_SetTextBkColor(lv_, CLR_NONE));
  ASSERT_TRUE(ListView_SetTextColor(lv_, RGB(1, 2, 3)));
  EXPECT_EQ(ListView_GetBkColor(lv_), RGB(255, 255, 224));
  EXPECT_EQ(ListView_GetTextBkColor(lv_), CLR_NONE);
  EXPECT_EQ(ListView_GetTextColor(lv_), RGB(1, 2, 3));
  HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, 4, 4);
  EXPECT_EQ(ListView_SetImageList(lv_, images, LVSIL_SMALL), nullptr);
  EXPECT_EQ(ListView_GetImageList(lv_, LVSIL_SMALL), images);
  // Returns the list that was set before. Taking it out first means the control holds no destroyed
  // image list after the next line.
  EXPECT_EQ(ListView_SetImageList(lv_, nullptr, LVSIL_SMALL), images);
  ImageList_Destroy(images);
  EXPECT_EQ(ListView_SetExtendedListViewStyle(lv_, LVS_EX_FULLROWSELECT), 0u);
  EXPECT_EQ(ListView_GetExtendedListViewStyle(lv_), LVS_EX_FULLROWSELECT);
}

TEST_F(ListViewItems, CommonControlClassesComeBackAfterAReset) {
  // The classes are looked up right after the reset, before any call to InitCommonControlsEx here,
  // so the reset itself must bring them back.
  ResetWindowSystem();
  WNDCLASS wc;
  EXPECT_TRUE(GetClassInfo(nullptr, WC_LISTVIEW, &wc));
  EXPECT_TRUE(GetClassInfo(nullptr, WC_TABCONTROL, &wc));
  INITCOMMONCONTROLSEX init;
  init.dwICC = ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES;
  EXPECT_TRUE(InitCommonControlsEx(&init));
  // A size that cannot be the structure's own must be refused, and the reason given through the
  // last error.
  init.dwSize = 3;
  SetLastError(0);
  EXPECT_FALSE(InitCommonControlsEx(&init));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace cctest
