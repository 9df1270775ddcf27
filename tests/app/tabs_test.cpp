// The tab set: lookup by name, adding, removing, showing, the arrow keys.
#include "display_fixture.h"

using namespace platform;

namespace {

using TabsTest = DisplayTest;

TEST_F(TabsTest, TheControlStartsWithTheStatusTab) {
  EXPECT_EQ(GetDlgItem(main, ID_TABCONTROL), tab);
  // The control's window procedure has been replaced by tabproc, so its messages go there first.
  EXPECT_EQ(GetWindowLong(tab, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&tabproc));
  // The tab control leaves the lowest 20 pixels of the main window free.
  EXPECT_EQ(RectIn(tab, main), (RECT{0, 0, kMainWidth, kMainHeight - 20}));
  EXPECT_EQ(Captions(), std::vector<std::u16string>{u"Status"});
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  const TabInfo* status = pobierz_lparam(tab, 0);
  ASSERT_NE(status, nullptr);
  // The status tab has a text view but no user list; nameLen is the length of "Status".
  EXPECT_EQ(status->hwndList, nullptr);
  EXPECT_EQ(status->nameLen, 6);
  ASSERT_NE(status->hwndTxt, nullptr);
  EXPECT_EQ(RectIn(status->hwndTxt, tab), (RECT{0, kTabStripHeight, kMainWidth, kMainHeight - 20}));
}

TEST_F(TabsTest, LookupComparesLengthThenCaptionWithoutCase) {
  dodaj_zakladke(tab, u"#test");
  dodaj_zakladke(tab, u"#Test2");
  dodaj_zakladke(tab, u"bob");
  struct Case {
    const char16_t* name;
    int index;
  };
  // The empty name stands for the status tab, and its caption does not find it: "Status" gives -1.
  // Because lengths are compared first, neither the beginning "bo" nor the longer "bobby" matches
  // "bob".
  const Case cases[] = {
      {u"", 0},      {u"#test", 1}, {u"#TEST", 1},  {u"#test2", 2},  {u"BoB", 3},
      {u"#tes", -1}, {u"bo", -1},   {u"bobby", -1}, {u"Status", -1}, {u"status", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name));
    EXPECT_EQ(znajdz_zakladke(tab, c.name), c.index);
  }
}

TEST_F(TabsTest, AQueryNamedStatusGetsATabOfItsOwn) {
  // The status tab is not found by its caption, so this name counts as new and gets index 1, while
  // the empty name still leads to tab 0.
  EXPECT_EQ(dodaj_zakladke(tab, u"Status"), 1);
  EXPECT_EQ(znajdz_zakladke(tab, u"status"), 1);
  EXPECT_EQ(znajdz_zakladke(tab, u""), 0);
  EXPECT_EQ(pobierz_hwndtxt(tab, u"Status"), pobierz_hwndtxtbiez(tab, 1));
}

TEST_F(TabsTest, AddingANameInAnotherCaseGivesTheSameTab) {
  ASSERT_EQ(dodaj_zakladke(tab, u"#Chan"), 1);
  HWND view = pobierz_hwndtxtbiez(tab, 1);
  // The existing tab is returned with its first spelling and its view unchanged, so adding can be
  // repeated without harm.
  EXPECT_EQ(dodaj_zakladke(tab, u"#CHAN"), 1);
  EXPECT_EQ(dodaj_zakladke(tab, u"#chan"), 1);
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 2);
  EXPECT_EQ(pobierz_nazwe(tab, 1, 5), u"#Chan");
  EXPECT_EQ(pobierz_hwndtxtbiez(tab, 1), view);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);  // adding never selects
}

TEST_F(TabsTest, ChannelTabsHaveAUserListQueriesDoNot) {
  const int channel = dodaj_zakladke(tab, u"#c");
  const int local = dodaj_zakladke(tab, u"&local");
  const int query = dodaj_zakladke(tab, u"alice");
  // Names beginning with # or & are channels and get a list at the right edge; the query gets
  // none, and its text takes the whole width.
  for (int i : {channel, local}) {
    const TabInfo* info = pobierz_lparam(tab, i);
    ASSERT_NE(info->hwndList, nullptr);
    EXPECT_EQ(info->listWidth, 60);
    EXPECT_EQ(RectIn(info->hwndList, tab),
              (RECT{kMainWidth - 60, kTabStripHeight, kMainWidth, kMainHeight - 20}));
    RECT listClient;
    GetClientRect(info->hwndList, &listClient);
    // The text view ends according to the list's client width, so the expected value is computed
    // from that and not from the fixed 60.
    EXPECT_EQ(RectIn(info->hwndTxt, tab).right, kMainWidth - listClient.right);
  }
  EXPECT_EQ(pobierz_hwndlisty(tab, u"#C"), pobierz_lparam(tab, channel)->hwndList);
  // A query and a name without a tab both give nullptr, so the result does not tell them apart.
  EXPECT_EQ(pobierz_hwndlisty(tab, u"alice"), nullptr);
  EXPECT_EQ(pobierz_hwndlisty(tab, u"nobody"), nullptr);
  EXPECT_EQ(RectIn(pobierz_hwndtxtbiez(tab, query), tab).right, kMainWidth);
}

TEST_F(TabsTest, ShowingATabRaisesItsWindowsAndRefreshesTheView) {
  dodaj_zakladke(tab, u"#c");
  dodaj_zakladke(tab, u"q");
  Select(1);
  const TabInfo* channel = pobierz_lparam(tab, 1);
  // The tab shown before lies just under; the query, never shown, lowest.
  EXPECT_EQ(GetWindow(channel->hwndTxt, GW_HWNDPREV), pobierz_hwndtxtbiez(tab, 0));
  // Siblings are read here from the lowest to the topmost: GW_CHILD gives the lowest, GW_HWNDPREV
  // the one below, and GW_HWNDNEXT of the topmost gives nullptr.
  EXPECT_EQ(GetWindow(tab, GW_CHILD), pobierz_hwndtxtbiez(tab, 2));
  EXPECT_EQ(GetWindow(channel->hwndList, GW_HWNDPREV), channel->hwndTxt);
  EXPECT_EQ(GetWindow(channel->hwndList, GW_HWNDNEXT), nullptr);  // the top one
  // The slide window is visible for a channel and hidden again once the query is shown.
  EXPECT_TRUE(IsWindowVisible(slide));
  EXPECT_EQ(Shown().refreshes[channel->hwndTxt], 1);
  Select(2);
  EXPECT_FALSE(IsWindowVisible(slide));
  EXPECT_EQ(GetWindow(pobierz_hwndtxtbiez(tab, 2), GW_HWNDNEXT), nullptr);
  EXPECT_EQ(RectIn(pobierz_hwndtxtbiez(tab, 2), tab),
            (RECT{0, kTabStripHeight, kMainWidth, kMainHeight - 20}));
}

TEST_F(TabsTest, RemovingTheCurrentTabShowsTheStatusTab) {
  dodaj_zakladke(tab, u"#a");
  dodaj_zakladke(tab, u"b");
  Select(1);
  const TabInfo* info = pobierz_lparam(tab, 1);
  // The handles are copied before the removal, because info points to the data of the tab that
  // goes away.
  HWND list = info->hwndList;
  HWND view = info->hwndTxt;
  EXPECT_EQ(usun_zakladke(tab, 1), 1);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Status", u"b"}));
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  EXPECT_EQ(GetWindow(pobierz_hwndtxtbiez(tab, 0), GW_HWNDNEXT), nullptr);
}

TEST_F(TabsTest, RemovingByNameFindsTheNameOrChangesNothing) {
  dodaj_zakladke(tab, u"#a");
  dodaj_zakladke(tab, u"b");
  Select(2);
  // A name that is not found also returns 1, so the count and the selection are what show that
  // nothing happened.
  EXPECT_EQ(usun_zakladkeT(tab, u"nobody"), 1);
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 3);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);
  EXPECT_EQ(usun_zakladkeT(tab, u"#A"), 1);
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Status", u"b"}));
  // The removed tab was not the current one, yet the status tab is shown afterwards.
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
}

TEST_F(TabsTest, RemovingAllKeepsOnlyTheStatusTab) {
  // The first call has nothing to remove and must leave the status tab alone.
  usun_zakladki(tab);
  EXPECT_EQ(Captions(), std::vector<std::u16string>{u"Status"});
  for (const char16_t* name : {u"#a", u"b", u"#c", u"d"}) dodaj_zakladke(tab, name);
  Select(3);
  usun_zakladki(tab);
  EXPECT_EQ(Captions(), std::vector<std::u16string>{u"Status"});
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  EXPECT_NE(pobierz_hwndtxtbiez(tab, 0), nullptr);
}

TEST_F(TabsTest, ArrowKeysStopAtBothEnds) {
  dodaj_zakladke(tab, u"#a");
  dodaj_zakladke(tab, u"b");
  struct Step {
    UINT vk;
    int selection;
    int focusRequests;
  };
  // The steps build on each other and focusRequests is a running total. It grows when the
  // selection really moves: the third VK_RIGHT stays at 2 and asks for no focus, and neither do
  // VK_UP and a letter.
  const Step steps[] = {
      {VK_LEFT, 0, 0}, {VK_RIGHT, 1, 1}, {VK_RIGHT, 2, 2}, {VK_RIGHT, 2, 2}, {VK_UP, 2, 2},
      {'A', 2, 2},     {VK_LEFT, 1, 3},  {VK_LEFT, 0, 4},  {VK_LEFT, 0, 4},
  };
  for (const Step& s : steps) {
    PrzelaczZakladke(tab, s.vk);
    EXPECT_EQ(TabCtrl_GetCurSel(tab), s.selection);
    EXPECT_EQ(Shown().focusInput, s.focusRequests);
  }
}

TEST_F(TabsTest, CurrentNameIsACopyOfTheSelectedCaption) {
  dodaj_zakladke(tab, u"#Zorby");
  EXPECT_EQ(pobierz_nazwebiez(tab), u"Status");
  Select(1);
  EXPECT_EQ(pobierz_nazwebiez(tab), u"#Zorby");
  // The last argument limits the characters copied, so 3 cuts "#Zorby" to "#Zo".
  EXPECT_EQ(pobierz_nazwe(tab, 1, 3), u"#Zo");
}

}  // namespace

namespace {

TEST_F(TabsTest, TheStatusTabIsNeverRemoved) {
  InstallWithDebug();
  // The refusal also returns 1. It shows in the log as 1413, the Windows error for an invalid
  // index, and the tab stays.
  EXPECT_EQ(usun_zakladke(tab, 0), 1);
  EXPECT_EQ(Captions(), std::vector<std::u16string>{u"Status"});
  EXPECT_NE(ErrorLog().find(" usun_zakladke\t\tTabCtrl_DeleteItem : 1413\t\t"), std::string::npos)
      << ErrorLog();
}

}  // namespace
