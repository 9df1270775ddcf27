// The notify list against a real ngircd: the real main window polls with
// ISON on its timer while a scripted peer connects and quits; the arrival
// and the departure are shown once each, and with "not_whois" the arrival
// brings the peer's WHOIS.
#include <string>

#include "app/mainwindow_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr char16_t kArrived[] = u"*** Peer1 is on IRC";
constexpr char16_t kLeft[] = u"*** Peer1 has left IRC";

class NotifyNgircdTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"en_notify", 1);
    RegZapiszLONG(u"not_whois", GetParam() ? 1 : 0);
    // Listed in small letters; the server's spelling is the one shown.
    RegZapiszMsg(u"notify", u"carol peer1 ", 2002);
  }

  bool RunUntil(const std::function<bool()>& pred) { return e2e::RunUntil(pred, std::chrono::seconds(30)); }

  int WhoisLinesAbout(std::u16string_view nick) const {
    int n = 0;
    for (const auto& [text, colour] : StatusLines())
      n += colour == App().colours[COL_WHOIS] && text.find(nick) != std::u16string::npos;
    return n;
  }
  COLORREF ColourOf(std::u16string_view text) const {
    for (const auto& [t, colour] : StatusLines()) {
      if (t == text) return colour;
    }
    return 0xFFFFFFFF;
  }
  std::string Dump() const {
    std::string out;
    for (const auto& line : StatusLines()) out += ToUtf8(line.first) + "\n";
    return out;
  }
};

TEST_P(NotifyNgircdTest, APeerConnectingAndQuittingIsAnnouncedOnceEach) {
  const bool whois = GetParam();
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UsePort(ircd.port());
  Start();
  Command(IDM_CONNECT);
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"tester"; })) << ircd.Output();
  // Polls answered while nobody listed is on say nothing.
  RunFor(45000);
  EXPECT_EQ(CountStatus(kArrived), 0) << Dump();

  scripted::Peer peer;
  ASSERT_TRUE(peer.Connect(ircd.port()));
  peer.Send("NICK Peer1\r\nUSER peer1 0 * :peer\r\n");
  ASSERT_TRUE(peer.WaitFor(" 001 ", 5000));
  ASSERT_TRUE(RunUntil([&] { return CountStatus(kArrived) == 1; })) << Dump();
  EXPECT_EQ(ColourOf(kArrived), App().colours[COL_NOTIFY]);
  if (whois) {
    EXPECT_TRUE(RunUntil([&] { return WhoisLinesAbout(u"Peer1") > 0; })) << Dump();
  }
  RunFor(45000);  // two more polls with the peer still on
  EXPECT_EQ(CountStatus(kArrived), 1) << Dump();
  const int whoisLines = WhoisLinesAbout(u"Peer1");
  EXPECT_EQ(whoisLines > 0, whois) << Dump();

  peer.Send("QUIT :bye\r\n");
  ASSERT_TRUE(RunUntil([&] { return CountStatus(kLeft) == 1; })) << Dump();
  EXPECT_EQ(ColourOf(kLeft), App().colours[COL_NOTIFY]);
  RunFor(45000);
  EXPECT_EQ(CountStatus(kLeft), 1);
  EXPECT_EQ(CountStatus(kArrived), 1);
  EXPECT_EQ(WhoisLinesAbout(u"Peer1"), whoisLines);  // one WHOIS per arrival, none after
  EXPECT_EQ(CountStatus(u"*** carol is on IRC"), 0);
}

INSTANTIATE_TEST_SUITE_P(Whois, NotifyNgircdTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "WithWhois" : "WithoutWhois"); });

}  // namespace
