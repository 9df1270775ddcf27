// The membership and mode handlers against a real ngircd: the client's own
// receive path, framing and dispatcher in a headless main window, and
// scripted peers playing the other users.
#include "ngircd_client_fixture.h"

using namespace platform;

namespace {

using NgircdTest = e2e::NgircdClientTest;

using MembershipNgircdTest = NgircdTest;

TEST_F(MembershipNgircdTest, JoinsModesNickKickAndQuitKeepTheListRight) {
  ClientJoins(u"#zorby");
  EXPECT_EQ(TabCtrl_GetCurSel(tab), znajdz_zakladke(tab, u"#zorby"));
  scripted::Peer alice;
  scripted::Peer bob;
  Join(alice, "alice", "#zorby");
  Join(bob, "bob", "#zorby");
  ASSERT_TRUE(NicksAre(u"#zorby", {u"alice", u"bob"}));
  EXPECT_TRUE(Has(u"#zorby", u"*** alice has joined #zorby"));

  // The client made the channel, so it may op and voice.
  Send(u"MODE #zorby +ov bob alice");
  ASSERT_TRUE(NicksAre(u"#zorby", {u"@bob", u"+alice"}));
  EXPECT_TRUE(Has(u"#zorby", u"*** zclient sets mode: +ov bob alice"));
  Send(u"MODE #zorby +v-o bob bob");
  ASSERT_TRUE(NicksAre(u"#zorby", {u"+alice", u"+bob"}));
  Send(u"MODE #zorby +o alice");
  ASSERT_TRUE(NicksAre(u"#zorby", {u"@alice", u"+bob"}));

  bob.Send("NICK robert\r\n");
  ASSERT_TRUE(NicksAre(u"#zorby", {u"@alice", u"+robert"}));
  EXPECT_TRUE(Has(u"#zorby", u"bob is now known as robert"));

  Send(u"KICK #zorby robert :mind the rules");
  ASSERT_TRUE(NicksAre(u"#zorby", {u"@alice"}));
  EXPECT_TRUE(Has(u"#zorby", u"robert was kicked by zclient (mind the rules)"));

  alice.Send("QUIT :gone home\r\n");
  ASSERT_TRUE(NicksAre(u"#zorby", {}));
  EXPECT_TRUE(Has(u"#zorby", u"*** alice Quit (")) << Dump(u"#zorby");
  EXPECT_TRUE(Has(u"#zorby", u"gone home")) << Dump(u"#zorby");
}

TEST_F(MembershipNgircdTest, ANickChangeIsSeenInEverySharedChannel) {
  ClientJoins(u"#one");
  ClientJoins(u"#two");
  ClientJoins(u"#three");
  scripted::Peer carol;
  Join(carol, "carol", "#one");
  carol.Send("JOIN #two\r\n");
  ASSERT_TRUE(NicksAre(u"#two", {u"carol"}));
  carol.Send("NICK caroline\r\n");
  ASSERT_TRUE(NicksAre(u"#one", {u"caroline"}));
  ASSERT_TRUE(NicksAre(u"#two", {u"caroline"}));
  EXPECT_TRUE(Has(u"#one", u"carol is now known as caroline"));
  EXPECT_TRUE(Has(u"#two", u"carol is now known as caroline"));
  EXPECT_FALSE(Has(u"#three", u"caroline"));
  Send(u"NICK zorbyone");
  ASSERT_TRUE(PumpUntil([&] { return App().registeredNick == u"zorbyone"; }));
  EXPECT_TRUE(StatusHas(u"Your nick is now zorbyone"));
}

TEST_F(MembershipNgircdTest, AKickWithRejoinComesBack) {
  scripted::Peer op;
  Join(op, "chanop", "#r");  // first in: operator
  ClientJoins(u"#r");
  SetSetting(u"rejoin", 1);
  op.Send("KICK #r zclient :out\r\n");
  ASSERT_TRUE(PumpUntil([&] { return StatusHas(u"You were kicked by chanop (out)"); }));
  // The server confirms the JOIN the client sent: the tab opens again.
  ASSERT_TRUE(PumpUntil([&] { return ShownCount(u"*** Now talking in #r") == 2; }));
  EXPECT_GE(znajdz_zakladke(tab, u"#r"), 1);
  EXPECT_TRUE(op.WaitFor("JOIN", 3000));
}

TEST_F(MembershipNgircdTest, AKickWithoutRejoinStaysOut) {
  scripted::Peer op;
  Join(op, "chanop", "#r");
  ClientJoins(u"#r");
  op.Send("KICK #r zclient\r\n");  // the server gives the kicker's nick as the reason
  ASSERT_TRUE(PumpUntil([&] { return StatusHas(u"You were kicked by chanop (chanop)"); })) << Dump(u"");
  EXPECT_EQ(znajdz_zakladke(tab, u"#r"), -1);
  PumpFor(300);
  EXPECT_EQ(znajdz_zakladke(tab, u"#r"), -1);
}

class ServerPingNgircdTest : public NgircdTest {
 protected:
  ServerPingNgircdTest() : NgircdTest(e2e::NgircdOptions{kPingTimeout, kPingTimeout}) {}
  static constexpr int kPingTimeout = 5;  // the least the server takes
};

TEST_F(ServerPingNgircdTest, TheClientOutlivesThePingTimeoutByAnsweringEveryPing) {
  // Without a PONG the server drops the client one pong timeout after its
  // PING; the second PING comes a ping timeout after the first PONG, so two
  // answered rounds outlast what an unanswered one would have allowed.
  auto pongs = [&] {
    int n = 0;
    for (const auto& t : TextsOf(u"")) n += t == u"PING? PONG!";
    return n;
  };
  ASSERT_TRUE(PumpUntil([&] { return pongs() >= 2 || App().connected == 0; }, 8 * kPingTimeout * 1000))
      << Dump(u"") << server.Output();
  EXPECT_EQ(App().connected, 1);
  EXPECT_FALSE(StatusHas(u"Closing Link")) << Dump(u"");
  // Still registered and talking.
  ClientJoins(u"#alive");
}

}  // namespace
