// The program's strings, menus and dialog templates as the platform loads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/menu.h"
#include "platform/resources.h"
#include "resources/resources.h"

namespace {

using namespace platform;

// Loads strings, menus and dialog templates through the platform's resource calls and compares
// them with literal tables. The fixture registers the resources first; the menu tests then open a
// menu by id, go down to its drop-down with GetSubMenu and read the items by position or by
// command. Command ids and positions are written out as numbers, so a reordered or renumbered
// resource fails here. A test that runs to its end destroys the menus it loaded.
class BuiltInResources : public ::testing::Test {
 protected:
  void SetUp() override { RegisterBuiltInResources(); }
};

// The 64 counts the terminator, so up to 63 characters come back whole; a longer text would be cut
// and differ from the expected one.
std::u16string TextAt(HMENU menu, int position) {
  char16_t buf[64] = {};
  GetMenuString(menu, static_cast<UINT>(position), buf, 64, MF_BYPOSITION);
  return buf;
}

// For a separator only the id matters: ExpectItems skips the text, which is why {u"", 0} is
// enough.
struct Entry {
  std::u16string text;
  UINT id;  // 0: separator
};

// Compares a menu with the full list, in order. A wrong count ends only this helper, since ASSERT
// returns from the function it stands in; the calling test goes on with its next menu.
void ExpectItems(HMENU menu, const std::vector<Entry>& expected) {
  ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const int pos = static_cast<int>(i);
    if (expected[i].id == 0) {
      // Other state bits may be set beside MF_SEPARATOR, so the mask isolates it before the
      // comparison.
      EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(pos), MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR)
          << pos;
      continue;
    }
    EXPECT_EQ(TextAt(menu, pos), expected[i].text) << pos;
    EXPECT_EQ(GetMenuItemID(menu, pos), expected[i].id) << pos;
  }
}

TEST_F(BuiltInResources, StringsOneAndThree) {
  char16_t buf[100];
  EXPECT_EQ(LoadString(nullptr, IDS_APP_TITLE, buf, 100), 5);
  EXPECT_EQ(std::u16string(buf), u"Zorby");
  EXPECT_EQ(LoadString(nullptr, IDS_WINDOW_CLASS, buf, 100), 5);
  EXPECT_EQ(std::u16string(buf), u"ZORBY");
  EXPECT_EQ(LoadString(nullptr, IDS_APP_TITLE, buf, 3), 2) << "size - 1 characters and a terminator";
  EXPECT_EQ(std::u16string(buf), u"Zo");
  // No string has id 2. The error code has to be read right after the failing call, as a later
  // platform call may replace it.
  EXPECT_EQ(LoadString(nullptr, 2, buf, 100), 0);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(BuiltInResources, MenuBarHasItsFourDropDowns) {
  HMENU bar = LoadMenu(nullptr, IDM_MENU);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 4);
  const char16_t* names[] = {u"File", u"Commands", u"Favorites", u"Help"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TextAt(bar, i), names[i]);
    EXPECT_NE(GetSubMenu(bar, i), nullptr);
  }
  ExpectItems(GetSubMenu(bar, 0), {{u"Connect", 40008}, {u"Options", 40009}, {u"Exit", 40010}});
  ExpectItems(GetSubMenu(bar, 1), {{u"Join", 40101},
                                   {u"Part", 40102},
                                   {u"List", 40103},
                                   {u"Names", 40104},
                                   {u"Whois", 40105},
                                   {u"Whowas", 40106},
                                   {u"Who", 40107},
                                   {u"New nick", 40108},
                                   {u"Topic", 40110},
                                   {u"Invite", 40111},
                                   {u"Kick", 40112},
                                   {u"Notice", 40113},
                                   {u"Quit", 40109}});
  // The drop-down closes with a separator although nothing follows it in the resource.
  ExpectItems(GetSubMenu(bar, 2), {{u"Add", 40298}, {u"Remove", 40299}, {u"", 0}});
  ExpectItems(GetSubMenu(bar, 3), {{u"Contents", 40005}, {u"About", 40007}});
  // Destroying the bar takes its drop-downs with it; the handles from GetSubMenu are not destroyed
  // separately.
  DestroyMenu(bar);
}

TEST_F(BuiltInResources, ContextMenusAreOneDropDownEach) {
  struct Case {
    int id;
    std::vector<Entry> items;  // the plain items only; sub-menus checked below
  };
  const Case cases[] = {
      {IDM_USERLIST_MENU,
       {{u"Query", 40304},
        {u"Notice", 40316},
        {u"Whois", 40303},
        {u"Ping", 40301},
        {u"Ignore", 40305},
        {u"Unignore", 40306},
        {u"Op", 40307},
        {u"Deop", 40308},
        {u"Voice", 40309},
        {u"Devoice", 40310},
        {u"Kick", 40311},
        {u"Kick (Reason)", 40312},
        {u"Ban", 40313},
        {u"Ban, Kick", 40314},
        {u"Ban, Kick (Reason)", 40315}}},
      {IDM_INPUT_MENU, {{u"Cut", 40601}, {u"Copy", 40602}, {u"Paste", 40603}, {u"Delete", 40604}}},
  };
  for (const Case& c : cases) {
    HMENU m = LoadMenu(nullptr, c.id);
    ASSERT_NE(m, nullptr) << c.id;
    // A context menu resource is a bar of one item, with the commands in the drop-down under it.
    ASSERT_EQ(GetMenuItemCount(m), 1) << c.id;
    ExpectItems(GetSubMenu(m, 0), c.items);
    DestroyMenu(m);
  }
}

TEST_F(BuiltInResources, ChannelStatusAndQueryMenusReachEveryCommand) {
  struct Case {
    int menu;
    std::vector<UINT> ids;
  };
  const Case cases[] = {
      {IDM_CHANNEL_MENU, {40401, 40402, 40403, 40404, 40405, 40406, 40407, 40408, 40409, 40410,
                          40411, 40412, 40413, 40414, 40415, 40416, 40417, 40418, 40419, 40420,
                          40421, 40422, 40423, 40497, 40498, 40499, 40494, 40495, 40496}},
      {IDM_QUERY_MENU, {40316, 40303, 40301, 40305, 40306, 40497, 40498, 40499, 40494, 40495, 40496}},
      {IDM_STATUS_MENU, {40501, 40502, 40497, 40498, 40494, 40495, 40496}},
  };
  for (const Case& c : cases) {
    HMENU m = LoadMenu(nullptr, c.menu);
    ASSERT_NE(m, nullptr);
    HMENU drop = GetSubMenu(m, 0);
    // A lookup by command also searches sub-menus, so one flat list covers nested items. 40420,
    // for instance, lies in the channel menu's "User limit" sub-menu and is still found from the
    // drop-down.
    for (UINT id : c.ids)
      EXPECT_NE(GetMenuState(drop, id, MF_BYCOMMAND), kMenuItemNotFound) << c.menu << " " << id;
    DestroyMenu(m);
  }
  HMENU channel = LoadMenu(nullptr, IDM_CHANNEL_MENU);
  HMENU limits = GetSubMenu(GetSubMenu(channel, 0), 6);
  EXPECT_EQ(TextAt(GetSubMenu(channel, 0), 6), u"User limit");
  EXPECT_EQ(TextAt(limits, 5), u"100");
  EXPECT_EQ(GetMenuItemID(limits, 5), 40420u);
  DestroyMenu(channel);
}

TEST_F(BuiltInResources, TheViewsMenusEndWithTheSearchItemsAfterTheirOwn) {
  struct Case {
    int menu;
    int ownItems;  // the menu's items before the search's
    std::u16string last;
  };
  const Case cases[] = {
      {IDM_CHANNEL_MENU, 11, u"Close tab"},
      {IDM_QUERY_MENU, 7, u"Close tab"},
      {IDM_STATUS_MENU, 2, u"Scroll"},
  };
  for (const Case& c : cases) {
    HMENU m = LoadMenu(nullptr, c.menu);
    ASSERT_NE(m, nullptr);
    HMENU drop = GetSubMenu(m, 0);
    // Four items more than the menu's own: a separator and the three search commands. In the
    // channel menu the 11 own items hold positions 0 to 10, the separator 11 and the search 12 to
    // 14, which makes 15. A sub-menu counts as one item.
    ASSERT_EQ(GetMenuItemCount(drop), c.ownItems + 4) << c.menu;
    EXPECT_EQ(TextAt(drop, c.ownItems - 1), c.last) << c.menu;
    const UINT at = static_cast<UINT>(c.ownItems);
    EXPECT_EQ(GetMenuState(drop, at, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR) << c.menu;
    EXPECT_EQ(TextAt(drop, c.ownItems + 1), u"Find\u2026") << c.menu;
    EXPECT_EQ(GetMenuItemID(drop, c.ownItems + 1), 40494u) << c.menu;
    EXPECT_EQ(TextAt(drop, c.ownItems + 2), u"Find next") << c.menu;
    EXPECT_EQ(GetMenuItemID(drop, c.ownItems + 2), 40495u) << c.menu;
    EXPECT_EQ(TextAt(drop, c.ownItems + 3), u"Find previous") << c.menu;
    EXPECT_EQ(GetMenuItemID(drop, c.ownItems + 3), 40496u) << c.menu;
    DestroyMenu(m);
  }
}

TEST_F(BuiltInResources, PromptTemplatesHaveTheirControls) {
  struct Case {
    int id;
    RECT place;  // x, y, cx, cy
    std::vector<int> controls;
  };
  const Case cases[] = {
      {IDD_PROMPT1, {5, 30, 120, 55}, {5001, 5002, IDOK, IDCANCEL}},
      {IDD_PROMPT2, {5, 30, 120, 80}, {5001, 5002, 5003, 5004, IDOK, IDCANCEL}},
      {IDD_PICKLIST, {5, 20, 120, 90}, {5005, 5006, IDOK, IDCANCEL}},
  };
  for (const Case& c : cases) {
    const DialogTemplate* t = FindDialogResource(c.id);
    ASSERT_NE(t, nullptr) << c.id;
    EXPECT_EQ((RECT{t->x, t->y, t->cx, t->cy}), c.place) << c.id;
    EXPECT_EQ(t->fontFace, u"System");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_TRUE(t->style & WS_CAPTION);
    EXPECT_TRUE(t->style & WS_POPUP);
    std::vector<int> ids;
    // The ids are gathered in template order, so a control moved within the template fails the
    // comparison just as a missing one does.
    for (const DialogItemTemplate& item : t->items) ids.push_back(item.id);
    EXPECT_EQ(ids, c.controls) << c.id;
  }
  const DialogTemplate* splash = FindDialogResource(IDD_SPLASH);
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->fontFace, u"Arial");
  EXPECT_EQ(splash->pointSize, 7);
  // WS_CAPTION is made of the border and dialog-frame bits, so a zero result means that neither is
  // set.
  EXPECT_FALSE(splash->style & WS_CAPTION) << "borderless";
}

}  // namespace
