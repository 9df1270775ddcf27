// The user list: order, finding with marks and case, renaming, removing,
// and the same order as a stable re-sort after any mix of changes.
#include <algorithm>
#include <random>

#include "display_fixture.h"
#include "platform/textcase.h"

using namespace platform;

namespace {

// Works on the user list of one channel tab, "#c". The tests change the list through the functions
// that take a tab and a channel name, then read the control itself, so the items shown and the
// lookup are checked against each other.
class UserListTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // Index 0 is already taken by another tab, so the channel must get index 1; later tests rely
    // on that when they call Select(1).
    ASSERT_EQ(dodaj_zakladke(tab, u"#c"), 1);
    list = pobierz_hwndlisty(tab, u"#c");
    ASSERT_NE(list, nullptr);
  }
  // Reads the rows from the control from top to bottom, so the result shows the order on screen as
  // well as the names.
  std::vector<std::u16string> Texts() {
    std::vector<std::u16string> out;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      char16_t buffer[300] = {};
      ListView_GetItemText(list, i, 0, buffer, 300);
      out.push_back(buffer);
    }
    return out;
  }
  // Returns the entry the item itself points to, not a copy. It belongs to the list, so it should
  // not be kept once the item is removed.
  const NickEntry* Entry(int i) {
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = i;
    if (!ListView_GetItem(list, &item)) return nullptr;
    return reinterpret_cast<const NickEntry*>(item.lParam);
  }
  void Add(std::initializer_list<const char16_t*> nicks) {
    // A failed ASSERT leaves only this helper, not the test that called it.
    for (const char16_t* n : nicks) ASSERT_EQ(DodajDoListyOpt(tab, u"#c", n), 1);
  }
  HWND list = nullptr;
};

TEST_F(UserListTest, TheListIsCreatedAtTheRightEdge) {
  char16_t name[32] = {};
  GetClassName(list, name, 32);
  EXPECT_EQ(std::u16string(name), kUserListClass);
  GetWindowText(list, name, 32);
  EXPECT_EQ(std::u16string(name), u"lista");
  // CLR_NONE means the text is drawn with no background of its own, so what lies behind it stays
  // visible.
  EXPECT_EQ(ListView_GetTextBkColor(list), CLR_NONE);
  RECT client;
  GetClientRect(list, &client);
  // The single column is as wide as the client area, so a row reaches from edge to edge.
  EXPECT_EQ(ListView_GetColumnWidth(list, 0), client.right);
  EXPECT_EQ(ListView_GetItemCount(list), 0);
}

// The sort key puts a digit in place of the mark: "@Bob" becomes "0Bob" and "+alice" becomes
// "1alice", while "carol" is its own key. Digits sort before letters, which gives the three
// groups. The mode runs the other way, 2 for an operator down to 0 for no mark.
TEST_F(UserListTest, OperatorsThenVoicedThenOthersEachInOrder) {
  Add({u"@Bob", u"+alice", u"carol", u"@Dave", u"+Eve"});
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@Bob", u"@Dave", u"+alice", u"+Eve", u"carol"}));
  const std::pair<int, const char16_t*> entries[] = {
      {2, u"0Bob"}, {2, u"0Dave"}, {1, u"1alice"}, {1, u"1Eve"}, {0, u"carol"}};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NE(Entry(i), nullptr);
    EXPECT_EQ(Entry(i)->mode, entries[i].first);
    EXPECT_EQ(Entry(i)->sortKey, entries[i].second);
  }
}

TEST_F(UserListTest, FindingIgnoresMarksAndCase) {
  Add({u"carol", u"@bob", u"+dave"});
  struct Case {
    const char16_t* nick;
    int index;
  };
  // The mark is dropped from both the sought and the listed name, and then whole names are
  // compared: "bo" and "bobb" do not find "@bob". A mark on its own leaves an empty name, which
  // matches nothing.
  const Case cases[] = {{u"Bob", 0},    {u"@BOB", 0}, {u"+bob", 0},  {u"bob", 0}, {u"DAVE", 1}, {u"carol", 2},
                        {u"@carol", 2}, {u"bo", -1},  {u"bobb", -1}, {u"", -1},   {u"@", -1},   {u"+", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.nick));
    EXPECT_EQ(znajdz_na_liscie(tab, u"#C", c.nick), c.index);
  }
  EXPECT_EQ(znajdz_na_liscie(tab, u"#nochannel", u"bob"), -1);
  // The status tab exists but has no user list, and the answer is the same as for an unknown
  // channel.
  EXPECT_EQ(znajdz_na_liscie(tab, u"Status", u"bob"), -1);
}

TEST_F(UserListTest, RenamingKeepsTheMark) {
  Add({u"@bob", u"@zed", u"+amy", u"carl"});
  EXPECT_EQ(ZmienNickNaLiscie(tab, u"#c", u"BOB", u"robert"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@robert", u"@zed", u"+amy", u"carl"}));
  // The digit stays and only the name behind it changes, so the entry keeps its group and its
  // mode.
  EXPECT_EQ(Entry(0)->sortKey, u"0robert");
  EXPECT_EQ(Entry(0)->mode, 2);
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"robert"), 0);
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"bob"), -1);
  // The new name comes first in the alphabet but has no mark, so it still stands after "+amy",
  // whose key is "1amy".
  EXPECT_EQ(ZmienNickNaLiscie(tab, u"#c", u"carl", u"aaron"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@robert", u"@zed", u"+amy", u"aaron"}));
  // This one does move: "0adam" sorts before "0robert".
  EXPECT_EQ(ZmienNickNaLiscie(tab, u"#c", u"zed", u"adam"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@adam", u"@robert", u"+amy", u"aaron"}));
  EXPECT_EQ(ZmienNickNaLiscie(tab, u"#c", u"nobody", u"x"), 0);
}

TEST_F(UserListTest, AddingANewNickOnlyWhenItIsNotThere) {
  Add({u"@Bob"});
  // Unlike DodajDoListyOpt, which adds without looking, this looks the nick up first, ignoring
  // mark and case. A nick already listed keeps its old mark: "+BOB" leaves "@Bob" as it is.
  EXPECT_EQ(DodajNowyDoListy(tab, u"#c", u"bob"), 0);
  EXPECT_EQ(DodajNowyDoListy(tab, u"#c", u"+BOB"), 0);
  EXPECT_EQ(DodajNowyDoListy(tab, u"#c", u"ann"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@Bob", u"ann"}));
  EXPECT_EQ(DodajNowyDoListy(tab, u"#none", u"ann"), 0);  // no list: nothing added
  EXPECT_EQ(Texts().size(), 2u);
}

TEST_F(UserListTest, RemovingOnlyWhatIsListed) {
  Add({u"@a", u"b", u"+c"});
  EXPECT_EQ(usun_z_listy(tab, u"#c", u"d"), 0);
  EXPECT_EQ(Texts().size(), 3u);
  // The name is looked up as in znajdz_na_liscie, so "@B" removes the unmarked "b". The result is
  // 1 when an item was removed and 0 when there was none.
  EXPECT_EQ(usun_z_listy(tab, u"#c", u"@B"), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@a", u"+c"}));
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"b"), -1);
  EXPECT_EQ(usun_z_listy(tab, u"#c", u"b"), 0);
  EXPECT_EQ(usun_z_listy(tab, u"#elsewhere", u"a"), 0);
}

// The order must be the one the full re-sort after every change gives:
// append (or change in place), then a stable sort by key without case.
TEST_F(UserListTest, EveryChangeKeepsTheOrderOfAStableReSort) {
  struct Model {
    std::u16string text;
    std::u16string key;
  };
  std::vector<Model> model;
  auto keyOf = [](const std::u16string& text) {
    if (!text.empty() && text[0] == u'@') return u"0" + text.substr(1);
    if (!text.empty() && text[0] == u'+') return u"1" + text.substr(1);
    return text;
  };
  auto resort = [&] {
    // Stability decides the order of equal keys: "ann" added before "ANN" stays before it.
    std::stable_sort(model.begin(), model.end(),
                     [](const Model& a, const Model& b) { return CompareNoCase(a.key, b.key) < 0; });
  };
  auto modelFind = [&](const std::u16string& nick) {
    // Reading the first character needs a nick that is not empty, which the names below guarantee.
    const std::u16string bare = (nick[0] == u'@' || nick[0] == u'+') ? nick.substr(1) : nick;
    for (std::size_t i = 0; i < model.size(); ++i) {
      const std::u16string& t = model[i].text;
      const std::u16string tb = (t[0] == u'@' || t[0] == u'+') ? t.substr(1) : t;
      // The first match from the top wins. With both "@ann" and "Ann" listed, that is "@ann",
      // since the operators stand first.
      if (CompareNoCase(tb, bare) == 0) return static_cast<int>(i);
    }
    return -1;
  };
  // Few distinct names in several cases, so that equal keys are common.
  const std::u16string names[] = {u"ann", u"ANN", u"Ann", u"bob", u"Bob", u"cy", u"CY", u"dee"};
  const std::u16string marks[] = {u"", u"@", u"+"};
  // The fixed seed makes a failing step number repeat on the next run.
  std::mt19937 random(4);
  for (int step = 0; step < 600; ++step) {
    const std::u16string nick = marks[random() % 3] + names[random() % 8];
    // Two of the four cases add, so the list tends to grow and duplicates pile up.
    switch (random() % 4) {
      case 0:
      case 1:
        DodajDoListyOpt(tab, u"#c", nick);
        model.push_back({nick, keyOf(nick)});
        resort();
        break;
      case 2: {
        const std::u16string to = names[random() % 8];
        const int i = modelFind(nick);
        EXPECT_EQ(ZmienNickNaLiscie(tab, u"#c", nick, to), i >= 0 ? 1 : 0);
        if (i >= 0) {
          Model& m = model[static_cast<std::size_t>(i)];
          const bool marked = m.text[0] == u'@' || m.text[0] == u'+';
          // The new name carries no mark, so the old one is put back: "@ann" renamed to "bob" gets
          // the text "@bob" and the key "0bob". Both fields must be set before the sort, since `m`
          // may refer to another row afterwards.
          m.text = marked ? m.text.substr(0, 1) + to : to;
          m.key = marked ? m.key.substr(0, 1) + to : to;
          resort();
        }
        break;
      }
      default: {
        const int i = modelFind(nick);
        EXPECT_EQ(usun_z_listy(tab, u"#c", nick), i >= 0 ? 1 : 0);
        // Removing a row leaves the others in order, so no new sort is needed.
        if (i >= 0) model.erase(model.begin() + i);
        break;
      }
    }
    std::vector<std::u16string> expected;
    for (const Model& m : model) expected.push_back(m.text);
    // An ASSERT, because once the two have parted every later step would fail as well.
    ASSERT_EQ(Texts(), expected) << "step " << step;
    // Among duplicates the lookup must settle on the same row as the model, not just on any row
    // with that name.
    ASSERT_EQ(znajdz_na_liscie(tab, u"#c", nick), modelFind(nick)) << "step " << step;
  }
}

TEST_F(UserListTest, ItemsRemovedBehindTheIndexsBackAreNoticed) {
  Add({u"@a", u"b", u"c", u"d"});
  ASSERT_TRUE(ListView_DeleteItem(list, 1));  // not through the user list
  // Removing "b" moves "c" from 2 to 1, so positions remembered from before the removal would be
  // wrong from here on.
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"c"), 1);
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"b"), -1);
  Add({u"bb", u"e"});
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@a", u"bb", u"c", u"d", u"e"}));
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"e"), 4);
}

TEST_F(UserListTest, AKeyChangedInPlaceMovesAsTheReSortWould) {
  Add({u"@a", u"b", u"c", u"d"});
  // What a mode change does: new text and key, then the item is put in order.
  auto* entry = const_cast<NickEntry*>(Entry(3));
  entry->mode = 2;
  // Mode, key and text are three separate places and are all brought up to date before the item is
  // put in order, because its new place follows from the key.
  entry->sortKey = u"0d";
  std::u16string text = u"@d";
  LVITEM item;
  item.mask = LVIF_TEXT;
  item.iItem = 3;
  item.pszText = text.data();
  ListView_SetItem(list, &item);
  // The item goes from 3 to 1: "0d" sorts after "0a" and before "b".
  EXPECT_EQ(PrzestawNaLiscie(list, 3), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@a", u"@d", u"b", u"c"}));
  // The lookup has to follow the move too, not only the rows on screen.
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"d"), 1);
}

TEST_F(UserListTest, ArrowKeyReleasedInTheListSwitchesTabs) {
  dodaj_zakladke(tab, u"q");
  Select(1);
  // Tab 1 is current and "q" is tab 2, so the right arrow moves one tab on. The focus must then go
  // to the input line, since the list that had it belongs to the tab just left.
  SendMessage(list, WM_KEYUP, VK_RIGHT, 0);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 2);
  EXPECT_EQ(Shown().focusInput, 1);
}

TEST_F(UserListTest, ItemsAreDrawnInTheirStatusColoursAndSelectedOnesHighlighted) {
  auto& colours = App().colours;
  colours[COL_LIST_BK] = RGB(10, 20, 30);
  colours[COL_OPERATOR] = RGB(250, 0, 0);
  colours[COL_VOICE] = RGB(0, 250, 0);
  colours[COL_USER] = RGB(160, 0, 160);
  // With the background picture off, the rows are filled with the plain list colour that is
  // counted below.
  SetSetting(u"bmp", 0);
  Add({u"@op", u"+vo", u"us", u"xx"});
  Select(1);
  LVITEM state;
  state.stateMask = LVIS_SELECTED;
  state.state = LVIS_SELECTED;
  // Selects the last row directly, with no tap or key; the message takes the item's index as its
  // first parameter.
  SendMessage(list, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
  PumpMessages();
  const Surface& screen = backend->LastPresented();
  // Text is smoothed: its core pixels come near the ink, not always onto it.
  auto near = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) < 16 && std::abs(GetGValue(a) - GetGValue(b)) < 16 &&
           std::abs(GetBValue(a) - GetBValue(b)) < 16;
  };
  auto count = [&](int item, COLORREF c) {
    // The item's rectangle is relative to the list, while the surface holds the whole screen, so
    // both corners are converted first. Points outside the surface are skipped before their pixel
    // is read.
    RECT r;
    ListView_GetItemRect(list, item, &r, LVIR_BOUNDS);
    POINT a{r.left, r.top};
    POINT b{r.right, r.bottom};
    ClientToScreen(list, &a);
    ClientToScreen(list, &b);
    int n = 0;
    for (int y = a.y; y < b.y; ++y) {
      for (int x = a.x; x < b.x; ++x)
        n += screen.contains(x, y) && near(ColorrefFromPixel(screen.at(x, y)), c);
    }
    return n;
  };
  const COLORREF inks[] = {colours[COL_OPERATOR], colours[COL_VOICE], colours[COL_USER]};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_GT(count(i, inks[i]), 0);
    EXPECT_GT(count(i, colours[COL_LIST_BK]), 0);
    EXPECT_EQ(count(i, GetSysColor(COLOR_HIGHLIGHT)), 0);
  }
  // "xx" has no mark, like "us", but as the selected row it must show neither its usual ink nor
  // the list colour: the highlight pair replaces both.
  EXPECT_EQ(count(3, colours[COL_USER]), 0);
  EXPECT_EQ(count(3, colours[COL_LIST_BK]), 0);
  EXPECT_GT(count(3, GetSysColor(COLOR_HIGHLIGHT)), 0);
  EXPECT_GT(count(3, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
  // Below the last item: the list's own colour.
  RECT last;
  ListView_GetItemRect(list, 3, &last, LVIR_BOUNDS);
  POINT below{last.left + 2, last.bottom + 4};
  ClientToScreen(list, &below);
  EXPECT_EQ(ColorrefFromPixel(screen.at(below.x, below.y)), colours[COL_LIST_BK]);
}

TEST_F(UserListTest, WithTheBackgroundOnItemsAndTheRestShowWhatLiesBehind) {
  UseStripedBackground();
  Add({u"@a", u"b"});
  Select(1);
  RECT r;
  GetClientRect(list, &r);
  // The client area starts at 0,0, so right times bottom is its whole size. Only seven tenths are
  // asked for, since the rows' text covers part of the picture.
  EXPECT_GT(PixelsFromBackground(list), r.right * r.bottom * 7 / 10);
  SetSetting(u"bmp", 0);
  // The pixels are taken from what is on screen, so the list has to be painted again before the
  // new setting can show.
  InvalidateRect(list, nullptr, TRUE);
  EXPECT_LT(PixelsFromBackground(list), r.right * r.bottom / 10);
}

}  // namespace
