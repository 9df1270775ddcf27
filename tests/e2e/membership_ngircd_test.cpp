// The membership and mode handlers against a real ngircd: the client's own
// receive path, framing and dispatcher in a headless main window, and
// scripted peers playing the other users.
#include <chrono>
#include <functional>

#include "app/display_fixture.h"
#include "ngircd_fixture.h"
#include "platform/winsock.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "scripted_server.h"
#include "session/connection.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

constexpr char16_t kClientNick[] = u"zclient";

class NgircdTest : public DisplayTest {
 protected:
  explicit NgircdTest(e2e::NgircdOptions options = {}) : server(options) {}

  void SetUp() override {
    DisplayTest::SetUp();
    ASSERT_TRUE(server.ok()) << server.Output();
    WSADATA data;
    ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &data), 0);
    {
      RegistryWriteBatch batch;
      SetSetting(u"tstamps", 0);
      SetSetting(u"snd_enable", 0);
      SetSetting(u"short_jp", 0);
      SetSetting(u"show_adr", 0);
      SetSetting(u"rejoin", 0);
      SetSetting(u"hideping", 0);
    }
    ResetReceiveStream();
    RegisterInboundHandlers();
    App().hwndTab = tab;
    ConnectClient();
  }

  void TearDown() override {
    if (App().socket >= 0) closesocket(App().socket);
    App().socket = -1;
    ResetInboundHandlers();
    ResetReceiveStream();
    WSACleanup();
    DisplayTest::TearDown();
  }

  void ConnectClient() {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_NE(s, INVALID_SOCKET);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(server.port());
    to.sin_addr.s_addr = inet_addr("127.0.0.1");
    ASSERT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof to), 0);
    App().socket = static_cast<int>(s);
    App().connected = 1;
    Send(u"NICK " + std::u16string(kClientNick));
    Send(u"USER zclient 0 * :Zorby tester");
    // The welcome numeric completes registration; its handler is not part
    // of this group, so the test takes the nick once the welcome is shown.
    ASSERT_TRUE(PumpUntil([&] { return StatusHas(u"Welcome"); })) << server.Output();
    App().registeredNick = kClientNick;
  }

  void Send(const std::u16string& line) { wyslij_linie(App().socket, line); }

  // Runs the client's receive poll until done() holds; false after timeoutMs.
  bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < end) {
      odbierz(tab, nullptr, nullptr, App().socket, App().receiveBuffer);
      PumpMessages();
      if (done()) return true;
    }
    return false;
  }
  // Runs the poll for that long whatever arrives.
  void PumpFor(int ms) {
    PumpUntil([] { return false; }, ms);
  }

  std::vector<std::u16string> TextsOf(std::u16string_view name) {
    std::vector<std::u16string> out;
    const int i = znajdz_zakladke(tab, name);
    if (i < 0) return out;
    for (const ViewLine& l : LinesOf(i)) out.push_back(l.text);
    return out;
  }
  bool Has(std::u16string_view name, std::u16string_view text) {
    for (const auto& t : TextsOf(name)) {
      if (t.find(text) != std::u16string::npos) return true;
    }
    return false;
  }
  bool StatusHas(std::u16string_view text) { return Has(u"", text); }
  // A tab's lines for a failure message.
  std::string Dump(std::u16string_view name) {
    std::string out;
    for (const auto& t : TextsOf(name)) out += ToUtf8(t) + "\n";
    return out;
  }
  // How often the text was shown in any view, closed tabs included.
  int Shown(std::u16string_view text) {
    int n = 0;
    for (const auto& [view, lines] : ::Shown().viewLines) {
      for (const ViewLine& l : lines) n += l.text == text;
    }
    return n;
  }

  // The other members: the NAMES reply lists the client itself too (as the
  // channel's creator, "@zclient"); the checks below are about the others.
  std::vector<std::u16string> Nicks(std::u16string_view channel) {
    std::vector<std::u16string> out;
    HWND list = pobierz_hwndlisty(tab, channel);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      char16_t buffer[300] = {};
      ListView_GetItemText(list, i, 0, buffer, 300);
      std::u16string_view nick(buffer);
      if (!nick.empty() && (nick[0] == u'@' || nick[0] == u'+')) nick.remove_prefix(1);
      if (nick != kClientNick) out.push_back(buffer);
    }
    return out;
  }
  bool NicksAre(std::u16string_view channel, const std::vector<std::u16string>& want) {
    return PumpUntil([&] { return Nicks(channel) == want; });
  }

  // A peer registered under nick, in channel.
  void Join(scripted::Peer& peer, const std::string& nick, const std::string& channel) {
    ASSERT_TRUE(peer.Connect(server.port()));
    peer.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :peer\r\n");
    ASSERT_TRUE(peer.WaitFor(" 001 ", 5000));
    peer.Send("JOIN " + channel + "\r\n");
    ASSERT_TRUE(peer.WaitFor("JOIN", 5000));
  }

  void ClientJoins(const std::u16string& channel) {
    Send(u"JOIN " + channel);
    ASSERT_TRUE(PumpUntil([&] { return Has(channel, u"*** Now talking in " + channel); }));
  }

  e2e::Ngircd server;
};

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
  ASSERT_TRUE(PumpUntil([&] { return Shown(u"*** Now talking in #r") == 2; }));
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
