// The Connect/Disconnect switch of the File menu.
#include "session/menu_items.h"

#include <gtest/gtest.h>

#include "backend/headless/headless_backend.h"
#include "platform/error.h"
#include "platform/menu.h"
#include "platform/window.h"

using namespace platform;

namespace {

// Exercises the functions that relabel a menu item, against a real menu tree made by the headless
// backend. The fixture nests Connect and Exit in a File drop-down, and the tests hand over just
// the bar, so the item must be found by its id one level down. Each test then reads the text back
// through the same bar handle and compares it with the return value.
class MenuItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackend();
    bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, IDM_CONNECT, u"Connect");
    AppendMenu(file, MF_STRING, 40010, u"Exit");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"File");
  }
  void TearDown() override { DestroyMenu(bar); }
  // The buffer starts zeroed, so if GetMenuString writes nothing the result is an empty string. It
  // has room for 64 characters and the terminator.
  std::u16string Text(UINT id) const {
    char16_t text[65] = {};
    GetMenuString(bar, id, text, 65, MF_BYCOMMAND);
    return text;
  }
  HMENU bar = nullptr;
};

TEST_F(MenuItemsTest, TheConnectItemSwitchesBothWaysInsideItsDropDown) {
  EXPECT_EQ(ZmienMenuNaRozlacz(bar), 1);
  EXPECT_EQ(Text(IDM_CONNECT), u"Disconnect");
  EXPECT_EQ(ZmienMenuNaPolacz(bar), 1);
  EXPECT_EQ(Text(IDM_CONNECT), u"Connect");
  EXPECT_EQ(Text(40010), u"Exit");
}

TEST_F(MenuItemsTest, RepeatedSwitchesChangeNothing) {
  ZmienMenuNaRozlacz(bar);
  ZmienMenuNaRozlacz(bar);
  EXPECT_EQ(Text(IDM_CONNECT), u"Disconnect");
  ZmienMenuNaPolacz(bar);
  ZmienMenuNaPolacz(bar);
  EXPECT_EQ(Text(IDM_CONNECT), u"Connect");
}

// The return value reports that the item was found, not that its text changed: the first call
// gives 1 although "exit" differs from "Exit" and the text stays.
TEST_F(MenuItemsTest, OnlyTheExpectedTextIsReplaced) {
  EXPECT_EQ(ZmienMenu(bar, 40010, u"exit", u"Leave"), 1);  // the comparison is exact
  EXPECT_EQ(Text(40010), u"Exit");
  EXPECT_EQ(ZmienMenu(bar, 40010, u"Exit", u"Leave"), 1);
  EXPECT_EQ(Text(40010), u"Leave");
}

// Zero is kept for an unknown id or a null menu.
TEST_F(MenuItemsTest, AMissingItemOrMenuFailsWithoutChange) {
  EXPECT_EQ(ZmienMenu(bar, 49999, u"Connect", u"Disconnect"), 0);
  EXPECT_EQ(ZmienMenuNaRozlacz(nullptr), 0);
  EXPECT_EQ(Text(IDM_CONNECT), u"Connect");
}

}  // namespace
