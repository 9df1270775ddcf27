// The server killed mid-session and started again on the same port: with
// "reconnect" 1 the client is back within one reconnect period, joined to
// nothing, its scrollback whole.
#include <string>
#include <vector>

#include "e2e/faults_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// The NAMES reply lines of a channel, up to its end line.
std::vector<std::string> Names(scripted::Peer& peer, const std::string& channel) {
  std::vector<std::string> lines;
  peer.Send("NAMES " + channel + "\r\n");
  for (int i = 0; i < 20; ++i) {
    const std::string line = peer.ReadLine(5000);
    if (line.empty()) break;
    lines.push_back(line);
    if (line.find(" 366 ") != std::string::npos) break;
  }
  return lines;
}

bool Lists(const std::vector<std::string>& names, const std::string& nick) {
  for (const auto& line : names) {
    if (line.find(" 353 ") != std::string::npos && line.find(nick) != std::string::npos) return true;
  }
  return false;
}

void Register(scripted::Peer& peer, const std::string& nick, unsigned short port) {
  ASSERT_TRUE(peer.Connect(port));
  peer.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :" + nick + "\r\n");
  ASSERT_TRUE(peer.WaitFor(" 001 " + nick + " ", 5000));
}

int Welcomes(const std::vector<std::u16string>& texts) {
  int n = 0;
  for (const auto& t : texts)
    n += t.find(u"Welcome to the Internet Relay Network tester!") != std::u16string::npos;
  return n;
}

TEST_F(FaultsTest, AKilledServerThatReturnsGetsTheClientBackWithinFiveSecondsJoinedToNothing) {
  auto first = std::make_unique<e2e::Ngircd>();
  ASSERT_TRUE(first->ok()) << first->Output();
  const unsigned short port = first->port();
  UsePort(port);
  RegZapiszLONG(u"reconnect", 1);
  // Without the rejoin of lost channels, which a test of its own covers.
  RegZapiszLONG(u"autorejoin", 0);
  Start();
  Command(kConnectCommand);
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network tester!")) << first->Output();
  wyslij_linie(App().socket, u"JOIN #zorby");
  {
    scripted::Peer bob;
    Register(bob, "bob", port);
    std::vector<std::string> names;
    ASSERT_TRUE(RunUntil([&] {
      names = Names(bob, "#zorby");
      return Lists(names, "tester");
    }));
  }
  RunFor(2000);  // the client shows the replies to its JOIN
  const std::vector<std::u16string> before = StatusTexts();

  first->Kill();
  ASSERT_TRUE(RunUntil([&] { return App().socket == -1 && App().timerReconnect != 0; }));
  ASSERT_TRUE(HasStatus(u"*** Disconnected"));
  first.reset();

  e2e::Ngircd second({.port = port});
  ASSERT_TRUE(second.ok()) << second.Output();
  const DWORD returned = GetTickCount();
  ASSERT_TRUE(RunUntil([&] { return App().socket != -1 && App().connected; }));
  EXPECT_LE(GetTickCount() - returned, 5000u + 100u);  // one reconnect period and one step of the loop
  ASSERT_TRUE(RunUntil([&] { return Welcomes(StatusTexts()) == 2; })) << second.Output();

  EXPECT_TRUE(KeptAsPrefix(before));
  scripted::Peer carol;
  Register(carol, "carol", port);
  const auto names = Names(carol, "#zorby");
  EXPECT_FALSE(Lists(names, "tester"));
  EXPECT_FALSE(names.empty());
}

}  // namespace
