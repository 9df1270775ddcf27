// The client's IRCv3 login and what it brings, against a real InspIRCd with
// Atheme: SASL PLAIN with a registered account (right and wrong), the
// server's time on a peer's message, NAMES with every mark, and away peers
// drawn dimmer in the user list.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/list_row_colour.h"
#include "base/capability_state.h"
#include "base/diag_log.h"
#include "display/userlist_index.h"
#include "e2e/inspircd_client_fixture.h"
#include "platform/gdi.h"
#include "platform/textconv.h"
#include "platform/timefn.h"
#include "protocol/capabilities.h"

namespace {

using namespace platform;
using e2e::kClientNick;

constexpr int kWaitMs = 5000;

// --- SASL PLAIN ---

constexpr char kAccountPassword[] = "Zq7-right";

struct SaslCase {
  const char* name;
  std::string account;         // registered with NickServ, with kAccountPassword
  std::string serverPassword;  // the server's fourth field
  std::u16string shown;        // the status line it leaves: the login (900) or the refusal (904)
};

void PrintTo(const SaslCase& c, std::ostream* os) {
  *os << c.name;
}

class InspircdSaslTest : public e2e::InspircdClientTest, public ::testing::WithParamInterface<SaslCase> {
 protected:
  void BeforeConnect() override {
    InstallWithDebug();
    SetSetting(u"sasl", 1);
    UseServerPassword(GetParam().serverPassword);
    RegisterAndFreeNick(GetParam().account);
  }

  // Registering takes the account's nick; a watcher, welcomed meanwhile,
  // waits until the server has let it go, so that the client's own nick is
  // free when it is the account.
  void RegisterAndFreeNick(const std::string& account) {
    scripted::Peer watcher;
    ASSERT_TRUE(watcher.Connect(server.port()));
    watcher.Send("NICK zwatch\r\nUSER zwatch 0 * :zwatch\r\n");
    std::string reply;
    ASSERT_TRUE(e2e::RegisterAccount(server.port(), account, kAccountPassword, &reply)) << reply;
    ASSERT_FALSE(watcher.LineWith(" 001 zwatch ", kWaitMs).empty());
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    std::string ison;
    while (std::chrono::steady_clock::now() < end) {
      watcher.Send("ISON " + account + "\r\n");
      ison = watcher.LineWith(" 303 zwatch :", kWaitMs);
      if (ison.empty() || ison.substr(ison.find(" :") + 2).empty()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(ison.empty()) << "no ISON answer";
    ASSERT_TRUE(ison.substr(ison.find(" :") + 2).empty()) << ison;
  }

  // Every line any view was given, and every tab's caption.
  std::vector<std::u16string> EverythingShown() {
    std::vector<std::u16string> out = Captions();
    for (const auto& [view, lines] : ::Shown().viewLines) {
      for (const ViewLine& l : lines) out.push_back(l.text);
    }
    return out;
  }

  // The index of the first status line containing text, -1 when none does.
  int StatusIndexOf(std::u16string_view text) {
    const std::vector<std::u16string> lines = TextsOf(u"");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].find(text) != std::u16string::npos) return static_cast<int>(i);
    }
    return -1;
  }

  // The line of the client's own WHOIS that names its account, "" when none does.
  std::u16string WhoisAccountLine() {
    Send(std::u16string(u"WHOIS ") + kClientNick);
    if (!PumpUntil([&] { return StatusHas(u"End of /WHOIS"); }, kWaitMs)) return u"no end of WHOIS";
    for (const std::u16string& line : TextsOf(u"")) {
      if (line.find(u"is logged in as") != std::u16string::npos) return line;
    }
    return u"";
  }

  // A socket call that fails is logged: proof that the log is being written.
  void FailASocketCall() {
    const int socket = App().socket;
    ASSERT_EQ(closesocket(socket), 0);
    odbierz(tab, nullptr, nullptr, socket, App().receiveBuffer, przetwarzaj);
    App().socket = -1;
  }

  // The password, alone and as the PLAIN answer carries it.
  std::vector<std::string> Secrets() const {
    const std::string& password = GetParam().serverPassword;
    const std::size_t colon = password.find(':');
    const std::string account = colon == std::string::npos ? ToUtf8(kClientNick) : password.substr(0, colon);
    const std::string secret = colon == std::string::npos ? password : password.substr(colon + 1);
    return {secret, Base64(account + '\0' + account + '\0' + secret)};
  }

  void ExpectSecretsNowhere() {
    const std::vector<std::u16string> shown = EverythingShown();
    const std::string errors = ErrorLog();
    for (const std::string& secret : Secrets()) {
      SCOPED_TRACE(secret);
      for (const std::u16string& line : shown) EXPECT_EQ(line.find(FromUtf8(secret)), std::u16string::npos);
      EXPECT_EQ(errors.find(secret), std::string::npos) << errors;
    }
  }
};

// The right password, for the nick's account and for an account named in it.
const SaslCase kSaslRight[] = {
    {"ForTheNicksAccount", "zclient", kAccountPassword, u"You are now logged in as zclient"},
    {"ForTheAccountItNames", "zacct", std::string("zacct:") + kAccountPassword,
     u"You are now logged in as zacct"},
};
// A wrong password, and an account NickServ never heard of.
const SaslCase kSaslWrong[] = {
    {"WrongPassword", "zclient", "Zq7-wrong", u"SASL authentication failed"},
    {"UnknownAccount", "zclient", std::string("znobody:") + kAccountPassword, u"SASL authentication failed"},
};

using InspircdSaslSuccessTest = InspircdSaslTest;
using InspircdSaslFailureTest = InspircdSaslTest;

TEST_P(InspircdSaslSuccessTest, LogsInBeforeTheWelcomeAndShowsThePasswordNowhere) {
  ASSERT_TRUE(WelcomeShown()) << Dump(u"");
  // SASL's lines came before the welcome.
  const int loggedIn = StatusIndexOf(GetParam().shown);
  const int success = StatusIndexOf(u"SASL authentication successful");
  const int welcome = StatusIndexOf(u"Welcome to the ZorbyNet");
  EXPECT_GE(loggedIn, 0) << Dump(u"");
  EXPECT_GT(success, loggedIn) << Dump(u"");
  EXPECT_GT(welcome, success) << Dump(u"");
  EXPECT_TRUE(CapEnabled(u"sasl"));
  // The server agrees: its WHOIS names the account.
  const std::u16string account = GetParam().shown.substr(GetParam().shown.rfind(u' ') + 1);
  EXPECT_NE(WhoisAccountLine().find(u" " + account + u" :is logged in as"), std::u16string::npos)
      << Dump(u"");
  ASSERT_NO_FATAL_FAILURE(FailASocketCall());
  EXPECT_FALSE(ErrorLog().empty()) << "errors.log was not written";
  ExpectSecretsNowhere();
}

INSTANTIATE_TEST_SUITE_P(Atheme, InspircdSaslSuccessTest, ::testing::ValuesIn(kSaslRight),
                         [](const ::testing::TestParamInfo<SaslCase>& p) { return p.param.name; });

TEST_P(InspircdSaslFailureTest, ShowsTheRefusalAndRegistersWithoutTheAccount) {
  ASSERT_TRUE(WelcomeShown()) << Dump(u"");
  const int failed = StatusIndexOf(GetParam().shown);
  const int welcome = StatusIndexOf(u"Welcome to the ZorbyNet");
  EXPECT_GE(failed, 0) << Dump(u"");
  EXPECT_GT(welcome, failed) << Dump(u"");
  EXPECT_EQ(StatusIndexOf(u"You are now logged in"), -1) << Dump(u"");
  EXPECT_EQ(StatusIndexOf(u"SASL authentication successful"), -1) << Dump(u"");
  // The server holds no account for the client either.
  EXPECT_EQ(WhoisAccountLine(), u"") << Dump(u"");
  ASSERT_NO_FATAL_FAILURE(FailASocketCall());
  EXPECT_FALSE(ErrorLog().empty()) << "errors.log was not written";
  ExpectSecretsNowhere();
}

INSTANTIATE_TEST_SUITE_P(Atheme, InspircdSaslFailureTest, ::testing::ValuesIn(kSaslWrong),
                         [](const ::testing::TestParamInfo<SaslCase>& p) { return p.param.name; });

// --- server-time ---

// The process's time zone for one test.
class TimeZone {
 public:
  explicit TimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) {
      old_ = old;
      had_ = true;
    }
    setenv("TZ", tz, 1);
    tzset();
  }
  ~TimeZone() {
    if (had_) {
      setenv("TZ", old_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  TimeZone(const TimeZone&) = delete;
  TimeZone& operator=(const TimeZone&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};

// Five hours 37 minutes east of UTC, no summer time.
constexpr char kZone[] = "XYZ-5:37";
constexpr int kZoneMinutes = 5 * 60 + 37;

// "[HH:MM] " of a "time" tag's value moved into kZone, worked out here.
std::u16string StampInZone(const std::string& tagTime) {
  const int hour = std::stoi(tagTime.substr(11, 2));
  const int minute = std::stoi(tagTime.substr(14, 2));
  const int local = (hour * 60 + minute + kZoneMinutes) % (24 * 60);
  char out[16];
  std::snprintf(out, sizeof out, "[%02d:%02d] ", local / 60, local % 60);
  return FromUtf8(out);
}

class InspircdServerTimeTest : public e2e::InspircdClientTest {
 protected:
  void BeforeConnect() override { SetSetting(u"tstamps", 1); }
};

TEST_F(InspircdServerTimeTest, APeersMessageIsStampedWithTheServersTimeInLocalTime) {
  const TimeZone zone(kZone);
  // The client's own clock hours away from the server's: a stamp from it shows.
  const auto offset = std::chrono::milliseconds(std::chrono::hours(7) + std::chrono::minutes(13));
  SetWallClockForTests([offset] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               (std::chrono::system_clock::now() + offset).time_since_epoch())
        .count();
  });
  ASSERT_NO_FATAL_FAILURE(ClientJoins(u"#st"));
  // The watcher sees the same message with its tag.
  auto peers = Peers({{"watcher", "server-time"}, {"speaker"}});
  ASSERT_EQ(peers.size(), 2u) << server.Output();
  ASSERT_TRUE(PeersJoin(peers, "#st", {u"speaker", u"watcher"})) << Dump(u"#st");
  peers[1]->Send("PRIVMSG #st :hello from the server's time\r\n");
  const std::string tagged = peers[0]->LineWith(" PRIVMSG #st :hello from the server's time", kWaitMs);
  std::smatch time;
  ASSERT_TRUE(
      std::regex_search(tagged, time, std::regex(R"(^@(?:\S*;)?time=(\d{4}-\d\d-\d\dT\d\d:\d\d:[^; ]*))")))
      << tagged;
  const std::u16string want = StampInZone(time[1]) + u"<speaker> hello from the server's time";
  ASSERT_NE(StampInZone(time[1]), CzasStempel()) << "the clock's stamp would pass as the server's";
  std::u16string got;
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (const std::u16string& line : TextsOf(u"#st")) {
          if (line.ends_with(u"<speaker> hello from the server's time")) got = line;
        }
        return !got.empty();
      },
      kWaitMs))
      << Dump(u"#st");
  EXPECT_EQ(got, want) << "tag " << time[1];
}

// --- multi-prefix ---

class InspircdMultiPrefixTest : public e2e::InspircdClientTest {
 protected:
  void Rejoined(std::vector<std::unique_ptr<scripted::Peer>>& peers);
  std::string Listed(std::u16string_view channel) {
    std::string out = "listed:";
    for (const std::u16string& nick : Nicks(channel)) out += " " + ToUtf8(nick);
    return out + "\n";
  }
};

// The channel with zed opped and voiced, amy voiced and bob plain, as a
// fresh join's NAMES shows it: only that reply fills the list, so the client
// sets the modes, parts and joins again.
void InspircdMultiPrefixTest::Rejoined(std::vector<std::unique_ptr<scripted::Peer>>& peers) {
  ASSERT_NO_FATAL_FAILURE(ClientJoins(u"#mp"));
  peers = Peers({{"amy"}, {"bob"}, {"zed"}});
  ASSERT_EQ(peers.size(), 3u) << server.Output();
  ASSERT_TRUE(PeersJoin(peers, "#mp", {u"amy", u"bob", u"zed"})) << Dump(u"#mp");
  Send(u"MODE #mp +ov zed zed");
  Send(u"MODE #mp +v amy");
  ASSERT_FALSE(peers[1]->LineWith(" MODE #mp +v ", kWaitMs).empty());
  Send(u"PART #mp");
  ASSERT_TRUE(PumpUntil([&] { return znajdz_zakladke(tab, u"#mp") < 0; }, kWaitMs)) << Dump(u"#mp");
  ASSERT_NO_FATAL_FAILURE(ClientJoins(u"#mp"));
  ASSERT_TRUE(StatusHas(u"@+zed")) << "no NAMES with every mark:\n" << Dump(u"");
}

TEST_F(InspircdMultiPrefixTest, NamesSortAndShowByTheHighestMark) {
  std::vector<std::unique_ptr<scripted::Peer>> peers;
  ASSERT_NO_FATAL_FAILURE(Rejoined(peers));
  EXPECT_TRUE(NicksAre(u"#mp", {u"@zed", u"+amy", u"bob"})) << Listed(u"#mp") << Dump(u"#mp");
  const int zed = znajdz_na_liscie(tab, u"#mp", u"zed");
  ASSERT_GE(zed, 0);
  EXPECT_EQ(EntryAt(pobierz_hwndlisty(tab, u"#mp"), zed)->mode, kOperatorBit | kVoiceBit);
}

TEST_F(InspircdMultiPrefixTest, TheVoiceOutlivesTheOperatorStatus) {
  std::vector<std::unique_ptr<scripted::Peer>> peers;
  ASSERT_NO_FATAL_FAILURE(Rejoined(peers));
  ASSERT_TRUE(NicksAre(u"#mp", {u"@zed", u"+amy", u"bob"})) << Listed(u"#mp") << Dump(u"#mp");
  // The client is no operator now: zed takes its own operator status away.
  peers[2]->Send("MODE #mp -o zed\r\n");
  const std::string line = peers[1]->LineWith(" MODE #mp -o ", kWaitMs);
  EXPECT_TRUE(NicksAre(u"#mp", {u"+amy", u"+zed", u"bob"}))
      << "zed should show \"+zed\" after the server's\n  " << line
      << "\n(InspIRCd sends a MODE's last parameter in the trailing form, \":zed\")\n"
      << Listed(u"#mp") << Dump(u"#mp");
}

// --- away-notify ---

using InspircdAwayNotifyTest = e2e::InspircdClientTest;

TEST_F(InspircdAwayNotifyTest, AnAwayPeerIsDrawnDimmerUntilBack) {
  App().colours[COL_USER] = RGB(240, 0, 0);
  App().colours[COL_LIST_BK] = RGB(0, 0, 200);
  ASSERT_NO_FATAL_FAILURE(ClientJoins(u"#aw"));
  auto peers = Peers({{"bob"}, {"carol"}});
  ASSERT_EQ(peers.size(), 2u) << server.Output();
  ASSERT_TRUE(PeersJoin(peers, "#aw", {u"bob", u"carol"})) << Dump(u"#aw");
  HWND list = pobierz_hwndlisty(tab, u"#aw");
  ASSERT_NE(list, nullptr);
  auto entry = [&](std::u16string_view nick) {
    const int i = znajdz_na_liscie(tab, u"#aw", nick);
    return i < 0 ? nullptr : EntryAt(list, i);
  };
  auto row = [&](std::u16string_view nick) {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    return ReddestOfRow(list, znajdz_na_liscie(tab, u"#aw", nick));
  };
  EXPECT_TRUE(InFullColour(row(u"bob"))) << std::hex << row(u"bob");

  peers[0]->Send("AWAY :lunch\r\n");
  ASSERT_TRUE(PumpUntil([&] { return entry(u"bob") && entry(u"bob")->away; }, kWaitMs))
      << "no AWAY reached the client for bob";
  EXPECT_TRUE(Dimmed(row(u"bob"))) << std::hex << row(u"bob");
  EXPECT_TRUE(InFullColour(row(u"carol"))) << std::hex << row(u"carol");

  peers[0]->Send("AWAY\r\n");
  ASSERT_TRUE(PumpUntil([&] { return entry(u"bob") && !entry(u"bob")->away; }, kWaitMs))
      << "bob's return did not reach the client";
  EXPECT_TRUE(InFullColour(row(u"bob"))) << std::hex << row(u"bob");
}

}  // namespace
