// The connection end to end: a real ngircd on loopback, scripted servers for
// what ngircd would refuse to send, and scripted peers, with the client's
// window driven by its timers.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/client_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/textconv.h"
#include "protocol/framing.h"
#include "session/connection.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// An upper limit, not a fixed delay: a wait ends as soon as its condition holds, so only a failing
// test spends all of it.
constexpr auto kBound = std::chrono::seconds(20);
// Room for a sanitizer build, which reads the flood some twenty times slower.
constexpr auto kFloodBound = std::chrono::seconds(100);

// Matches a part of a line, so a test can leave out the text the server puts around it.
bool Contains(const std::vector<std::u16string>& texts, const std::u16string& part) {
  for (const auto& t : texts) {
    if (t.find(part) != std::u16string::npos) return true;
  }
  return false;
}

class ConnectionE2ETest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The tests compare whole lines, such as "<bob> hello from bob", so nothing may stand in front
    // of the text.
    RegZapiszLONG(u"tstamps", 0);
  }
  // Runs the window's timers until pred holds or the bound passes.
  template <typename Pred>
  bool RunUntil(Pred pred, std::chrono::seconds bound = kBound) {
    return e2e::RunUntil(pred, bound);
  }
  // Looks through all status lines so far, so a text that is already there satisfies it at once.
  // To wait for a second copy, count the matches instead.
  bool Shown(const std::u16string& part) {
    return RunUntil([&] { return Contains(StatusTexts(), part); });
  }
};

TEST_F(ConnectionE2ETest, RegistersWithNgircdAndShowsItsLinesInTheStatusTab) {
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UsePort(ircd.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network tester!~alice@")) << ircd.Output();
  // The client's own line has to be the first, ahead of anything the server sent.
  EXPECT_EQ(StatusTexts().front(),
            u"*** Connecting to 127.0.0.1 (" + FromUtf8(std::to_string(ircd.port())) + u")");
  EXPECT_TRUE(Shown(u"Zorby test server"));  // the message of the day
  EXPECT_EQ(App().connected, 1);
}

TEST_F(ConnectionE2ETest, APeerTalksToTheClientThroughNgircd) {
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UsePort(ircd.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network"));
  scripted::Peer bob;
  ASSERT_TRUE(bob.Connect(ircd.port()));
  bob.Send("NICK bob\r\nUSER bob 0 * :Bob\r\n");
  // ngircd takes a PRIVMSG only from a registered client, and 001 is the reply that ends
  // registration. The client's own welcome was awaited above, so the nick tester exists by now.
  ASSERT_TRUE(bob.WaitFor(" 001 bob ", 5000));
  bob.Send("PRIVMSG tester :hello from bob\r\n");
  // A private message opens the sender's query tab and shows there.
  EXPECT_TRUE(RunUntil([] {
    // The view is null until the message has opened the tab, which here means "not yet", so the
    // wait goes on.
    HWND view = pobierz_hwndtxt(App().hwndTab, u"bob");
    if (!view) return false;
    for (const auto& line : clienttest::ViewLines()[view])
      if (line.text == u"<bob> hello from bob") return true;
    return false;
  }));
}

TEST_F(ConnectionE2ETest, NgircdClosingTheLinkDisconnects) {
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UsePort(ircd.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network"));
  scripted::Peer op;
  ASSERT_TRUE(op.Connect(ircd.port()));
  // OPER counts only after registration, and ngircd handles the three commands in the order sent.
  // Its 381 reply confirms operator rights, without which the KILL below would be refused.
  ASSERT_TRUE(op.Send("NICK op\r\nUSER op 0 * :Op\r\nOPER " + std::string(e2e::kOperName) + " " +
                      e2e::kOperPassword + "\r\n"));
  ASSERT_TRUE(op.WaitFor(" 381 op ", 5000)) << ircd.Output();
  ASSERT_TRUE(op.Send("KILL tester :enough\r\n"));
  ASSERT_TRUE(Shown(u"*** Disconnected")) << ircd.Output();
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(App().timerReceive, 0u);
  EXPECT_EQ(ConnectItemText(), u"Connect");
  // The count is taken after the disconnect line, so one more attempt in the next ten seconds,
  // whether it worked or failed, would add a line and show up here.
  const auto shown = StatusTexts().size();
  RunFor(10000);
  EXPECT_EQ(StatusTexts().size(), shown);  // "reconnect" is 0
}

TEST_F(ConnectionE2ETest, NgircdClosingTheLinkReconnectsWhenAsked) {
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UsePort(ircd.port());
  RegZapiszLONG(u"reconnect", 1);
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network"));
  scripted::Peer op;
  ASSERT_TRUE(op.Connect(ircd.port()));
  op.Send("NICK op\r\nUSER op 0 * :Op\r\nOPER " + std::string(e2e::kOperName) + " " + e2e::kOperPassword +
          "\r\n");
  ASSERT_TRUE(op.WaitFor(" 381 op ", 5000)) << ircd.Output();
  op.Send("KILL tester :again\r\n");
  ASSERT_TRUE(Shown(u"*** Disconnected")) << ircd.Output();
  // The new attempt came in the same tick, and registers again.
  EXPECT_NE(App().socket, -1);
  // The first welcome stays in the status tab, so Shown would return at once. Two matches prove
  // that the second connection registered as well.
  ASSERT_TRUE(RunUntil([&] {
    int welcomes = 0;
    for (const auto& t : StatusTexts())
      welcomes += t.find(u"Welcome to the Internet") != std::u16string::npos;
    return welcomes == 2;
  }));
}

TEST_F(ConnectionE2ETest, AHostThatNeverAnswersIsUnableToConnectAfterThreeSeconds) {
  scripted::SilentPort silent;
  ASSERT_TRUE(silent.ok());
  UsePort(silent.port());
  EXPECT_EQ(Connect(), -1);
  // The whole list is compared, so this also checks that no "*** Connecting to" line comes before
  // the failure.
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"*** Unable to connect (Connection refused)",
                                                        u"*** Disconnected"}));
}

TEST_F(ConnectionE2ETest, AServerThatSaysNothingKeepsTheConnection) {
  scripted::Server server;
  UsePort(server.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(server.Accept(3000));
  // All three lines arrive although this server never answers CAP LS, so the client does not hold
  // back nick and user for a reply.
  EXPECT_EQ(server.ReadLines(3, 3000),
            "CAP LS 302\nnick tester\nuser alice example.org zorby :Alice Tester\n");
  RunFor(10000);
  // The one line is the client's own about connecting; silence from the server adds nothing to it.
  EXPECT_EQ(StatusTexts().size(), 1u);
  EXPECT_EQ(App().connected, 1);
  EXPECT_NE(App().socket, -1);
}

TEST_F(ConnectionE2ETest, HostileBytesAreShownAndTheConnectionLives) {
  scripted::Server server;
  UsePort(server.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(server.Accept(3000));
  server.Send(":s 001 me :" + std::string(10000, 'L') + "\r\n");
  // The length is given because a plain C string would end at the NUL: 11 bytes up to the second
  // colon, 3 for "nul", 1 for the NUL, 4 for "here" and 2 for CR LF make 21.
  server.Send(std::string(":s 002 me :nul\0here\r\n", 21));
  server.Send(":s 003 me :cr\ronly\r\n:s 004 me :bad \xff\xfe utf8\r\n");
  server.Send(":s 005 me :done\r\n");
  // This text was sent last, so once it shows, the lines before it have been handled too.
  ASSERT_TRUE(Shown(u"done"));
  const auto texts = StatusTexts();
  // The connecting line and the five sent above; a lone CR or a NUL taken as a line end would
  // change the count.
  ASSERT_EQ(texts.size(), 6u);
  // The limit covers the whole received line, and the prefix ":s 001 me :" uses 11 characters of
  // it.
  EXPECT_EQ(texts[1].size(), kMaxLineChars - 11);
  EXPECT_EQ(texts[2], u"nul\uFFFDhere");
  EXPECT_EQ(texts[3], u"cr\ronly");
  // Bytes that are not valid UTF-8 become one character each, 0xFF giving U+00FF, rather than
  // being dropped.
  EXPECT_EQ(texts[4], u"bad \u00ff\u00fe utf8");
  EXPECT_EQ(App().connected, 1);
}

class FloodE2ETest : public ConnectionE2ETest {
 protected:
  void SetUp() override {
    // The flood comes from another thread in real time, so the timers have to run on the real
    // clock too.
    clock_ = HeadlessBackend::Clock::Real;
    ConnectionE2ETest::SetUp();
    RegZapiszLONG(u"maxlines", 0);  // every line of the flood kept, to be checked
    // Slices of 2 ms: the flood spans many of them however fast this
    // machine drains it, so the timer's turns between them are seen.
    SetReceiveSliceForTest(2);
  }
};

TEST_F(FloodE2ETest, AHundredThousandLinesAreDrainedInOrderWhileTheWindowsTimersFire) {
  constexpr int kLines = 100000;
  scripted::Server server;
  UsePort(server.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(server.Accept(3000));
  server.ReadLines(3, 3000);
  std::string flood;
  for (int i = 0; i < kLines; ++i) flood += ":s 001 me :line " + std::to_string(i) + "\r\n";
  // The flood is about 2.3 MB, more than the socket may buffer, and this thread is the one that
  // drains it, so the sending needs a thread of its own.
  std::thread sender([&] { server.Send(flood); });
  constexpr UINT_PTR kWatchTimer = 9;
  ASSERT_TRUE(SetTimer(App().hwndMain, kWatchTimer, 1, nullptr));
  // The extra line is the connecting one, so the wait ends at 100001 lines.
  const bool all = RunUntil([&] { return StatusLines().size() == kLines + 1u; }, kFloodBound);
  // Joined before the result is checked: a failed ASSERT leaves the test, and destroying a thread
  // that is still joinable ends the process.
  sender.join();
  KillTimer(App().hwndMain, kWatchTimer);
  ASSERT_TRUE(all) << StatusLines().size();
  const auto lines = StatusLines();
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(lines[i + 1].text, u"line " + FromUtf8(std::to_string(i)));
  }
  // The window's own timer ran while the burst was being drained.
  int midDrain = 0;
  // Counts ticks that saw 2 to 100000 status lines, so after the first line of the flood was shown
  // and before the last.
  for (const auto& tick : clienttest::TestTicks())
    midDrain += tick.statusLines > 1 && tick.statusLines < kLines + 1u;
  EXPECT_GT(midDrain, 0);
}

}  // namespace
