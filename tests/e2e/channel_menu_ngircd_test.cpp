// The channel's tap-and-hold menu against a real ngircd: modes set and
// cleared from its submenus and Close tab with the parting message, as a
// peer in the channel sees them.
#include <string>
#include <vector>

#include "menu_ngircd_fixture.h"

// The scrollback view's answer to the tap-and-hold gesture.
int ColorEdit_OnContextMenu(platform::HWND hwnd, platform::LPARAM position);

using namespace platform;

namespace {

// Rows of the channel menu, counted from 0.
constexpr int kModerated = 5;
constexpr int kUserLimit = 6;
constexpr int kCloseTab = 10;

class ChannelMenuNgircdTest : public e2e::MenuNgircdTest {
 protected:
  void SetUp() override {
    MenuNgircdTest::SetUp();
    if (HasFatalFailure()) return;
    Join(alice, "alice", "#ops");
    ASSERT_TRUE(NicksAre(u"#ops", {u"alice"})) << Dump(u"");
    ShowChannel();
  }

  // The channel scrollback's tap-and-hold menu (the fixture's views only
  // record their lines, so the view's menu handling is called as the real
  // view calls it on the gesture), then the keys that walk it to an item.
  void HoldAndWalk(const std::vector<UINT>& keys) {
    HWND view = pobierz_hwndtxt(tab, u"#ops");
    ASSERT_NE(view, nullptr);
    RECT r{};
    GetClientRect(view, &r);
    POINT at{r.right / 2, r.bottom / 2};
    ClientToScreen(view, &at);
    modaltest::ModalScript s(*backend);
    s.Until([] { return IsMenuTracking(); });
    for (UINT k : keys) {
      if (k == VK_RETURN)
        s.KeyDown(k);
      else
        s.Key(k);
    }
    s.Install();
    ColorEdit_OnContextMenu(view, MAKELPARAM(at.x, at.y));
    RunFor(2000);
    EXPECT_TRUE(s.Finished());
  }
  // Down to a row of the menu, into its submenu, down to an entry there.
  static std::vector<UINT> Path(int row, int subRow) {
    std::vector<UINT> keys(static_cast<std::size_t>(row) + 1, VK_DOWN);
    keys.push_back(VK_RIGHT);
    for (int i = 0; i < subRow; ++i) keys.push_back(VK_DOWN);
    keys.push_back(VK_RETURN);
    return keys;
  }

  scripted::Peer alice;
};

TEST_F(ChannelMenuNgircdTest, ModeratedAndTheUserLimitAreSetAndCleared) {
  HoldAndWalk(Path(kModerated, 0));
  EXPECT_TRUE(alice.WaitFor("MODE #ops +m", 5000));
  HoldAndWalk(Path(kModerated, 1));
  EXPECT_TRUE(alice.WaitFor("MODE #ops -m", 5000));
  HoldAndWalk(Path(kUserLimit, 2));  // Off, 5, 10
  EXPECT_TRUE(alice.WaitFor("MODE #ops +l 10", 5000));
  HoldAndWalk(Path(kUserLimit, 0));
  EXPECT_TRUE(alice.WaitFor("MODE #ops -l", 5000));
}

TEST_F(ChannelMenuNgircdTest, CloseTabPartsWithTheMessageAndTheTabGoesWhenConfirmed) {
  SetText(kSettingsKey, u"partmsg", u"off to lunch");
  std::vector<UINT> keys(static_cast<std::size_t>(kCloseTab) + 1, VK_DOWN);
  keys.push_back(VK_RETURN);
  HoldAndWalk(keys);
  EXPECT_TRUE(alice.WaitFor("PART #ops :off to lunch", 5000));
  EXPECT_TRUE(PumpUntil([&] { return znajdz_zakladke(tab, u"#ops") < 0; }));
}

}  // namespace
