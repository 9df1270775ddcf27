// The login's capability negotiation against a scripted server on loopback:
// the exact lines the client sends for each kind of server (none, one that
// refuses CAP, one that never answers, multi-line LS, ACK, NAK, SASL PLAIN
// succeeding and failing), the limit that keeps registration from waiting,
// and the password kept out of every log. Then what the enabled
// capabilities bring: message tags, server-time stamps, NAMES with every
// mark, and away users drawn dimmer.
#include "protocol/capabilities.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "app/handlers_fixture.h"
#include "app/list_row_colour.h"
#include "base/capability_state.h"
#include "display/userlist_index.h"
#include "platform/gdi.h"
#include "platform/textconv.h"
#include "platform/winsock.h"
#include "protocol/tags.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// Drives the client's login over a loopback socket and compares the lines it sends with scripted
// ones. Start writes the settings and the server list and connects, Login reads the opening lines,
// and Answer sends server text and runs the client's loop once bytes are there; RunFor moves the
// clock for the time limits. The state behind Caps() outlives a test, so the fixtures reset it.
// Further tests call the SASL, tag and time functions directly, and the handler tests feed in
// received lines with capabilities switched on by hand.
constexpr int kWaitMs = 3000;
// Sent in this order by a login that is not held, after CAP LS and PASS. When the registration
// waits for the LS reply they come later, as part of a step's answer.
constexpr char kUserLines[] = "nick tester\nuser alice example.org zorby :Alice Tester\n";

// --- The exchange at login ---

// What the server sends (or, when it sends nothing, how long the virtual
// clock runs), then exactly what the client answers to it.
struct Step {
  std::string server;
  std::string client;
  // Read only when `server` is empty. With an empty `client` as well, the step checks that the
  // client stays silent for that long.
  int silentMs = 0;
};

// One login as a table row. The name becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct Exchange {
  const char* name;
  int sasl;              // the "sasl" setting
  // May carry an account of its own before the first colon: "bob:hunter:2" logs in by SASL as bob
  // with the password "hunter:2". Without a colon the nick is the account. PASS sends the field
  // whole.
  const char* password;  // the server's fourth field
  std::string login;     // every line sent before the server answers
  std::vector<Step> steps;
  // Listed alphabetically, the order in which Enabled() returns the names, and not in the order of
  // the request.
  std::vector<std::u16string> enabled;  // afterwards
  CapPhase phase;                       // afterwards
};

// The SASL PLAIN message: the account twice, then the password, with a NUL after each account. The
// NULs are added as characters because a "\0" literal would append nothing.
std::string Plain(const std::string& account, const std::string& password) {
  return Base64(account + '\0' + account + '\0' + password);
}

// Hundreds of capabilities over many LS lines, the wanted ones among them.
std::string ManyLsLines() {
  // Twelve lines of 30 made-up names, 360 in all. The "* " before the list marks a line that more
  // will follow, so only the last one goes without it. server-time sits in the fourth line and
  // away-notify at the very end: a client that stopped early would miss one of them. From
  // three-digit numbers on a line has about 750 bytes, more than the classic 512 of IRC.
  std::string lines;
  for (int line = 0; line < 12; ++line) {
    lines += ":srv CAP * LS " + std::string(line < 11 ? "* " : "") + ":";
    for (int i = 0; i < 30; ++i) lines += "vendor.example/cap-" + std::to_string(line * 30 + i) + "=v ";
    if (line == 3) lines += "server-time ";
    if (line == 11) lines += "away-notify";
    lines += "\r\n";
  }
  return lines;
}

// With "sasl" 0 or no password the user lines follow CAP LS at once; with both, everything after
// CAP LS is held until the LS reply, a refusal or the limit settles where the password goes. It
// goes by SASL or by PASS, not both. Requested names come in the client's own order, multi-prefix,
// server-time, away-notify, sasl, however the server lists them. The steps of kCapLimitMs - 10 and
// then 20 ms end 10 ms before and 10 ms after the limit.
const Exchange kExchanges[] = {
    {"ServerWithoutCapSaysNothing",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv 001 tester :Welcome\r\n", ""}},
     {},
     CapPhase::Done},
    {"ServerWithoutCapRefusesIt",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv 421 tester CAP :Unknown command\r\n", ""}, {":srv 001 tester :Welcome\r\n", ""}},
     {},
     CapPhase::Done},
    {"OldServerAnswersNotRegistered",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv 451 * CAP :You have not registered\r\n", ""}},
     {},
     CapPhase::Done},
    {"PasswordGoesBeforeTheNick",
     0,
     "letmein",
     std::string("CAP LS 302\nPASS letmein\n") + kUserLines,
     {{":srv CAP * LS :multi-prefix\r\n", "CAP REQ :multi-prefix\n"},
      {":srv CAP * ACK :multi-prefix\r\n", "CAP END\n"}},
     {u"multi-prefix"},
     CapPhase::Done},
    {"APasswordWithABlankIsTheTrailingParameter",
     0,
     "two words",
     std::string("CAP LS 302\nPASS :two words\n") + kUserLines,
     {{":srv CAP * LS :\r\n", "CAP END\n"}},
     {},
     CapPhase::Done},
    {"MultiLineListIsReadToItsLastLine",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv CAP * LS * :account-notify extended-join multi-prefix\r\n", ""},
      {":srv CAP * LS * :batch cap-notify=x server-time\r\n", ""},
      {":srv CAP * LS :sasl=PLAIN,EXTERNAL away-notify chghost\r\n",
       "CAP REQ :multi-prefix server-time away-notify\n"},
      {":srv CAP tester ACK :multi-prefix server-time away-notify\r\n", "CAP END\n"}},
     {u"away-notify", u"multi-prefix", u"server-time"},
     CapPhase::Done},
    {"HundredsOfCapabilitiesOverManyLines",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{ManyLsLines(), "CAP REQ :server-time away-notify\n"},
      {":srv CAP tester ACK :server-time away-notify\r\n", "CAP END\n"}},
     {u"away-notify", u"server-time"},
     CapPhase::Done},
    {"AWithdrawnCapabilityIsNoLongerEnabled",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv CAP * LS :server-time away-notify\r\n", "CAP REQ :server-time away-notify\n"},
      {":srv CAP * ACK :server-time away-notify\r\n", "CAP END\n"},
      {":srv CAP tester DEL :away-notify\r\n", ""},
      {":srv CAP tester NEW :away-notify\r\n", ""}},
     {u"server-time"},
     CapPhase::Done},
    {"OnlyWhatWasAskedAndAcknowledgedIsEnabled",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{"CAP * LS :server-time away-notify\r\n", "CAP REQ :server-time away-notify\n"},
      {"CAP * ACK :server-time echo-message -away-notify\r\n", "CAP END\n"}},
     {u"server-time"},
     CapPhase::Done},
    {"ANakEnablesNothing",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv CAP * LS :multi-prefix server-time\r\n", "CAP REQ :multi-prefix server-time\n"},
      {":srv CAP * NAK :multi-prefix server-time\r\n", "CAP END\n"}},
     {},
     CapPhase::Done},
    {"NothingWantedEndsAtOnce",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv CAP * LS :batch chghost sasl\r\n", "CAP END\n"}},
     {},
     CapPhase::Done},
    {"MalformedCapLinesAreHarmless",
     0,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv CAP\r\n:srv CAP *\r\n:srv CAP * ACK\r\n:srv CAP * FOO :x\r\n", ""},
      {":srv CAP * LS *\r\n", ""},
      {":srv CAP * LS :  =x == multi-prefix=  \r\n", "CAP REQ :multi-prefix\n"},
      {":srv CAP * ACK :  multi-prefix  \r\n", "CAP END\n"}},
     {u"multi-prefix"},
     CapPhase::Done},
    {"SaslSucceeds",
     1,
     "secret",
     "CAP LS 302\n",
     {{":srv CAP * LS :sasl=PLAIN,EXTERNAL multi-prefix\r\n",
       kUserLines + std::string("CAP REQ :multi-prefix sasl\n")},
      {":srv CAP tester ACK :multi-prefix sasl\r\n", "AUTHENTICATE PLAIN\n"},
      {"AUTHENTICATE +\r\n", "AUTHENTICATE " + Plain("tester", "secret") + "\n"},
      {":srv 900 tester tester!a@h tester :You are now logged in as tester\r\n", ""},
      {":srv 903 tester :SASL authentication successful\r\n", "CAP END\n"}},
     {u"multi-prefix", u"sasl"},
     CapPhase::Done},
    {"SaslWithItsOwnAccount",
     1,
     "bob:hunter:2",
     "CAP LS 302\n",
     {{":srv CAP * LS :sasl\r\n", kUserLines + std::string("CAP REQ :sasl\n")},
      {":srv CAP tester ACK :sasl\r\n", "AUTHENTICATE PLAIN\n"},
      {":srv AUTHENTICATE +\r\n", "AUTHENTICATE " + Plain("bob", "hunter:2") + "\n"},
      {":srv 903 tester :SASL authentication successful\r\n", "CAP END\n"}},
     {u"sasl"},
     CapPhase::Done},
    {"SaslFailsAndRegistrationGoesOn",
     1,
     "wrong",
     "CAP LS 302\n",
     {{":srv CAP * LS :sasl\r\n", kUserLines + std::string("CAP REQ :sasl\n")},
      {":srv CAP tester ACK :sasl\r\n", "AUTHENTICATE PLAIN\n"},
      {"AUTHENTICATE +\r\n", "AUTHENTICATE " + Plain("tester", "wrong") + "\n"},
      {":srv 904 tester :SASL authentication failed\r\n", "CAP END\n"},
      {":srv 001 tester :Welcome\r\n", ""}},
     {u"sasl"},
     CapPhase::Done},
    {"SaslMechanismsListedEndIt",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv CAP * LS :sasl\r\n", kUserLines + std::string("CAP REQ :sasl\n")},
      {":srv CAP tester ACK :sasl\r\n", "AUTHENTICATE PLAIN\n"},
      {":srv 908 tester EXTERNAL :are available SASL mechanisms\r\n", "CAP END\n"}},
     {u"sasl"},
     CapPhase::Done},
    {"SaslWithoutPlainIsNotAskedForAndPassGoes",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv CAP * LS :sasl=EXTERNAL server-time\r\n",
       "PASS pw\n" + std::string(kUserLines) + "CAP REQ :server-time\n"},
      {":srv CAP * ACK :server-time\r\n", "CAP END\n"}},
     {u"server-time"},
     CapPhase::Done},
    {"SaslOffWithAPasswordSendsPass",
     0,
     "pw",
     std::string("CAP LS 302\nPASS pw\n") + kUserLines,
     {{":srv CAP * LS :sasl\r\n", "CAP END\n"}},
     {},
     CapPhase::Done},
    {"SaslOnWithoutAPasswordIsNotUsed",
     1,
     "",
     std::string("CAP LS 302\n") + kUserLines,
     {{":srv CAP * LS :sasl\r\n", "CAP END\n"}},
     {},
     CapPhase::Done},
    // With "sasl" 1 and a password the registration waits for the LS reply:
    // PASS goes before it whenever SASL cannot take the password.
    {"SaslWantedServerWithoutCapSaysNothing",
     1,
     "pw",
     "CAP LS 302\n",
     {{"", "", static_cast<int>(kCapLimitMs) - 10},
      {"", "PASS pw\n" + std::string(kUserLines), 20},
      {":srv 001 tester :Welcome\r\n", ""}},
     {},
     CapPhase::Done},
    {"SaslWantedServerWithoutCapRefusesIt",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv 421 * CAP :Unknown command\r\n", "PASS pw\n" + std::string(kUserLines)},
      {":srv 001 tester :Welcome\r\n", ""}},
     {},
     CapPhase::Done},
    {"SaslWantedOldServerAnswersNotRegistered",
     1,
     "two words",
     "CAP LS 302\n",
     {{":srv 451 * CAP :You have not registered\r\n", "PASS :two words\n" + std::string(kUserLines)}},
     {},
     CapPhase::Done},
    {"SaslWantedServerWithCapButNoSasl",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv CAP * LS :multi-prefix server-time chghost\r\n",
       "PASS pw\n" + std::string(kUserLines) + "CAP REQ :multi-prefix server-time\n"},
      {":srv CAP * ACK :multi-prefix server-time\r\n", "CAP END\n"}},
     {u"multi-prefix", u"server-time"},
     CapPhase::Done},
    {"SaslWantedServerWithNothingWantedEndsAtOnce",
     1,
     "bob:hunter:2",
     "CAP LS 302\n",
     {{":srv CAP * LS :batch chghost\r\n", "PASS bob:hunter:2\n" + std::string(kUserLines) + "CAP END\n"}},
     {},
     CapPhase::Done},
    {"SaslWantedWaitsForTheLastLsLine",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv CAP * LS * :multi-prefix chghost\r\n", ""},
      {":srv CAP * LS :server-time\r\n",
       "PASS pw\n" + std::string(kUserLines) + "CAP REQ :multi-prefix server-time\n"},
      {":srv CAP * ACK :multi-prefix server-time\r\n", "CAP END\n"}},
     {u"multi-prefix", u"server-time"},
     CapPhase::Done},
    {"SaslOnTheLastLsLineTakesThePassword",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv CAP * LS * :multi-prefix chghost\r\n", ""},
      {":srv CAP * LS :sasl\r\n", kUserLines + std::string("CAP REQ :multi-prefix sasl\n")},
      {":srv CAP * ACK :multi-prefix sasl\r\n", "AUTHENTICATE PLAIN\n"},
      {"AUTHENTICATE +\r\n", "AUTHENTICATE " + Plain("tester", "pw") + "\n"},
      {":srv 903 tester :SASL authentication successful\r\n", "CAP END\n"}},
     {u"multi-prefix", u"sasl"},
     CapPhase::Done},
    {"SaslWantedListCutOffByTheLimit",
     1,
     "pw",
     "CAP LS 302\n",
     {{":srv CAP * LS * :multi-prefix sasl\r\n", ""},
      {"", "", static_cast<int>(kCapLimitMs) - 10},
      {"", "PASS pw\n" + std::string(kUserLines) + "CAP END\n", 20},
      {":srv CAP * LS :server-time\r\n", ""}},
     {},
     CapPhase::Done},
    {"SaslWantedErrorSendsNoPass",
     1,
     "pw",
     "CAP LS 302\n",
     {{"ERROR :Closing link: (unknown@127.0.0.1) [Access denied]\r\n", ""}},
     {},
     CapPhase::Done},
    {"SaslWantedLateListAfterPass",
     1,
     "pw",
     "CAP LS 302\n",
     {{"", "PASS pw\n" + std::string(kUserLines), static_cast<int>(kCapLimitMs) + 10},
      {":srv CAP * LS :sasl multi-prefix\r\n", "CAP REQ :multi-prefix\n"},
      {":srv CAP * ACK :multi-prefix\r\n", "CAP END\n"}},
     {u"multi-prefix"},
     CapPhase::Done},
};

class CapabilityLoginTest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // Without time stamps the status lines can be compared by their bare text.
    RegZapiszLONG(u"tstamps", 0);
  }
  void TearDown() override {
    // The negotiation state is global and would otherwise reach the next test, passwords and
    // enabled names included.
    ResetCaps();
    ClientTest::TearDown();
  }
  // The settings and the list must be written before Connect, which logs in with them. A failed
  // ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
  void Start(int sasl, const std::string& password) {
    ASSERT_TRUE(server.ok());
    RegZapiszLONG(u"sasl", static_cast<DWORD>(sasl));
    // One line with four fields parted by tabs: name, host, port and password. The port is the one
    // the scripted server got, so no fixed port has to be free.
    WriteFile(DataPath("servers.txt"),
              "Local\t127.0.0.1\t" + std::to_string(server.port()) + "\t" + password + "\r\n");
    ASSERT_NE(Connect(), -1);
    ASSERT_TRUE(server.Accept(kWaitMs));
  }
  // The login up to its user line, or its first line while the rest waits
  // for the LS reply.
  std::string Login() {
    std::string login;
    // The user line ends a login that is not held. It is looked for after a line break or at the
    // very start, so that "user " inside another line, a password for instance, does not count.
    while (login.find("\nuser ") == std::string::npos && login.rfind("user ", 0) != 0) {
      const std::string line = server.ReadLines(1, kWaitMs);
      // An empty read means that nothing came in time; the caller's comparison then shows what is
      // missing.
      if (line.empty()) break;
      login += line;
      // A held login sends nothing after CAP LS for now, and another read would only wait out
      // kWaitMs. With "sasl" 1 and "pw" the result is "CAP LS 302\n"; with "sasl" 0 and "letmein"
      // it is CAP LS, PASS, nick and user.
      if (RegistrationHeld()) break;
    }
    return login;
  }
  // Waits in real time until the client's socket has the bytes, then lets
  // the loop take them without moving the clock further than needed.
  void Arrived() {
    platform::fd_set set;
    FD_ZERO(&set);
    FD_SET(App().socket, &set);
    const timeval wait{2, 0};
    // The result is the number of ready sockets, so 1 means that the client's own has something to
    // read and 0 would be a timeout. The first argument is unused in the Winsock form of select.
    ASSERT_EQ(select(0, &set, nullptr, nullptr, &wait), 1);
    // These 2 ms count towards the client's limits as well. The margins of 10 ms that the tests
    // keep around kCapLimitMs leave room for them.
    RunFor(2);
  }
  // One call may carry several lines; the client then answers them in order without the test
  // reading in between.
  void Answer(const std::string& bytes) {
    ASSERT_TRUE(server.Send(bytes));
    ASSERT_NO_FATAL_FAILURE(Arrived());
  }
  std::vector<std::u16string> Enabled() const { return {Caps().enabled.begin(), Caps().enabled.end()}; }
  // Finds the text anywhere in a status line, with letter case respected.
  bool StatusHas(std::u16string_view text) const {
    for (const std::u16string& line : StatusTexts()) {
      if (line.find(text) != std::u16string::npos) return true;
    }
    return false;
  }

  scripted::Server server;
};

class CapabilityExchangeTest : public CapabilityLoginTest, public ::testing::WithParamInterface<Exchange> {};

// Plays one row from connection to the last step, then checks that the client has gone quiet and
// that the final state holds no password. Every step's answer is read before the next one is sent,
// so a line sent too early or too late shows up in the step where it happens.
TEST_P(CapabilityExchangeTest, TheClientSendsExactlyThis) {
  const Exchange& e = GetParam();
  ASSERT_NO_FATAL_FAILURE(Start(e.sasl, e.password));
  EXPECT_EQ(Login(), e.login);
  // Lines held for the LS reply are not sent before it.
  if (RegistrationHeld()) {
    // Sending the nick now would be too soon: the server might finish the registration before it
    // is known whether PASS is needed.
    EXPECT_EQ(server.ReadFor(50), "");
  }
  for (const Step& step : e.steps) {
    SCOPED_TRACE(step.server);
    // A silent step moves only the clock, which is how the limits are reached without waiting for
    // them in real time.
    if (step.server.empty()) {
      RunFor(step.silentMs);
    } else {
      ASSERT_NO_FATAL_FAILURE(Answer(step.server));
    }
    if (step.client.empty()) {
      EXPECT_EQ(server.ReadFor(50), "");
    } else {
      // Line breaks in the expected text tell how many lines to read. "PASS pw", the two user
      // lines and a CAP REQ make four, and the read can end as soon as they are in.
      const int lines = static_cast<int>(std::count(step.client.begin(), step.client.end(), '\n'));
      EXPECT_EQ(server.ReadLines(lines, kWaitMs), step.client);
    }
  }
  // Nothing more, even once every limit has passed.
  RunFor(static_cast<int>(2 * kCapLimitMs));
  EXPECT_EQ(server.ReadFor(50), "");
  EXPECT_EQ(Enabled(), e.enabled);
  EXPECT_EQ(Caps().phase, e.phase);
  // Neither the SASL password nor a held PASS may stay in memory once the negotiation is over,
  // however it ended.
  EXPECT_TRUE(Caps().saslPassword.empty());
  EXPECT_TRUE(Caps().heldPass.empty());
  EXPECT_FALSE(RegistrationHeld());
  // The negotiation itself is never shown; a refusal of CAP neither.
  EXPECT_FALSE(StatusHas(u"CAP"));
  EXPECT_FALSE(StatusHas(u"AUTHENTICATE"));
}

// The generator returns the row's name, so a failure is reported by its case and not by an index.
INSTANTIATE_TEST_SUITE_P(Servers, CapabilityExchangeTest, ::testing::ValuesIn(kExchanges),
                         [](const ::testing::TestParamInfo<Exchange>& param) { return param.param.name; });

using CapabilityLimitTest = CapabilityLoginTest;

TEST_F(CapabilityLimitTest, AServerThatNeverAnswersIsNotWaitedFor) {
  ASSERT_NO_FATAL_FAILURE(Start(0, ""));
  Login();
  RunFor(static_cast<int>(kCapLimitMs) - 10);
  // Still waiting 10 ms before the limit. The next 20 ms pass it, and the phase changes by time
  // alone, without a line from the server.
  EXPECT_EQ(Caps().phase, CapPhase::Listing);
  RunFor(20);
  EXPECT_EQ(Caps().phase, CapPhase::Done);
  // It never answered CAP: it gets no CAP END either.
  EXPECT_EQ(server.ReadFor(50), "");
  ASSERT_NO_FATAL_FAILURE(Answer(":srv 001 tester :Welcome\r\n"));
  // The welcome is handled as usual after the negotiation was given up, and the nick counts as
  // registered.
  EXPECT_EQ(StatusTexts().back(), u"Welcome");
  EXPECT_EQ(App().registeredNick, u"tester");
}

TEST_F(CapabilityLimitTest, AnUnansweredRequestEndsAtTheLimit) {
  ASSERT_NO_FATAL_FAILURE(Start(0, ""));
  Login();
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * LS :server-time\r\n"));
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "CAP REQ :server-time\n");
  // Up to here the request may still be answered, so no CAP END is due. After the next 20 ms the
  // client gives up and ends the negotiation itself, because this server did answer LS and holds
  // the registration until then.
  RunFor(static_cast<int>(kCapLimitMs) - 10);
  EXPECT_EQ(server.ReadFor(50), "");
  RunFor(20);
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "CAP END\n");
  EXPECT_TRUE(Caps().enabled.empty());
  // A late ACK enables nothing: the request is over.
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * ACK :server-time\r\n"));
  EXPECT_TRUE(Caps().enabled.empty());
  EXPECT_EQ(server.ReadFor(50), "");
}

TEST_F(CapabilityLimitTest, SaslThatStopsAnsweringEndsAtTheLimit) {
  ASSERT_NO_FATAL_FAILURE(Start(1, "pw"));
  Login();
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * LS :sasl\r\n"));
  // Three lines: nick, user and the request. PASS is absent because SASL is going to take the
  // password.
  EXPECT_EQ(server.ReadLines(3, kWaitMs), kUserLines + std::string("CAP REQ :sasl\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * ACK :sasl\r\n"));
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "AUTHENTICATE PLAIN\n");
  RunFor(static_cast<int>(kCapLimitMs) + 10);
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "CAP END\n");
  // The password is dropped on a timeout too, not only after a reply such as 903 or 904.
  EXPECT_TRUE(Caps().saslPassword.empty());
}

TEST_F(CapabilityLimitTest, ALateAnswerToLsIsStillNegotiated) {
  ASSERT_NO_FATAL_FAILURE(Start(0, ""));
  Login();
  RunFor(static_cast<int>(kCapLimitMs) + 10);
  // The limit passed without an LS reply, so the client has sent nothing further. A list that
  // arrives after that still gets its request and its CAP END.
  EXPECT_EQ(server.ReadFor(50), "");
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * LS :multi-prefix\r\n"));
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "CAP REQ :multi-prefix\n");
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * ACK :multi-prefix\r\n"));
  EXPECT_EQ(server.ReadLines(1, kWaitMs), "CAP END\n");
  EXPECT_TRUE(CapEnabled(u"multi-prefix"));
}

TEST_F(CapabilityLimitTest, SaslFailureTextIsShownInTheStatusTab) {
  ASSERT_NO_FATAL_FAILURE(Start(1, "pw"));
  Login();
  // Three server lines at once: the client sends its request, the mechanism and the encoded login
  // one after the other. The test doesn't read them, as it looks only at the status tab.
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * LS :sasl\r\n:srv CAP * ACK :sasl\r\nAUTHENTICATE +\r\n"));
  ASSERT_NO_FATAL_FAILURE(Answer(":srv 904 tester :SASL authentication failed\r\n"));
  EXPECT_EQ(StatusTexts().back(), u"SASL authentication failed");
  // The failure text has the colour of ordinary text.
  EXPECT_EQ(StatusLines().back().colour, App().colours[COL_NORMAL]);
}

TEST_F(CapabilityLimitTest, ANewConnectionStartsWithNothingEnabled) {
  ASSERT_NO_FATAL_FAILURE(Start(0, ""));
  Login();
  ASSERT_NO_FATAL_FAILURE(Answer(":srv CAP * LS :server-time\r\n:srv CAP * ACK :server-time\r\n"));
  EXPECT_TRUE(CapEnabled(u"server-time"));
  // rozlacz gets the address of a local copy, so App().socket is not changed through it and is set
  // to -1 by hand before the next Connect.
  int socket = App().socket;
  rozlacz(App().hwndTab, App().hMenu, &socket);
  App().socket = -1;
  scripted::Server second;
  ASSERT_TRUE(second.ok());
  UsePort(second.port());
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(second.Accept(kWaitMs));
  // The second login opens with CAP LS again, and server-time, enabled on the first connection,
  // has to be gone before the new server says anything.
  EXPECT_EQ(second.ReadLines(3, kWaitMs), std::string("CAP LS 302\n") + kUserLines);
  EXPECT_FALSE(CapEnabled(u"server-time"));
  EXPECT_EQ(Caps().phase, CapPhase::Listing);
}

// --- The password in no log ---

TEST_F(CapabilityLimitTest, ThePasswordIsInNoLogNorOnScreen) {
  // Turns "debug" on, so that errors.log is written; "logstat" and "logpath" below do the same for
  // the status tab's text log.
  InstallWithDebug();
  RegZapiszLONG(u"logstat", 1);
  const std::string logFolder = DataPath("logs") + "/";
  std::filesystem::create_directories(logFolder);
  RegZapiszMsg(u"logpath", FromUtf8(logFolder), 240);
  // An unusual word, so that a match in a log can only come from the password itself.
  const std::string password = "Zq7pass";
  // By SASL, by PASS for want of SASL, and by PASS alone.
  const std::pair<int, std::string> logins[] = {
      {1, ":srv CAP * LS :sasl\r\n:srv CAP * ACK :sasl\r\nAUTHENTICATE +\r\n"},
      {1, ":srv CAP * LS :multi-prefix\r\n:srv CAP * ACK :multi-prefix\r\n"},
      {0, ":srv CAP * LS :sasl\r\n"},
  };
  for (const auto& [sasl, answer] : logins) {
    SCOPED_TRACE(answer);
    ASSERT_NO_FATAL_FAILURE(Start(sasl, password));
    Login();
    ASSERT_NO_FATAL_FAILURE(Answer(answer));
    // Sent in all three rounds, also where no SASL is under way. It puts a known line into the
    // status log, which is looked for at the end.
    ASSERT_NO_FATAL_FAILURE(Answer(":srv 904 tester :SASL authentication failed\r\n"));
    // A failing socket has its calls logged.
    server.ResetClient();
    // Gives the client time to notice the reset connection and log the failing calls. Setting the
    // socket to -1 afterwards lets the next round connect afresh.
    RunFor(1000);
    App().socket = -1;
  }
  const std::string errors = ErrorLog();
  EXPECT_FALSE(errors.empty());  // the log was written
  std::string logs;
  for (const auto& file : std::filesystem::directory_iterator(logFolder))
    logs += FileText(file.path().string());
  // Proves that the text log was written; with empty files the searches for the password would
  // pass without testing anything.
  EXPECT_NE(logs.find("SASL authentication failed"), std::string::npos);
  // The encoded login is searched for as well, since Base64 can be turned back into the password
  // by anyone who reads the log.
  for (const std::string& secret : {password, Plain("tester", password)}) {
    EXPECT_EQ(errors.find(secret), std::string::npos);
    EXPECT_EQ(logs.find(secret), std::string::npos);
    for (const std::u16string& line : StatusTexts())
      EXPECT_EQ(line.find(FromUtf8(secret)), std::u16string::npos);
  }
}

// --- The pieces ---

TEST(SaslPlainTest, TheAnswerIsCutIntoPiecesOf400) {
  // The message is "a", NUL, "a", NUL and the password, so 4 bytes more than passwordBytes. Base64
  // makes 4 characters of every 3 bytes begun: 301 bytes give 101 groups, 404 characters, cut into
  // 400 and 4.
  struct Case {
    std::size_t passwordBytes;
    std::vector<std::size_t> pieces;  // the length of each line's argument
  } cases[] = {
      {4, {12}},                     // "a\0a\0" and 4 bytes: 8 bytes
      {296, {400}},                  // 300 bytes: exactly one piece, then "+"
      {297, {400, 4}},               // 301 bytes
      {596, {400, 400}},             // 600 bytes: two full pieces, then "+"
      {1000, {400, 400, 400, 140}},  // 1004 bytes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passwordBytes);
    const std::string password(c.passwordBytes, 'p');
    const auto lines = SaslPlainLines(u"a", FromUtf8(password));
    std::string joined;
    std::size_t i = 0;
    for (; i < c.pieces.size(); ++i) {
      ASSERT_LT(i, lines.size());
      const std::string line = ToUtf8(lines[i]);
      ASSERT_EQ(line.rfind("AUTHENTICATE ", 0), 0u);
      // 13 is the length of "AUTHENTICATE " with its blank; the rest of the line is the piece.
      EXPECT_EQ(line.size() - 13, c.pieces[i]);
      joined += line.substr(13);
    }
    // A piece of exactly 400 characters tells the server that more follows. When the last piece is
    // full, an extra line with "+" has to end the message, so one line more is expected.
    const bool fullLast = c.pieces.back() == 400;
    ASSERT_EQ(lines.size(), c.pieces.size() + (fullLast ? 1 : 0));
    if (fullLast) {
      EXPECT_EQ(lines.back(), u"AUTHENTICATE +");
    }
    // Put together again, the pieces must be the encoding of the whole message: the cut is made
    // after encoding. The explicit length 4 keeps the NULs, at which the literal alone would stop.
    EXPECT_EQ(joined, Base64(std::string("a\0a\0", 4) + password));
  }
}

// Covers empty input, both lengths of padding, input with NUL bytes and bytes above 0x7F. The
// inputs with NULs are built with an explicit length.
TEST(SaslPlainTest, Base64MatchesKnownValues) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {std::string("jilles\0jilles\0sesame", 20), "amlsbGVzAGppbGxlcwBzZXNhbWU="},
      {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64(in), out) << out;
}

TEST(MessageTagsTest, TagsAreSplitOffAndUnescaped) {
  struct Case {
    std::u16string line;
    std::u16string rest;
    std::vector<std::pair<std::u16string, std::u16string>> tags;
  } cases[] = {
      {u":srv 001 me :hi", u":srv 001 me :hi", {}},
      {u"@a=b :srv PING x", u":srv PING x", {{u"a", u"b"}}},
      {u"@a=b;c;+d/e=f  PING x", u"PING x", {{u"a", u"b"}, {u"c", u""}, {u"+d/e", u"f"}}},
      {u"@k=semi\\:space\\sback\\\\cr\\rlf\\n :s X", u":s X", {{u"k", u"semi;space back\\cr\rlf\n"}}},
      {u"@k=\\x\\ :s X", u":s X", {{u"k", u"x"}}},
      {u"@k= :s X", u":s X", {{u"k", u""}}},
      {u"@;;=v;k :s X", u":s X", {{u"k", u""}}},
      {u"@only", u"", {{u"only", u""}}},
      {u"@", u"", {}},
      {u"@a=b c=d :s X", u"c=d :s X", {{u"a", u"b"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.line));
    MessageTags tags;
    EXPECT_EQ(SplitTags(c.line, tags), c.rest);
    std::vector<std::pair<std::u16string, std::u16string>> got;
    for (const MessageTag& t : tags) got.emplace_back(t.key, t.value);
    EXPECT_EQ(got, c.tags);
  }
  MessageTags twice;
  SplitTags(u"@k=1;k=2 X", twice);
  ASSERT_NE(FindTag(twice, u"k"), nullptr);
  // A repeated key counts with its last value, and the next check shows that keys differ by letter
  // case.
  EXPECT_EQ(*FindTag(twice, u"k"), u"2");
  EXPECT_EQ(FindTag(twice, u"K"), nullptr);
}

TEST(MessageTagsTest, LinePartsKeepTheTrailingParameterWhole) {
  const LineParts p = SplitLine(u":srv CAP  * LS * :a b  c");
  EXPECT_EQ(p.prefix, u"srv");
  EXPECT_EQ(p.command, u"CAP");
  // Runs of blanks separate the ordinary parameters, but after the first parameter that begins
  // with a colon the rest is one piece, its double blank included. The parts are views into the
  // line, which must outlive them; here it is a literal.
  EXPECT_EQ(p.params, (std::vector<std::u16string_view>{u"*", u"LS", u"*", u"a b  c"}));
  const LineParts bare = SplitLine(u"AUTHENTICATE +");
  EXPECT_EQ(bare.prefix, u"");
  EXPECT_EQ(bare.params, std::vector<std::u16string_view>{u"+"});
  EXPECT_TRUE(SplitLine(u":srv").command.empty());
  // An empty trailing parameter is still a parameter, which sets "AWAY :" apart from a bare "AWAY"
  // at this level.
  EXPECT_EQ(SplitLine(u"AWAY :").params, std::vector<std::u16string_view>{u""});
}

// The process's time zone for one test.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      // A copy is needed because the setenv below may invalidate the pointer that getenv returned.
      old_ = old;
      had_ = true;
    }
    setenv("TZ", tz, 1);
    // Makes the C library read the changed TZ, so that the local time functions follow it at once.
    tzset();
  }
  // Puts back what was there, with a TZ that was not set removed again and not left empty. This
  // happens on an early return from a failed ASSERT too.
  ~TimeZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string old_;
  bool had_ = false;
};

TEST(ServerTimeTest, ValidTimesReadAsLocalTimeAndOthersNot) {
  // In a POSIX TZ the sign is reversed: "XYZ-3" lies three hours east of UTC. 10:20:30Z becomes
  // 13:20:30, and 22:59:59Z on the 3rd becomes 01:59:59 on the 4th.
  const TimeZone plusThree("XYZ-3");
  struct Case {
    std::u16string text;
    bool valid;
    // Looked at only for valid times. The fraction is read as milliseconds whatever its length: .5
    // gives 500 and .123456789 is cut to 123.
    int day = 0, hour = 0, minute = 0, second = 0, millis = 0;
  } cases[] = {
      {u"2027-01-03T10:20:30.123Z", true, 3, 13, 20, 30, 123},
      {u"2027-01-03T22:59:59.999Z", true, 4, 1, 59, 59, 999},
      {u"2024-02-29T00:00:00Z", true, 29, 3, 0, 0, 0},
      {u"2027-01-03T10:20:30.5Z", true, 3, 13, 20, 30, 500},
      {u"2027-01-03T10:20:30.123456789Z", true, 3, 13, 20, 30, 123},
      {u"2023-02-29T00:00:00.000Z", false},
      {u"2027-13-03T10:20:30.000Z", false},
      {u"2027-01-03T24:00:00.000Z", false},
      {u"2027-01-03T10:60:00.000Z", false},
      {u"2027-01-03 10:20:30.000Z", false},
      {u"2027-01-03T10:20:30.000", false},
      {u"2027-01-03T10:20:30.Z", false},
      {u"2027-01-03T10:20:30,000Z", false},
      {u"2027-1-03T10:20:30.000Z", false},
      {u"1969-12-31T23:59:59.000Z", false},
      {u"", false},
      {u"yesterday", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    SYSTEMTIME t{};
    ASSERT_EQ(ServerTimeToLocal(c.text, t), c.valid);
    if (!c.valid) continue;
    EXPECT_EQ(t.wDay, c.day);
    EXPECT_EQ(t.wHour, c.hour);
    EXPECT_EQ(t.wMinute, c.minute);
    EXPECT_EQ(t.wSecond, c.second);
    EXPECT_EQ(t.wMilliseconds, c.millis);
  }
}

// --- What the enabled capabilities bring to received lines ---

class CapabilityHandlersTest : public handlertest::HandlerTest {
 protected:
  // Capabilities are cleared before the first line is received. The JOIN of the client's own nick,
  // "me", then opens the tab for #c, whose user list the tests read. If the list is missing, the
  // ASSERT keeps the test body from running.
  void SetUp() override {
    HandlerTest::SetUp();
    ResetCaps();
    Receive(u":me!m@h JOIN :#c");
    list = pobierz_hwndlisty(tab, u"#c");
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    ResetCaps();
    HandlerTest::TearDown();
  }
  // Skips the negotiation and enters the name directly, as if the server had acknowledged it.
  void Enable(std::u16string_view name) { Caps().enabled.emplace(name); }
  // The rows from top to bottom as shown, with the mark before the nick, so both order and marks
  // can be compared.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> out;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      char16_t buffer[300] = {};
      ListView_GetItemText(list, i, 0, buffer, 300);
      out.push_back(buffer);
    }
    return out;
  }
  // Looks the nick up without its mark and gives null when it is not listed. Tests ask again after
  // each line, since a mode change or a rename can move the row.
  const NickEntry* EntryOf(std::u16string_view nick) const {
    const int i = znajdz_na_liscie(tab, u"#c", nick);
    return i < 0 ? nullptr : EntryAt(list, i);
  }
  // An empty target means the status tab at index 0. A view without lines gives an empty text.
  std::u16string LastIn(std::u16string_view target) {
    const int i = target.empty() ? 0 : znajdz_zakladke(tab, target);
    const auto& lines = Shown().viewLines[pobierz_hwndtxtbiez(tab, i)];
    return lines.empty() ? u"" : lines.back().text;
  }
  HWND list = nullptr;
};

TEST_F(CapabilityHandlersTest, ServerTimeStampsTheLineWithTheMessagesTime) {
  // Has to come before FixClock, which turns its local time into an instant by the zone then in
  // force. "XYZ-1" is one hour east of UTC, so 10:20Z is stamped 11:20 and 23:45Z becomes 00:45 of
  // the next day.
  const TimeZone plusOne("XYZ-1");
  SetSetting(u"tstamps", 1);
  FixClock(2027, 1, 3, 8, 5);  // the arrival, local time
  struct Case {
    bool enabled;
    std::u16string tags;
    std::u16string stamp;
  } cases[] = {
      {true, u"@time=2027-01-03T10:20:30.000Z ", u"[11:20] "},
      {true, u"@msgid=x;time=2027-01-02T23:45:00.000Z;account=bob ", u"[00:45] "},
      {true, u"@time=2027-01-03T10:20:30.000 ", u"[08:05] "},
      {true, u"@time=nonsense ", u"[08:05] "},
      {true, u"@time= ", u"[08:05] "},
      {true, u"", u"[08:05] "},
      {false, u"@time=2027-01-03T10:20:30.000Z ", u"[08:05] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.tags));
    // Every case starts from nothing enabled, so the last one really runs without server-time and
    // gets the clock's 08:05 despite its valid tag.
    ResetCaps();
    if (c.enabled) Enable(u"server-time");
    Receive(c.tags + u":bob!b@h PRIVMSG #c :hi there");
    EXPECT_EQ(LastIn(u"#c"), c.stamp + u"<bob> hi there");
    // A line shown outside any message has the clock's stamp.
    RIDodajLinie(tab, u"#c", u"typed", 0);
    // The message's time must not stay behind after the message: this line comes right after a
    // tagged one and still shows 08:05.
    EXPECT_EQ(LastIn(u"#c"), u"[08:05] typed");
  }
}

TEST_F(CapabilityHandlersTest, TagsNeverReachTheTokens) {
  // The second value unescapes to a blank, a colon and an "e", which would look like the start of
  // a trailing parameter if tags were unescaped before being split off.
  Receive(u"@a=b;c=d\\s:e :bob!b@h PRIVMSG #c :hello");
  EXPECT_EQ(LastIn(u"#c"), u"<bob> hello");
  Receive(u"@a=b PING :tok");
  // The reply shows that the command after the tags was recognised and its token returned
  // unchanged.
  EXPECT_EQ(SentLines(1), "PONG :tok\n");
  Receive(u"@a=b;c");  // tags and nothing else: no message
  Receive(u"@x=1  :srv 001 me :Welcome here");
  EXPECT_EQ(LastIn(u""), u"Welcome here");
}

TEST_F(CapabilityHandlersTest, NamesWithEveryMarkCountTheHighest) {
  Enable(u"multi-prefix");
  Receive(u":srv 353 me = #c :@+alice +bob dave @carol +@erin @@frank ++gina");
  // Operators come first, then voiced users, then the rest, by name within each group. One mark is
  // shown, the highest, whatever the order or repetition of those received: "+@erin" is shown as
  // "@erin" and "@@frank" as "@frank".
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@alice", u"@carol", u"@erin", u"@frank", u"+bob",
                                                  u"+gina", u"dave"}));
  ASSERT_NE(EntryOf(u"alice"), nullptr);
  EXPECT_EQ(EntryOf(u"alice")->mode, kOperatorBit | kVoiceBit);
  EXPECT_EQ(EntryOf(u"erin")->mode, kOperatorBit | kVoiceBit);
  EXPECT_EQ(EntryOf(u"carol")->mode, kOperatorBit);
  EXPECT_EQ(EntryOf(u"gina")->mode, kVoiceBit);
  // The search ignores letter case and the mark; alice is the first operator, so the row is 0.
  EXPECT_EQ(znajdz_na_liscie(tab, u"#c", u"ALICE"), 0);
  // Still voiced once the operator status goes.
  Receive(u":srv MODE #c -o alice");
  // Without operator status alice falls into the voiced group, ahead of bob. The voice was
  // remembered from the NAMES line, as no MODE line has granted it.
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"@carol", u"@erin", u"@frank", u"+alice", u"+bob",
                                                  u"+gina", u"dave"}));
  Receive(u":alice!a@h NICK :alicia");
  // The rename keeps the voice, and the new name stays in row 3, after three operators and before
  // bob.
  EXPECT_EQ(Texts()[3], u"+alicia");
}

TEST_F(CapabilityHandlersTest, AwayUsersAreDrawnDimmerUntilTheyComeBack) {
  Enable(u"away-notify");
  // The text is pure red and the background has no red at all, so the red found in a row comes
  // from its text and tells how far that was dimmed.
  App().colours[COL_USER] = RGB(240, 0, 0);
  App().colours[COL_LIST_BK] = RGB(0, 0, 200);
  Receive(u":srv 353 me = #c :bob carol");
  auto paint = [&] {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
  };
  paint();
  EXPECT_TRUE(InFullColour(ReddestOfRow(list, 0)));
  // Counted before the first AWAY, to be compared at the end: with away-notify on, none of the
  // AWAY lines may add a line to the status tab.
  const std::size_t statusLines = Shown().viewLines[pobierz_hwndtxtbiez(tab, 0)].size();
  Receive(u":bob!b@h AWAY :gone fishing");
  ASSERT_NE(EntryOf(u"bob"), nullptr);
  EXPECT_TRUE(EntryOf(u"bob")->away);
  EXPECT_FALSE(EntryOf(u"carol")->away);
  paint();
  EXPECT_TRUE(Dimmed(ReddestOfRow(list, 0))) << std::hex << ReddestOfRow(list, 0);
  EXPECT_TRUE(InFullColour(ReddestOfRow(list, 1)));  // carol as ever
  // Renamed, still away.
  Receive(u":bob!b@h NICK :robert");
  ASSERT_NE(EntryOf(u"robert"), nullptr);
  EXPECT_TRUE(EntryOf(u"robert")->away);
  paint();
  // The row has moved from 0 to 1 and the dimming has to move with the user.
  EXPECT_TRUE(Dimmed(ReddestOfRow(list, 1)));  // "robert" sorts after "carol"
  // AWAY without a message means that the user is back. The empty one sent for carol below reads
  // the same way and must not mark her as away.
  Receive(u":robert!b@h AWAY");
  EXPECT_FALSE(EntryOf(u"robert")->away);
  paint();
  EXPECT_TRUE(InFullColour(ReddestOfRow(list, 1)));
  Receive(u":carol!c@h AWAY :");
  EXPECT_FALSE(EntryOf(u"carol")->away);
  // Nothing of it shows as a line.
  EXPECT_EQ(Shown().viewLines[pobierz_hwndtxtbiez(tab, 0)].size(), statusLines);
}

TEST_F(CapabilityHandlersTest, AwayWithoutAwayNotifyIsShownAsBefore) {
  Receive(u":srv 353 me = #c :bob");
  Receive(u":bob!b@h AWAY :gone fishing");
  // The flag depends on the capability and not on the AWAY line alone: with nothing enabled the
  // entry stays as it was and the line goes to the status tab.
  EXPECT_FALSE(EntryOf(u"bob")->away);
  EXPECT_EQ(LastIn(u""), u"fishing");
}

}  // namespace
