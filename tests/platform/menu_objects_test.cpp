// Menu objects: items, states, item info and its buffer rules, resources.
#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/menu.h"

namespace {

using namespace platform;

// Gives each test a fresh menu with known contents: "Add" (40298) at position 0, "Remove" (40299)
// at position 1 and a separator with id 0 at position 2. The tests rely on these numbers directly,
// so an item they append lands at position 3. Changing SetUp shifts the positions used throughout
// the file.
class MenuObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = CreatePopupMenu();
    AppendMenu(menu_, MF_STRING, 40298, u"Add");
    AppendMenu(menu_, MF_STRING, 40299, u"Remove");
    AppendMenu(menu_, MF_SEPARATOR, 0, nullptr);
  }
  void TearDown() override {
    if (IsMenu(menu_)) DestroyMenu(menu_);
  }
  // Reads an item's text by position. The buffer starts zeroed and the call's result is ignored,
  // so a lookup that writes nothing reads as an empty string instead of stopping the test.
  std::u16string TextAt(int position) {
    char16_t buf[80] = {};
    GetMenuString(menu_, static_cast<UINT>(position), buf, 80, MF_BYPOSITION);
    return buf;
  }
  HMENU menu_ = nullptr;
};

// Three favourites are appended at positions 3 to 5 with ids 40200 to 40202. Deleting position 4
// leaves 40200 and 40202, and giving the item now at position 4 the id 40201 closes the gap.
TEST_F(MenuObjects, AppendDeleteAndRenumberAsTheFavoritesDo) {
  AppendMenu(menu_, MF_STRING, 40200, u"hello all");
  AppendMenu(menu_, MF_STRING, 40201, u"brb");
  AppendMenu(menu_, MF_STRING, 40202, u"good night");
  ASSERT_EQ(GetMenuItemCount(menu_), 6);
  ASSERT_TRUE(DeleteMenu(menu_, 3 + 1, MF_BYPOSITION));  // the second favourite
  // Renumber what follows so that each keeps 40200 + its index.
  MENUITEMINFO info;
  // The mask selects the id alone, which is why the text "good night" must survive the change.
  info.fMask = MIIM_ID;
  info.wID = 40201;
  // TRUE makes 4 a position; with FALSE it would be looked up as a command id.
  ASSERT_TRUE(SetMenuItemInfo(menu_, 4, TRUE, &info));
  EXPECT_EQ(GetMenuItemCount(menu_), 5);
  EXPECT_EQ(GetMenuItemID(menu_, 3), 40200u);
  EXPECT_EQ(GetMenuItemID(menu_, 4), 40201u);
  EXPECT_EQ(TextAt(4), u"good night");
  EXPECT_EQ(GetMenuItemID(menu_, 2), 0u) << "a separator has id 0";
  EXPECT_FALSE(DeleteMenu(menu_, 40202, MF_BYCOMMAND)) << "the old id is gone";
  EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
}

TEST_F(MenuObjects, InsertByCommandGoesBeforeThatItem) {
  // Here 40299 names the item to insert in front of, while 7 is the id of the new item.
  ASSERT_TRUE(InsertMenu(menu_, 40299, MF_BYCOMMAND | MF_STRING, 7, u"Middle"));
  EXPECT_EQ(TextAt(0), u"Add");
  EXPECT_EQ(TextAt(1), u"Middle");
  EXPECT_EQ(TextAt(2), u"Remove");
  // By position, 0xFFFFFFFF stands for the end of the menu, so the caller need not know the count.
  ASSERT_TRUE(InsertMenu(menu_, 0xFFFFFFFF, MF_BYPOSITION | MF_STRING, 8, u"Last"));
  EXPECT_EQ(TextAt(GetMenuItemCount(menu_) - 1), u"Last");
}

// Both calls return the state from before the change, so each expectation also checks the call
// ahead of it. Graying 40299 returns MF_ENABLED; enabling the same item through position 1 then
// returns MF_GRAYED.
TEST_F(MenuObjects, EnableAndCheckReportThePreviousState) {
  EXPECT_EQ(EnableMenuItem(menu_, 40299, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(GetMenuState(menu_, 40299, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(EnableMenuItem(menu_, 1, MF_BYPOSITION | MF_ENABLED), MF_GRAYED);
  EXPECT_EQ(GetMenuState(menu_, 40299, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(CheckMenuItem(menu_, 40298, MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(CheckMenuItem(menu_, 40298, MF_UNCHECKED), MF_CHECKED);
  EXPECT_EQ(EnableMenuItem(menu_, 12345, MF_GRAYED), kMenuItemNotFound);
}

TEST_F(MenuObjects, ItemInfoTextRoundTrip) {
  MENUITEMINFO set;
  set.fMask = MIIM_TYPE;
  set.fType = MFT_STRING;
  // dwTypeData is a pointer to non-const characters, so the text sits in a named, writable string
  // that lives through the call.
  std::u16string text = u"Disconnect";
  set.dwTypeData = text.data();
  ASSERT_TRUE(SetMenuItemInfo(menu_, 40298, FALSE, &set));
  char16_t buf[65] = {};
  MENUITEMINFO get;
  get.fMask = MIIM_TYPE | MIIM_ID | MIIM_STATE;
  get.dwTypeData = buf;
  // On the way in cch is the room in the buffer; on the way out it is the text length without the
  // terminator, 10 for "Disconnect".
  get.cch = 64;
  ASSERT_TRUE(GetMenuItemInfo(menu_, 40298, FALSE, &get));
  EXPECT_EQ(std::u16string(buf), u"Disconnect");
  EXPECT_EQ(get.cch, 10u);
  EXPECT_EQ(get.wID, 40298u);
  EXPECT_EQ(get.fType, MFT_STRING);
}

// One row of the buffer rules. expectCch is checked for all rows, expectText only where there is a
// buffer with a size above zero.
struct BufferCase {
  const char* name;
  bool withBuffer;
  UINT cch;
  std::u16string expectText;
  UINT expectCch;
};

// MenuObjects already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class MenuItemInfoBuffers : public MenuObjects, public ::testing::WithParamInterface<BufferCase> {};

TEST_P(MenuItemInfoBuffers, FollowsTheBufferRules) {
  const BufferCase& c = GetParam();
  char16_t buf[16];
  // The filler tells an untouched buffer from one that received an empty string.
  std::fill(std::begin(buf), std::end(buf), u'#');
  MENUITEMINFO get;
  get.fMask = MIIM_STRING;
  get.dwTypeData = c.withBuffer ? buf : nullptr;
  get.cch = c.cch;
  ASSERT_TRUE(GetMenuItemInfo(menu_, 1, TRUE, &get));  // "Remove"
  EXPECT_EQ(get.cch, c.expectCch);
  if (c.withBuffer && c.cch > 0) {
    EXPECT_EQ(std::u16string(buf), c.expectText);
  } else if (c.withBuffer) {
    EXPECT_EQ(buf[0], u'#') << "nothing is written";
  }
}

// The size passed in counts the terminator, the length returned does not. For "Remove", size 7
// just fits and returns 6; size 4 leaves room for "Rem" and returns 3; size 1 holds the terminator
// alone and returns 0. A null buffer or zero size returns the full length 6, so a caller allocates
// that plus one. The names become part of the test names and must stay unique, with letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Rules, MenuItemInfoBuffers,
                         ::testing::Values(BufferCase{"NullBufferAsksTheLength", false, 0, u"", 6},
                                           BufferCase{"ZeroSizeAsksTheLength", true, 0, u"", 6},
                                           BufferCase{"RoomForAll", true, 16, u"Remove", 6},
                                           BufferCase{"ExactRoomWithTerminator", true, 7, u"Remove", 6},
                                           BufferCase{"TooSmallIsCut", true, 4, u"Rem", 3},
                                           BufferCase{"OneHoldsOnlyTheTerminator", true, 1, u"", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(MenuObjects, SeparatorInfoHasNoText) {
  char16_t buf[8] = u"xx";
  MENUITEMINFO get;
  get.fMask = MIIM_TYPE;
  get.dwTypeData = buf;
  get.cch = 8;
  ASSERT_TRUE(GetMenuItemInfo(menu_, 2, TRUE, &get));
  EXPECT_EQ(get.fType, MFT_SEPARATOR);
  EXPECT_EQ(get.cch, 0u);
}

TEST_F(MenuObjects, WrongSizeAndBadHandlesFail) {
  MENUITEMINFO get;
  // The other tests leave cbSize as constructed and succeed, so overwriting it is what makes this
  // call fail.
  get.cbSize = 12;
  get.fMask = MIIM_ID;
  EXPECT_FALSE(GetMenuItemInfo(menu_, 0, TRUE, &get));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  HMENU gone = CreatePopupMenu();
  ASSERT_TRUE(DestroyMenu(gone));
  EXPECT_FALSE(IsMenu(gone));
  // A dead handle counts as -1, which keeps it distinct from an empty menu's 0.
  EXPECT_EQ(GetMenuItemCount(gone), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
  EXPECT_FALSE(DestroyMenu(gone));
}

TEST_F(MenuObjects, ByCommandSearchesSubMenusAndDestroyTakesThemAlong) {
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 40008, u"Connect");
  // With MF_POPUP the id argument carries the sub-menu's handle. From here on the bar owns it, and
  // destroying the bar destroys it too.
  ASSERT_TRUE(AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"File"));
  EXPECT_EQ(GetSubMenu(bar, 0), file);
  EXPECT_EQ(GetMenuItemID(bar, 0), kMenuItemNotFound) << "a drop-down item has no command";
  char16_t buf[32];
  // The search starts at the bar although 40008 exists only in the drop-down, and it returns the
  // length of "Connect", 7.
  EXPECT_EQ(GetMenuString(bar, 40008, buf, 32, MF_BYCOMMAND), 7);
  EXPECT_EQ(std::u16string(buf), u"Connect");
  ASSERT_TRUE(DestroyMenu(bar));
  EXPECT_FALSE(IsMenu(file));
}

TEST_F(MenuObjects, RemoveMenuHandsTheSubMenuBack) {
  HMENU sub = CreatePopupMenu();
  AppendMenu(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"More");
  // RemoveMenu detaches the item without destroying its sub-menu, so the test owns the handle
  // again and has to destroy it.
  ASSERT_TRUE(RemoveMenu(menu_, 3, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(sub));
  DestroyMenu(sub);
}

TEST(MenuResources, LoadMenuBuildsTheTreeAndMissingFails) {
  MenuTemplate t;
  t.items.push_back(MenuTemplateItem{
      u"Edit",
      0,
      MF_POPUP,
      {MenuTemplateItem{u"Cut", 1, MF_STRING, {}}, MenuTemplateItem{u"", 0, MF_SEPARATOR, {}},
       MenuTemplateItem{u"Paste", 2, MF_GRAYED, {}}}});
  RegisterMenuResource(9001, t);
  HMENU m = LoadMenu(nullptr, 9001);
  ASSERT_NE(m, nullptr);
  HMENU edit = GetSubMenu(m, 0);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetMenuItemCount(edit), 3);
  EXPECT_EQ(GetMenuState(edit, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(edit, 2, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  HMENU second = LoadMenu(nullptr, 9001);
  EXPECT_NE(second, m) << "each load builds a menu of its own";
  // Both loads belong to the caller, so each one is destroyed separately.
  DestroyMenu(m);
  DestroyMenu(second);
  EXPECT_EQ(LoadMenu(nullptr, 9002), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace
