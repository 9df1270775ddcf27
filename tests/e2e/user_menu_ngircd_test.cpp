// The user list's tap-and-hold menu against a real ngircd: op and voice
// peers and see the list reorder, ban one (the silent WHOIS, then the ban)
// and ban-kick another with a reason, as the peers see it.
#include <optional>
#include <string>

#include "menu_ngircd_fixture.h"

using namespace platform;

namespace {

// Items of the user list's menu, counted from 0.
constexpr int kOp = 6;
constexpr int kVoice = 8;
constexpr int kBan = 12;
constexpr int kBanKickReason = 14;

class UserMenuNgircdTest : public e2e::MenuNgircdTest {
 protected:
  void SetUp() override {
    MenuNgircdTest::SetUp();
    if (HasFatalFailure()) return;
    Join(alice, "alice", "#ops");
    Join(bob, "bob", "#ops");
    ASSERT_TRUE(NicksAre(u"#ops", {u"alice", u"bob"})) << Dump(u"");
    ShowChannel();
  }

  // A real tap-and-hold on the nick's entry, then the item and the prompt.
  void HoldAndChoose(std::u16string_view nick, int item,
                     std::optional<std::u16string> answer = std::nullopt) {
    HWND list = pobierz_hwndlisty(tab, u"#ops");
    const int i = znajdz_na_liscie(tab, u"#ops", nick);
    ASSERT_GE(i, 0);
    const POINT at = support::ListItemCentre(list, i);
    const InputEvent down = support::StylusAt(InputEvent::Kind::StylusDown, at);
    const InputEvent up = support::StylusAt(InputEvent::Kind::StylusUp, at);
    modaltest::ModalScript s(*backend);
    s.Add(down);
    s.Until([] { return IsMenuTracking(); });
    for (int k = 0; k <= item; ++k) s.Key(VK_DOWN);
    s.KeyDown(VK_RETURN);
    if (answer) s.Type(*answer).KeyDown(VK_RETURN);
    s.Add(up);
    s.Install();
    RunFor(2000);
    EXPECT_TRUE(s.Finished());
  }

  scripted::Peer alice;
  scripted::Peer bob;
};

TEST_F(UserMenuNgircdTest, OpAndVoiceFromTheListReorderIt) {
  HoldAndChoose(u"bob", kOp);
  EXPECT_TRUE(NicksAre(u"#ops", {u"@bob", u"alice"})) << Dump(u"#ops");
  HoldAndChoose(u"alice", kVoice);
  EXPECT_TRUE(NicksAre(u"#ops", {u"@bob", u"+alice"})) << Dump(u"#ops");
  EXPECT_FALSE(alice.LineWith("MODE #ops +v alice").empty());
}

TEST_F(UserMenuNgircdTest, BanLearnsTheHostAndBanKickSaysWhy) {
  HoldAndChoose(u"bob", kBan);
  // The WHOIS reply is read, the ban sent, and the request ends.
  ASSERT_TRUE(PumpUntil([] { return App().pendingNick.empty(); })) << Dump(u"");
  const std::string ban = bob.LineWith("MODE #ops +b");
  EXPECT_NE(ban.find("MODE #ops +b *!*@"), std::string::npos) << ban;
  EXPECT_FALSE(Has(u"", u"bob ~bob@"));  // the WHOIS was silent

  HoldAndChoose(u"alice", kBanKickReason, u"flooding");
  ASSERT_TRUE(PumpUntil([] { return App().pendingNick.empty(); })) << Dump(u"");
  EXPECT_NE(alice.LineWith("MODE #ops +b").find("*!*@"), std::string::npos);
  EXPECT_NE(alice.LineWith("KICK #ops alice").find(":flooding"), std::string::npos);
  EXPECT_TRUE(NicksAre(u"#ops", {u"bob"})) << Dump(u"#ops");
}

}  // namespace
