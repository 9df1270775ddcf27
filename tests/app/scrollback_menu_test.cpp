// The tap-and-hold menu of a view: chosen by the tab shown, in a real tab
// control under a main window that answers like the client's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display/tabs.h"
#include "platform/commctrl.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

constexpr int kSocket = 42;

struct MenuLog {
  // Appended once per WM_INITMENUPOPUP, so the vector's size also tells how many menus opened.
  std::vector<UINT> opened;  // the first item of each menu shown: its resource number
  int socketAsked = 0;
  int focusSent = 0;
};
// The window procedures are plain functions with no fixture at hand, so they reach the running
// test's log through this pointer. They dereference it unchecked: it must be set whenever a
// watched message can arrive.
MenuLog* g_log = nullptr;

LRESULT MainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == UM_GETSOCKET) {
    ++g_log->socketAsked;
    return kSocket;
  }
  if (msg == UM_FOCUSINPUT) {
    ++g_log->focusSent;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Stands in front of the view's real procedure: it notes the menu, then forwards every message, so
// the view behaves as usual.
LRESULT WatchedViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITMENUPOPUP) g_log->opened.push_back(GetMenuItemID(reinterpret_cast<HMENU>(wParam), 0));
  return ColorEditProc(hwnd, msg, wParam, lParam);
}

class MenuTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    // Set before any window exists, because creating one already sends messages to MainProc.
    g_log = &log_;
    WNDCLASS wc;
    wc.lpfnWndProc = MainProc;
    wc.lpszClassName = u"MenuTestMain";
    ASSERT_NE(RegisterClass(&wc), 0);
    main_ = CreateWindowEx(0, u"MenuTestMain", u"Zorby", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                           nullptr, nullptr);
    tab_ =
        CreateWindowEx(0, WC_TABCONTROL, u"zakladki", WS_CHILD | WS_VISIBLE, 0, 0, 240, 248, main_,
                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(ID_TABCONTROL)), nullptr, nullptr);
    ASSERT_NE(tab_, nullptr);
    view_ = View(tab_, 0, 17, 240, 231);
    SetWindowLong(view_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchedViewProc));
  }
  void TearDown() override {
    // The base teardown runs first, while the log is still reachable from both procedures.
    ScrollbackTest::TearDown();
    g_log = nullptr;
  }
  // A tab item as the tab set makes it: the name and its record.
  void AddTab(const std::u16string& name) {
    // The tab item keeps only the raw address in lParam, and infos_ owns the record. Moving the
    // unique_ptr into the vector, or growing the vector, leaves that address unchanged.
    auto info = std::make_unique<TabInfo>();
    info->hwndTxt = view_;
    info->nameLen = static_cast<int>(name.size());
    // pszText takes a non-const pointer, hence the writable copy.
    std::u16string text = name;
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text.data();
    item.lParam = reinterpret_cast<LPARAM>(info.get());
    TabCtrl_InsertItem(tab_, TabCtrl_GetItemCount(tab_), &item);
    infos_.push_back(std::move(info));
  }
  void Hold() {
    SetFocus(view_);  // the menu takes its keys from the input that reaches a window
    PostMessage(view_, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view_), MAKELPARAM(60, 120));
    PumpMessages();
  }

  MenuLog log_;
  std::vector<std::unique_ptr<TabInfo>> infos_;
  HWND main_ = nullptr;
  HWND tab_ = nullptr;
  HWND view_ = nullptr;
};

TEST_F(MenuTest, TheMenuFollowsTheKindOfTab) {
  for (const char16_t* name : {u"Status", u"#zorby", u"&local", u"friend", u"Status"}) AddTab(name);
  struct Case {
    int index;
    UINT menu;
  };
  // Position decides only for index 0. "&local" counts as a channel just as "#zorby" does.
  const Case cases[] = {
      {0, IDM_STATUS_MENU}, {1, IDM_CHANNEL_MENU}, {2, IDM_CHANNEL_MENU},
      {3, IDM_QUERY_MENU},  {4, IDM_QUERY_MENU},  // a nick called "Status" is a query
  };
  for (const Case& c : cases) {
    TabCtrl_SetCurSel(tab_, c.index);
    // Assigning in place keeps the address g_log holds while clearing the counts of the previous
    // case.
    log_ = MenuLog{};
    Hold();
    EXPECT_EQ(log_.opened, (std::vector<UINT>{c.menu})) << c.index;
    EXPECT_EQ(log_.socketAsked, 1) << c.index;
    EXPECT_EQ(log_.focusSent, 1) << c.index;
  }
}

TEST_F(MenuTest, AChannelNameWinsEvenInTheFirstTab) {
  AddTab(u"#first");
  TabCtrl_SetCurSel(tab_, 0);
  Hold();
  EXPECT_EQ(log_.opened, (std::vector<UINT>{IDM_CHANNEL_MENU}));
}

// Without a selection there is no tab to choose a menu by, yet the focus request still goes to the
// main window.
TEST_F(MenuTest, NoTabSelectedOpensNoMenu) {
  Hold();
  EXPECT_TRUE(log_.opened.empty());
  EXPECT_EQ(log_.focusSent, 1);
}

TEST_F(MenuTest, TheScrollItemsSwitchAutoScrollForEveryView) {
  AddTab(u"Status");
  AddTab(u"#zorby");
  TabCtrl_SetCurSel(tab_, 1);
  HWND other = View(tab_, 0, 17, 240, 231);
  // 40 rows of 13 pixels make 520, well over the view's 231, so a new line would move the position
  // if auto-scroll were on.
  for (int i = 0; i < 40; ++i) Add(other, u"a line to scroll");
  // Queued before Hold, which opens the menu while pumping messages.
  KeysForNextMenu({VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN});  // "Off"
  Hold();
  EXPECT_EQ(ColorEditGlobals().autoScroll, 0);
  // Taken from the view whose menu was not used, which shows the setting is shared.
  const int held = State(other).pos;
  Add(other, u"one more");
  EXPECT_EQ(State(other).pos, held);
  KeysForNextMenu({VK_DOWN, VK_DOWN, VK_RETURN});  // "On"
  Hold();
  EXPECT_EQ(ColorEditGlobals().autoScroll, 1);
  // Switching on is checked through the next added line, which brings the view to its last
  // position.
  Add(other, u"and another");
  EXPECT_EQ(State(other).pos, State(other).LastPos());
}

}  // namespace
}  // namespace sbtest
