// The connection against a scripted server on loopback: the attempt, the
// login bytes, refusals, incomplete settings, the send rules, the receive
// poll with its decoding, and the loss of the connection.
#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "platform/textconv.h"
#include "protocol/framing.h"
#include "support/scripted_server.h"

using namespace platform;
using clienttest::ClientTest;

namespace {

constexpr int kWaitMs = 3000;

class ConnectionTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
  }
  // Connects to the scripted server and reads the two login lines.
  void ConnectAndLogIn() {
    // A failed ASSERT leaves only this helper and the calling test goes on. Such macros also need
    // a void function, which is why the login is kept in a member.
    ASSERT_TRUE(server.ok());
    UsePort(server.port());
    ASSERT_NE(Connect(), -1);
    ASSERT_TRUE(server.Accept(kWaitMs));
    // Three lines, since the capability request comes before nick and user.
    login = server.ReadLines(3, kWaitMs);
  }
  // One tick of the receive timer, after the server's bytes have arrived.
  void Tick() { RunFor(1000); }
  std::u16string Connecting() const {
    // Built on demand because the port differs from one server to the next.
    return u"*** Connecting to 127.0.0.1 (" + FromUtf8(std::to_string(server.port())) + u")";
  }

  // A member, so it outlives the helper and the tests can go on sending, closing and accepting
  // with it.
  scripted::Server server;
  std::string login;
};

TEST_F(ConnectionTest, TheLoginLinesAreSentExactly) {
  ConnectAndLogIn();
  // Lines end with a bare LF, without CR.
  EXPECT_EQ(login, "CAP LS 302\nnick tester\nuser alice example.org zorby :Alice Tester\n");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{Connecting()});
  EXPECT_EQ(StatusLines()[0].colour, App().colours[COL_INFO]);
  EXPECT_EQ(App().connected, 1);
  EXPECT_EQ(App().timerReceive, TIMER_RECEIVE);
  EXPECT_EQ(App().pendingNick, u"tester");
  EXPECT_EQ(ConnectItemText(), u"Disconnect");
}

TEST_F(ConnectionTest, ARefusedPortIsUnableToConnectThenDisconnected) {
  UsePort(scripted::RefusedPort());
  EXPECT_EQ(Connect(), -1);
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"*** Unable to connect (Connection refused)",
                                                        u"*** Disconnected"}));
  EXPECT_EQ(StatusLines()[1].colour, App().colours[COL_INFO]);
  EXPECT_EQ(App().connected, 0);
  // With "reconnect" off, a failed attempt starts no timer.
  EXPECT_EQ(App().timerReconnect, 0u);
  EXPECT_EQ(ConnectItemText(), u"Connect");
}

TEST_F(ConnectionTest, FailedAttemptsRepeatEveryFiveSecondsWhileReconnectIsOn) {
  UsePort(scripted::RefusedPort());
  RegZapiszLONG(u"reconnect", 1);
  Connect();
  EXPECT_EQ(App().timerReconnect, TIMER_RECONNECT);
  // Stops 10 ms short of the five seconds; the next step completes them. Each failed attempt adds
  // two lines, so the counts go 2, 4, 6.
  RunFor(4990);
  EXPECT_EQ(StatusTexts().size(), 2u);
  RunFor(10);
  EXPECT_EQ(StatusTexts().size(), 4u);  // the second attempt
  // Switched off while the timer is already running. The pending attempt still takes place, and
  // only after it is the timer stopped.
  RegZapiszLONG(u"reconnect", 0);
  RunFor(5000);
  EXPECT_EQ(StatusTexts().size(), 6u);  // the third, which stops the delay
  EXPECT_EQ(App().timerReconnect, 0u);
  RunFor(20000);
  EXPECT_EQ(StatusTexts().size(), 6u);
}

TEST_F(ConnectionTest, IncompleteSettingsStopTheAttemptBeforeAnyByte) {
  struct Case {
    const char16_t* name;
    const char16_t* value;
  } cases[] = {{u"email", u"alice"},
               {u"email", u"@example.org"},
               {u"email", u"alice@"},
               {u"nick", u""},
               {u"fullname", u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value, c.value + std::char_traits<char16_t>::length(c.value)));
    scripted::Server quiet;
    UsePort(quiet.port());
    // Fills in complete settings first, so that the one value written afterwards is the sole
    // defect of the case.
    RegZapiszMsg(u"nick", u"tester", 120);
    RegZapiszMsg(u"email", u"alice@example.org", 240);
    RegZapiszMsg(u"fullname", u"Alice Tester", 500);
    RegZapiszMsg(c.name, c.value, 240);
    boxes.clear();
    clienttest::ViewLines().clear();
    EXPECT_EQ(Connect(), -1);
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"Error!: First fill in an user options!"});
    EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"*** Disconnected"});
    // The connection itself is accepted: the settings stop the attempt after the connect but
    // before the login, so the server sees a client that sends nothing.
    ASSERT_TRUE(quiet.Accept(kWaitMs));
    // Waits 100 ms to show that nothing follows.
    EXPECT_EQ(quiet.ReadFor(100), "");
  }
}

TEST_F(ConnectionTest, NoServerSelectedAsksForOne) {
  UseServer("6667");
  // Has to come after UseServer, whose server would otherwise stay selected.
  RegZapiszLONG(u"server", 3);
  EXPECT_EQ(Connect(), -1);
  EXPECT_EQ(boxes, std::vector<std::u16string>{u"Error!: Select an IRC server first!"});
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"*** Disconnected"});
}

TEST_F(ConnectionTest, SentTextIsCutIntoPiecesAndEndsWithOneLf) {
  ConnectAndLogIn();
  // The lengths lie around a piece size of 1024. In the last case 1023 letters are followed by a
  // surrogate pair, units 1024 and 1025, so a cut after 1024 units would split the character; it
  // has to arrive as its four UTF-8 bytes. A CR or LF inside the text becomes a space each, which
  // turns "\r\n" into two.
  struct Case {
    std::u16string text;
    std::string bytes;
  } cases[] = {
      {std::u16string(1024, u'a'), std::string(1024, 'a') + "\n"},
      {std::u16string(2500, u'b'), std::string(2500, 'b') + "\n"},
      {u"", "\n"},                                                         // wys alone sends a lone LF
      {u"PRIVMSG #c :hi\r\nQUIT :bye\n", "PRIVMSG #c :hi  QUIT :bye \n"},  // never a second line
      {u"PRIVMSG #c :za\u017c\u00f3\u0142\u0107", "PRIVMSG #c :za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\n"},
      {std::u16string(1023, u'c') + u"\U0001F600", std::string(1023, 'c') + "\xf0\x9f\x98\x80\n"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(wys(App().socket, c.text), -1);
    // Reads up to one line feed, so the pieces have to arrive as a single line with no LF between
    // them.
    EXPECT_EQ(server.ReadLines(1, kWaitMs), c.bytes);
  }
  // wyslij_linie sends nothing for an empty line.
  EXPECT_EQ(wyslij_linie(App().socket, u""), 1);
  // Read back right after the empty line: had that one sent a bare LF, this read would return it
  // first.
  EXPECT_EQ(wyslij_linie(App().socket, u"PING x"), 1);
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "PING x\n");
}

TEST_F(ConnectionTest, ALineWithoutSocketShowsTheAbortLine) {
  // Set by hand, as there was no connection, so that the last check can see it fall to 0.
  App().connected = 1;
  EXPECT_EQ(wyslij_linie(-1, u"WHOIS x"), 1);
  ASSERT_EQ(StatusTexts().size(), 1u);
  // Looks for the parts around the brackets, leaving the text between them open.
  EXPECT_NE(StatusTexts()[0].find(u"] Software caused connection abort"), std::u16string::npos);
  EXPECT_EQ(StatusTexts()[0].rfind(u"*** [", 0), 0u);
  EXPECT_EQ(App().connected, 0);
}

TEST_F(ConnectionTest, ServerLinesAreShownWhenTheReceiveTimerTicks) {
  ConnectAndLogIn();
  // Two whole lines and the start of a third. The unfinished ":srv 0" stays in receiveBuffer until
  // the next send completes it to ":srv 001 tester :Welcome".
  ASSERT_TRUE(server.Send(":srv 020 * :Please wait\r\nNOTICE AUTH :*** Looking up your hostname\r\n:srv 0"));
  Tick();
  EXPECT_EQ(StatusTexts(),
            (std::vector<std::u16string>{Connecting(), u"Please wait", u"Looking up your hostname"}));
  EXPECT_EQ(StatusLines()[1].colour, App().colours[COL_NORMAL]);
  EXPECT_EQ(App().receiveBuffer, u":srv 0");
  ASSERT_TRUE(server.Send("01 tester :Welcome\r\n"));
  Tick();
  EXPECT_EQ(StatusTexts().back(), u"Welcome");
  EXPECT_TRUE(App().receiveBuffer.empty());
}

TEST_F(ConnectionTest, ReceivedBytesAreDecodedAcrossReceives) {
  ConnectAndLogIn();
  // The first two cases cut a UTF-8 sequence in half, after one of two bytes and after two of
  // four. The third is not valid UTF-8 and is read as CP1252. In the fourth the zero bytes become
  // U+FFFD; its length of 15 is given because a plain literal would end at the first zero. In the
  // last a lone CR does not end the line.
  struct Case {
    std::vector<std::string> pieces;  // each arrives in a receive of its own
    std::u16string shown;
  } cases[] = {
      {{":s 001 me :za\xc5", "\xbc\xc3\xb3\xc5\x82\xc4\x87\r\n"}, u"za\u017c\u00f3\u0142\u0107"},
      {{":s 001 me :\xf0\x9f", "\x98\x80!\r\n"}, u"\U0001F600!"},
      {{":s 001 me :caf\xe9 \x80 \x9f\r\n"}, u"caf\u00e9 \u20ac \u0178"},  // CP1252
      {{std::string(":s 001 me :a\0b\0", 15) + "\r\n"}, u"a\uFFFDb\uFFFD"},
      {{":s 001 me :one\rtwo\r\n"}, u"one\rtwo"},
  };
  for (const Case& c : cases) {
    for (const std::string& piece : c.pieces) {
      ASSERT_TRUE(server.Send(piece));
      // Ticks after each piece, so the halves are read by separate receives and the decoder has to
      // keep the open sequence between them.
      Tick();
    }
    EXPECT_EQ(StatusTexts().back(), c.shown);
  }
}

TEST_F(ConnectionTest, ALongLineIsShownCutAndTheNextLineWhole) {
  ConnectAndLogIn();
  ASSERT_TRUE(server.Send(":s 001 me :" + std::string(10000, 'w') + "\r\n:s 002 me :after\r\n"));
  Tick();
  const auto texts = StatusTexts();
  ASSERT_EQ(texts.size(), 3u);
  // The limit counts the whole line: ":s 001 me :" takes 11 characters, and the rest is left for
  // the text.
  EXPECT_EQ(texts[1], std::u16string(kMaxLineChars - 11, u'w'));
  EXPECT_EQ(texts[2], u"after");
}

TEST_F(ConnectionTest, TheServerClosingDisconnectsInTheSameTick) {
  ConnectAndLogIn();
  server.CloseClient();
  Tick();
  EXPECT_EQ(StatusTexts().back(), u"*** Disconnected");
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(App().timerReceive, 0u);
  EXPECT_EQ(ConnectItemText(), u"Connect");
  const auto shown = StatusTexts().size();
  RunFor(10000);
  // Ten seconds would be enough for two attempts at the five-second interval.
  EXPECT_EQ(StatusTexts().size(), shown);  // "reconnect" is 0
}

TEST_F(ConnectionTest, WithReconnectTheServerClosingReconnectsAtOnce) {
  ConnectAndLogIn();
  // Turned on after the login, so the setting is evidently read when the connection is lost.
  RegZapiszLONG(u"reconnect", 1);
  server.CloseClient();
  Tick();
  ASSERT_TRUE(server.Accept(kWaitMs));
  // The same server takes the second connection, and the login has to be identical to the first.
  EXPECT_EQ(server.ReadLines(3, kWaitMs), login);
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{Connecting(), u"*** Disconnected", Connecting()}));
  EXPECT_NE(App().socket, -1);
  EXPECT_EQ(App().connected, 1);
}

TEST_F(ConnectionTest, ADisconnectRequestClosesAtTheNextTickWithoutReconnect) {
  ConnectAndLogIn();
  // On deliberately: a disconnect asked for by the user must not lead to a new attempt even then.
  RegZapiszLONG(u"reconnect", 1);
  SendMessage(App().hwndMain, UM_DISCONNECT, 0, 0);
  // The message only leaves a request; the socket stays open until the receive timer ticks.
  EXPECT_NE(App().socket, -1);
  Tick();
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(StatusTexts().back(), u"*** Disconnected");
  // The request is used up by the disconnect, so it does not carry over to a later connection.
  EXPECT_EQ(App().userDisconnect, 0);
  // Nothing was sent: no QUIT.
  EXPECT_TRUE(server.ClientClosed(kWaitMs));
  RunFor(10000);
  EXPECT_EQ(App().socket, -1);
}

TEST_F(ConnectionTest, DisconnectedIsWrittenToEveryTab) {
  // The status tab is at index 0, so added tabs are numbered from 1; the loop below relies on
  // there being three.
  ASSERT_EQ(dodaj_zakladke(App().hwndTab, u"#chan"), 1);
  ASSERT_EQ(dodaj_zakladke(App().hwndTab, u"bob"), 2);
  DisplayDisconnected(App().hwndTab);
  for (int i = 0; i < 3; ++i) {
    const auto& lines = clienttest::ViewLines()[pobierz_hwndtxtbiez(App().hwndTab, i)];
    ASSERT_EQ(lines.size(), 1u) << i;
    EXPECT_EQ(lines[0].text, u"*** Disconnected");
    EXPECT_EQ(lines[0].colour, App().colours[COL_INFO]);
  }
}

TEST_F(ConnectionTest, AnAttemptClosesEveryTabButTheStatusTab) {
  dodaj_zakladke(App().hwndTab, u"#chan");
  dodaj_zakladke(App().hwndTab, u"bob");
  // Left over from an earlier session; a new attempt has to clear it along with the tabs.
  App().registeredNick = u"old";
  ConnectAndLogIn();
  EXPECT_EQ(TabCtrl_GetItemCount(App().hwndTab), 1);
  EXPECT_TRUE(App().registeredNick.empty());
}

// A handler that runs a modal loop for a while, as the nick prompt does.
int g_depth = 0;
// The deepest nesting seen; it would reach 2 if a line were handled while an earlier handler is
// still running.
int g_maxDepth = 0;
std::vector<std::u16string> g_handled;
int ModalHandler(const InboundContext&) {
  g_handled.push_back(std::u16string(pobierz_token(3)));
  ++g_depth;
  g_maxDepth = std::max(g_maxDepth, g_depth);
  // Just the first line runs the loop. Its ticks come while "second" is already there, which gives
  // the receive a chance to enter again.
  if (g_handled.size() == 1) RunFor(3000);  // timer 1 ticks three times meanwhile
  --g_depth;
  return 1;
}

TEST_F(ConnectionTest, AModalLoopInsideAHandlerDoesNotReenterTheReceive) {
  ConnectAndLogIn();
  // These are globals, so they need a reset when the test is repeated in one process.
  g_depth = g_maxDepth = 0;
  g_handled.clear();
  SetInboundHandlerForTest(Route::Numeric, ModalHandler);
  ASSERT_TRUE(server.Send(":s 001 me :first\r\n:s 002 me :second\r\n"));
  Tick();
  // Sent after the modal loop has ended, to show that the receive still works and has not stayed
  // blocked.
  ASSERT_TRUE(server.Send(":s 003 me :third\r\n"));
  Tick();
  EXPECT_EQ(g_maxDepth, 1);
  // Neither lost, doubled nor reordered: "second" waits until the handler of "first" has returned.
  EXPECT_EQ(g_handled, (std::vector<std::u16string>{u"first", u"second", u"third"}));
  EXPECT_EQ(App().connected, 1);
}

}  // namespace
