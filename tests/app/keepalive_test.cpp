// The keepalive of a silent link, on the backend's virtual clock: a PING of
// the client's own after 120 s without a byte from the server, the link
// taken as lost 60 s later, the server's PONG never shown.
#include <string>
#include <vector>

#include "app/link_fixture.h"

using namespace platform;
using linktest::kWaitMs;
using linktest::LinkTest;

namespace {

bool IsKeepAlivePing(const std::string& line) {
  const std::string head = "PING :zorby-";
  if (line.rfind(head, 0) != 0 || line.size() == head.size()) return false;
  return line.find_first_not_of("0123456789", head.size()) == std::string::npos;
}

class KeepAliveTest : public LinkTest {};

TEST_F(KeepAliveTest, ASilentServerGetsAPingAt120SecondsAndIsLostAt180) {
  ConnectAndLogIn();
  const std::vector<std::u16string> before = StatusTexts();
  Run(119000);
  EXPECT_EQ(LinesFor(20), std::vector<std::string>{});
  Run(1000);
  const std::string ping = NextLine();
  EXPECT_TRUE(IsKeepAlivePing(ping)) << ping;
  Run(59000);
  EXPECT_NE(App().socket, -1);
  EXPECT_EQ(LinesFor(20), std::vector<std::string>{});  // one PING only
  EXPECT_EQ(StatusTexts(), before);
  Run(1000);
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(StatusTexts().back(), u"*** Disconnected");
  EXPECT_EQ(ConnectItemText(), u"Connect");
  EXPECT_TRUE(server.ClientClosed(kWaitMs));
}

TEST_F(KeepAliveTest, EveryByteFromTheServerPutsThePingOff) {
  ConnectAndLogIn();
  Run(100000);
  Deliver(":srv NOTICE tester :still here\r\n");  // at 101 s
  Run(118000);
  EXPECT_EQ(LinesFor(20), std::vector<std::string>{});
  Run(1000);
  EXPECT_TRUE(IsKeepAlivePing(NextLine()));
  // An answer of any kind keeps the link.
  Deliver(":srv NOTICE tester :late\r\n");
  Run(100000);
  EXPECT_NE(App().socket, -1);
}

TEST_F(KeepAliveTest, ThePongIsNeverShownAndEachPingCountsUp) {
  ConnectAndLogIn();
  Welcome();
  const std::vector<std::u16string> before = StatusTexts();
  std::vector<std::string> pings;
  for (int round = 0; round < 2; ++round) {
    Run(120000);
    const std::string ping = NextLine();
    ASSERT_TRUE(IsKeepAlivePing(ping)) << ping;
    pings.push_back(ping);
    const std::string token = ping.substr(std::string("PING :").size());
    // Both forms a server answers in, the second split over two receives.
    if (round == 0) {
      Deliver(":srv PONG srv :" + token + "\r\n");
    } else {
      Deliver("@time=2027-01-01T00:00:00.000Z :srv PO");
      Deliver("NG srv " + token + "\r\n");
    }
  }
  EXPECT_NE(pings[0], pings[1]);
  EXPECT_EQ(std::stoul(pings[1].substr(12)), std::stoul(pings[0].substr(12)) + 1);
  Deliver(":srv 002 tester :after\r\n");
  std::vector<std::u16string> want = before;
  want.push_back(u"after");
  EXPECT_EQ(StatusTexts(), want);
  EXPECT_NE(App().socket, -1);
}

TEST_F(KeepAliveTest, ALostLinkReconnectsWhenReconnectIsOn) {
  RegZapiszLONG(u"reconnect", 1);
  SetKeepAliveForTest(3000, 2000);
  ConnectAndLogIn();
  Run(3000);
  EXPECT_TRUE(IsKeepAlivePing(NextLine()));
  Run(2000);
  ASSERT_TRUE(server.Accept(kWaitMs));
  AcceptedAgain();
  EXPECT_NE(App().socket, -1);
  EXPECT_EQ(App().connected, 1);
  EXPECT_EQ(StatusTexts()[StatusTexts().size() - 2], u"*** Disconnected");
}

}  // namespace
