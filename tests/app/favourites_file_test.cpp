// "favorites.txt" and the Favorites drop-down: what a file loads, the
// identifiers of the items, removal and renumbering, the atomic save.
#include <string>
#include <vector>

#include "app_home_fixture.h"
#include "platform/menu.h"
#include "resources/resources.h"
#include "storage/favourites.h"

using namespace platform;

namespace {

// Runs the favourites through their whole round: file bytes parsed into sentences, sentences
// placed in a real menu, and the menu written back to the file. FavWczytaj loads, FavAdd and
// FavDel change the menu and return the new count, and FavZapisz saves. The count is kept by the
// caller, so each result has to be passed on to the next call. Menu changes reach the file only
// through a save, which is why the tests look at Items and at the file separately.
class FavouritesFileTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    InstallWithDebug();
    RegisterBuiltInResources();
    // The resources must be registered before this, as the menu is loaded from them.
    menu = LoadMenu(nullptr, IDM_MENU);
    ASSERT_NE(menu, nullptr);
    sub = GetSubMenu(menu, kFavoritesSubMenu);
  }
  void TearDown() override {
    // Destroying the menu takes its drop-down along, so sub needs no call of its own.
    DestroyMenu(menu);
    AppHomeTest::TearDown();
  }

  std::string FilePath() const { return DataPath("favorites.txt"); }

  // The sentences after the separator, each checked for its identifier.
  std::vector<std::u16string> Items() const {
    std::vector<std::u16string> out;
    for (int pos = kFirstFavouritePosition; pos < GetMenuItemCount(sub); ++pos) {
      const int index = pos - kFirstFavouritePosition;
      // Identifiers must run on without gaps from IDM_FAV_FIRST, in step with the positions, also
      // after a removal.
      EXPECT_EQ(GetMenuItemID(sub, pos), static_cast<UINT>(IDM_FAV_FIRST + index)) << index;
      // True looks the item up by position, false by identifier. The fallback text keeps an
      // unreadable item in the list, where a comparison will show it.
      out.push_back(FavItemText(sub, static_cast<UINT>(pos), true).value_or(u"<unreadable>"));
    }
    return out;
  }
  bool AddGreyed() const { return (GetMenuState(sub, IDM_FAV_ADD, MF_BYCOMMAND) & MF_GRAYED) != 0; }

  HMENU menu = nullptr;
  HMENU sub = nullptr;
};

std::string Lines(int n, const std::string& stem) {
  std::string out;
  for (int i = 0; i < n; ++i) out += stem + std::to_string(i) + "\r\n";
  return out;
}

// The count is of pieces, so a piece may be longer than one UTF-16 unit.
std::u16string Repeat(const std::u16string& piece, int n) {
  std::u16string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

TEST_F(FavouritesFileTest, WhatAFileLoads) {
  std::vector<std::u16string> seventy;
  for (int i = 0; i < 64; ++i) seventy.push_back(u"line " + FromUtf8(std::to_string(i)));
  // Each of these takes two bytes in UTF-8, so 64 of them are 128 bytes; a limit counted in bytes
  // would keep half.
  const std::string zet = ToUtf8(Repeat(u"ż", 64));
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::u16string> sentences;
  };
  // The limit is 64 UTF-16 units. In the pair case 63 letters and a two-unit character make 65;
  // cutting at 64 would leave half a pair, so the whole character goes and 63 remain. The NUL case
  // gives its length, 8, to get past the NUL.
  const Case cases[] = {
      {"lines in file order", "hello all\r\n/join #zorby\r\n", {u"hello all", u"/join #zorby"}},
      {"a last line without CR LF is not taken", "one\r\ntwo", {u"one"}},
      {"no CR LF at all", "one two three", {}},
      {"LF alone ends no line", "one\ntwo\n", {}},
      {"empty lines give empty favourites", "\r\n\r\nx\r\n", {u"", u"", u"x"}},
      {"70 lines: the first 64", Lines(70, "line "), seventy},
      {"a long line is cut to 64", std::string(70, 'a') + "\r\nb\r\n", {Repeat(u"a", 64), u"b"}},
      {"64 two-byte characters stay whole", zet + "\r\n", {Repeat(u"ż", 64)}},
      {"65 of them keep 64", zet + ToUtf8(u"ż") + "\r\n", {Repeat(u"ż", 64)}},
      {"a cut never splits a pair", std::string(63, 'a') + ToUtf8(u"😀") + "\r\n", {Repeat(u"a", 63)}},
      {"bytes that are not UTF-8 read as CP1252", "\xff\xfe ok \x80\r\n", {u"ÿþ ok €"}},
      {"a sequence cut by the line end", "ab\xc5\r\n", {u"abÅ"}},
      {"a NUL ends the sentence", std::string("a\0b\r\nc\r\n", 8), {u"a", u"c"}},
      {"a lone CR inside is a blank", "a\rb\r\n", {u"a b"}},
      {"an empty file", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FavParse(c.bytes), c.sentences);
  }
  // The same through the file and the drop-down, for the 70 lines.
  WriteFile(FilePath(), Lines(70, "line "));
  EXPECT_EQ(FavWczytaj(menu), 64);
  EXPECT_EQ(Items(), seventy);
}

TEST_F(FavouritesFileTest, AnAbsentFileGivesNoFavouritesAndIsCreatedEmpty) {
  EXPECT_EQ(FavWczytaj(menu), 0);
  EXPECT_EQ(GetMenuItemCount(sub), kFirstFavouritePosition);
  ASSERT_TRUE(Exists(FilePath()));
  EXPECT_EQ(FileText(FilePath()), "");
  EXPECT_FALSE(AddGreyed());
}

TEST_F(FavouritesFileTest, AFileThatCannotBeOpenedIsReportedAndGivesNone) {
  // A directory of that name makes the path exist and yet fail to open as a file, unlike the
  // absent file above.
  std::filesystem::create_directories(FilePath());
  EXPECT_EQ(FavWczytaj(menu), 0);
  EXPECT_NE(ErrorLog().find("FavWczytaj\t\tCreateFile"), std::string::npos) << ErrorLog();
}

TEST_F(FavouritesFileTest, AddedSentencesGoLastInTheMenuAndTheFile) {
  WriteFile(FilePath(), "first\r\n");
  int count = FavWczytaj(menu);
  count = FavAdd(menu, u"second one", count);
  ASSERT_EQ(count, 2);
  ASSERT_TRUE(FavZapisz(menu, count));
  EXPECT_EQ(Items(), (std::vector<std::u16string>{u"first", u"second one"}));
  EXPECT_EQ(FileText(FilePath()), "first\r\nsecond one\r\n");
}

TEST_F(FavouritesFileTest, RemovingTheSecondOfThreeThenAddingRenumbers) {
  WriteFile(FilePath(), "a\r\nb\r\nc\r\n");
  int count = FavWczytaj(menu);
  // Indexes start at 0, so 1 is "b". Then "c" moves from IDM_FAV_FIRST + 2 to + 1, and "d" can
  // take + 2 without a clash.
  count = FavDel(menu, 1, count);
  ASSERT_EQ(count, 2);
  count = FavAdd(menu, u"d", count);
  ASSERT_EQ(count, 3);
  ASSERT_TRUE(FavZapisz(menu, count));
  EXPECT_EQ(Items(), (std::vector<std::u16string>{u"a", u"c", u"d"}));
  EXPECT_EQ(FileText(FilePath()), "a\r\nc\r\nd\r\n");
  // An index outside the list removes nothing.
  EXPECT_EQ(FavDel(menu, 3, count), 3);
  // With three favourites the valid indexes are 0 to 2; the count comes back unchanged on either
  // side of them.
  EXPECT_EQ(FavDel(menu, -1, count), 3);
  EXPECT_EQ(Items().size(), 3u);
}

TEST_F(FavouritesFileTest, AFullLengthSentenceIsSavedAndReloadedWhole) {
  // 64 characters but 96 bytes in UTF-8, so a byte limit in saving or loading would show.
  const std::u16string full = Repeat(u"ą", 32) + Repeat(u"x", 32);
  ASSERT_TRUE(FavZapisz(menu, FavAdd(menu, full, FavWczytaj(menu))));
  // A fresh menu has none of the sentences added above, so what it holds after loading came from
  // the file.
  HMENU again = LoadMenu(nullptr, IDM_MENU);
  EXPECT_EQ(FavWczytaj(again), 1);
  EXPECT_EQ(FavItemText(GetSubMenu(again, kFavoritesSubMenu), IDM_FAV_FIRST, false), full);
  DestroyMenu(again);
}

TEST_F(FavouritesFileTest, ALineBreakInASentenceCannotSplitItsLine) {
  // CR and LF each become a blank, hence two in the file. Written as they are, they would make two
  // favourites at the next load.
  ASSERT_TRUE(FavZapisz(menu, FavAdd(menu, u"one\r\ntwo", 0)));
  EXPECT_EQ(FileText(FilePath()), "one  two\r\n");
}

TEST_F(FavouritesFileTest, AFullMenuTakesNoMoreAndGreysAdd) {
  WriteFile(FilePath(), Lines(64, "s"));
  int count = FavWczytaj(menu);
  ASSERT_EQ(count, 64);
  EXPECT_TRUE(AddGreyed());
  // A refused sentence is told by the unchanged count.
  EXPECT_EQ(FavAdd(menu, u"one too many", count), 64);
  EXPECT_EQ(GetMenuItemCount(sub), kFirstFavouritePosition + 64);
  count = FavDel(menu, 0, count);
  EXPECT_FALSE(AddGreyed());
  count = FavAdd(menu, u"fits", count);
  EXPECT_EQ(count, 64);
  EXPECT_TRUE(AddGreyed());
  // After the first item went, the other 63 had to move down to + 0 to + 62 for the new one to get
  // + 63.
  EXPECT_EQ(GetMenuItemID(sub, kFirstFavouritePosition + 63), static_cast<UINT>(IDM_FAV_FIRST + 63));
}

TEST_F(FavouritesFileTest, AFailedSaveLeavesTheOldFileWhole) {
  WriteFile(FilePath(), "old one\r\nold two\r\n");
  int count = FavWczytaj(menu);
  count = FavAdd(menu, u"new", count);
  // The temporary file cannot be made: the write fails before any rename.
  std::filesystem::create_directories(FilePath() + ".tmp/blocker");
  EXPECT_FALSE(FavZapisz(menu, count));
  EXPECT_EQ(FileText(FilePath()), "old one\r\nold two\r\n");
  EXPECT_NE(ErrorLog().find("FavZapisz\t\tReplaceFileAtomically"), std::string::npos) << ErrorLog();
  // The directory has something in it, so it takes remove_all to clear the way.
  std::filesystem::remove_all(FilePath() + ".tmp");
  // The same count still fits: the failed save left the menu as it was, with "new" in it.
  EXPECT_TRUE(FavZapisz(menu, count));
  EXPECT_EQ(FileText(FilePath()), "old one\r\nold two\r\nnew\r\n");
}

}  // namespace
