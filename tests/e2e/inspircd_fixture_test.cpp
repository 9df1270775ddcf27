// The InspIRCd and Atheme fixtures hold what the client's tests will lean on:
// the capabilities offered, SASL PLAIN against a registered account,
// server-time tags and multi-prefix NAMES, seen through raw loopback sockets.
#include "e2e/inspircd_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/scripted_server.h"

namespace {

// The tests talk to a real InspIRCd over raw sockets, and a wait that brings no line counts as a
// failure. CapLs gathers the offered capabilities, while Welcomed brings several peers through
// registration together. The suite's tests share one server with services, so a name used in one
// must not be needed by another. The last test starts a server of its own, because it needs one
// without services and stops it.
constexpr int kReplyMs = 5000;

// Three bytes become four characters of six bits each, and a short tail is padded with '='. For
// "a" (97) v is 97 << 16, which gives index 24 'Y', then index 16 'Q', so the result is "YQ==".
std::string Base64(const std::string& in) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  // Written as i + 2 < size() because size() - 2 would wrap round for inputs shorter than two
  // bytes.
  for (; i + 2 < in.size(); i += 3) {
    // Without the casts a byte above 127 could sign-extend where char is signed and spoil the bits
    // of its neighbours.
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) | static_cast<unsigned char>(in[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6) out += kAlphabet[(v >> shift) & 63];
  }
  const std::size_t rest = in.size() - i;
  if (rest > 0) {
    unsigned v = static_cast<unsigned char>(in[i]) << 16;
    if (rest == 2) v |= static_cast<unsigned char>(in[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The capability names of a CAP LS reply, over as many lines as it takes
// ("CAP * LS * :..." continues, "CAP * LS :..." ends); values dropped.
std::set<std::string> CapLs(scripted::Peer& peer) {
  std::set<std::string> caps;
  for (;;) {
    const std::string line = peer.LineWith(" CAP * LS ", kReplyMs);
    if (line.empty()) return caps;
    // The first " :" opens the list: the colon of the server's own prefix starts the line, with no
    // space before it.
    const std::size_t colon = line.find(" :");
    std::istringstream words(line.substr(colon + 2));
    // "sasl=PLAIN" goes in as "sasl"; a name without '=' stays whole, since find then gives npos.
    for (std::string cap; words >> cap;) caps.insert(cap.substr(0, cap.find('=')));
    if (line.find(" CAP * LS * :") == std::string::npos) return caps;
  }
}

struct Login {
  std::string nick;
  std::string caps = {};  // requested, space-separated; acknowledged before the welcome
};

// Peers welcomed together, empty when one is not: every login goes out
// before any welcome is awaited, so that they share the server's one-second
// registration tick.
std::vector<std::unique_ptr<scripted::Peer>> Welcomed(unsigned short port, const std::vector<Login>& logins) {
  std::vector<std::unique_ptr<scripted::Peer>> peers;
  for (const Login& l : logins) {
    auto peer = std::make_unique<scripted::Peer>();
    if (!peer->Connect(port)) return {};
    // CAP LS holds registration open until CAP END, so the ACK comes ahead of the 001, the order
    // in which they are awaited below.
    std::string login = "CAP LS 302\r\n";
    if (!l.caps.empty()) login += "CAP REQ :" + l.caps + "\r\n";
    peer->Send(login + "CAP END\r\nNICK " + l.nick + "\r\nUSER " + l.nick + " 0 * :" + l.nick + "\r\n");
    peers.push_back(std::move(peer));
  }
  for (std::size_t k = 0; k < logins.size(); ++k) {
    // The caps are matched as one string, so they must be listed in the order in which the server
    // echoes them.
    if (!logins[k].caps.empty() && peers[k]->LineWith(" ACK :" + logins[k].caps, kReplyMs).empty()) return {};
    if (peers[k]->LineWith(" 001 " + logins[k].nick + " ", kReplyMs).empty()) return {};
  }
  return peers;
}

class InspircdFixtureTest : public ::testing::Test {
 protected:
  // One server with services for the suite: the tests keep to nicks,
  // channels and accounts of their own.
  static void SetUpTestSuite() {
    server_ = std::make_unique<e2e::Inspircd>(e2e::InspircdOptions{.services = true});
  }
  static void TearDownTestSuite() { server_.reset(); }
  // A fatal failure here keeps the test body from running against a server that never came up.
  void SetUp() override { ASSERT_TRUE(server_->ok()) << server_->Output(); }

  static e2e::Inspircd& Server() { return *server_; }

 private:
  static inline std::unique_ptr<e2e::Inspircd> server_;
};

TEST_F(InspircdFixtureTest, CapLsOffersWhatModernClientsUse) {
  scripted::Peer peer;
  ASSERT_TRUE(peer.Connect(Server().port()));
  peer.Send("CAP LS 302\r\n");
  const std::set<std::string> caps = CapLs(peer);
  for (const char* cap : {"multi-prefix", "server-time", "away-notify", "sasl"}) {
    EXPECT_TRUE(caps.count(cap)) << cap;
  }
}

TEST_F(InspircdFixtureTest, SaslPlainAcceptsOnlyTheRightPassword) {
  const std::string account = "saslacct";
  std::string reply;
  ASSERT_TRUE(e2e::RegisterAccount(Server().port(), account, "right-pass", &reply)) << reply;

  struct Case {
    std::string password;
    std::string numeric;  // how the exchange ends
    bool loggedIn;        // 900 before it
  };
  const Case cases[] = {{"right-pass", "903", true}, {"wrong-pass", "904", false}, {"", "904", false}};
  // Each exchange ends before registration; the welcomes are awaited together.
  std::vector<std::unique_ptr<scripted::Peer>> peers;
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE("password '" + c.password + "'");
    const std::string nick = "sasl" + std::to_string(k);
    // The reference stays good while the vector grows, since the Peer itself lives on the heap.
    auto& peer = *peers.emplace_back(std::make_unique<scripted::Peer>());
    ASSERT_TRUE(peer.Connect(Server().port()));
    // No CAP END yet: registration has to stay open while SASL runs.
    peer.Send("CAP LS 302\r\nNICK " + nick + "\r\nUSER " + nick + " 0 * :" + nick + "\r\nCAP REQ :sasl\r\n");
    ASSERT_FALSE(peer.LineWith(" ACK :sasl", kReplyMs).empty());
    peer.Send("AUTHENTICATE PLAIN\r\n");
    ASSERT_FALSE(peer.LineWith("AUTHENTICATE ", kReplyMs).empty());
    // The NULs are added as char, since a "\0" literal would append nothing. For "right-pass" the
    // message is 8 + 1 + 8 + 1 + 10 = 28 bytes, sent as 40 characters.
    peer.Send("AUTHENTICATE " + Base64(account + '\0' + account + '\0' + c.password) + "\r\n");
    bool loggedIn = false;
    std::string end;
    // Ends at a closing numeric or when no line comes; end is then empty and fails the comparison
    // below.
    for (std::string line; end.empty() && !(line = peer.LineWith(" " + nick + " ", kReplyMs)).empty();) {
      const std::string numeric = line.substr(line.find(' ') + 1, 3);
      if (numeric == "900") loggedIn = true;
      // Comparing as text works because the numerics have three digits each; 900 falls outside the
      // range, so it never ends the loop.
      if (numeric >= "902" && numeric <= "907") end = numeric;
    }
    EXPECT_EQ(end, c.numeric);
    EXPECT_EQ(loggedIn, c.loggedIn);
    peer.Send("CAP END\r\n");
  }
  for (std::size_t k = 0; k < peers.size(); ++k) {
    EXPECT_FALSE(peers[k]->LineWith(" 001 sasl" + std::to_string(k) + " ", kReplyMs).empty()) << k;
  }
}

TEST_F(InspircdFixtureTest, ServerTimeTagsOnlyForWhoAckedIt) {
  auto peers = Welcomed(Server().port(), {{"timed", "server-time"}, {"untimed"}, {"sender"}});
  ASSERT_EQ(peers.size(), 3u);
  peers[2]->Send("PRIVMSG timed :hello\r\nPRIVMSG untimed :hello\r\n");

  const std::string withTag = peers[0]->LineWith(" PRIVMSG timed :hello", kReplyMs);
  // Other tags may stand before or after time. A wait that ran out gives an empty line, which
  // fails here too.
  EXPECT_TRUE(
      std::regex_search(withTag, std::regex(R"(^@(\S*;)?time=\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z[; ])")))
      << withTag;
  const std::string without = peers[1]->LineWith(" PRIVMSG untimed :hello", kReplyMs);
  ASSERT_FALSE(without.empty());
  // The line must start with its source, so a tag of any kind in front would fail.
  EXPECT_EQ(without.rfind(":sender!", 0), 0u) << without;
}

TEST_F(InspircdFixtureTest, NamesShowsEveryPrefixOnlyWithMultiPrefix) {
  struct Case {
    Login login;
    std::string shown;
  };
  // Each nick is the first into a channel of its own and so becomes its operator; the voice added
  // later gives it a second prefix.
  const Case cases[] = {{{"opvoice1", "multi-prefix"}, "@+opvoice1"}, {{"opvoice2"}, "@opvoice2"}};
  auto peers = Welcomed(Server().port(), {cases[0].login, cases[1].login});
  ASSERT_EQ(peers.size(), 2u);
  for (std::size_t k = 0; k < peers.size(); ++k) {
    const std::string& nick = cases[k].login.nick;
    SCOPED_TRACE(nick);
    scripted::Peer& peer = *peers[k];
    const std::string channel = "#" + nick;
    peer.Send("JOIN " + channel + "\r\n");
    // The join brings a NAMES reply of its own, from before the voice; its end, 366, is awaited
    // first.
    ASSERT_FALSE(peer.LineWith(" 366 ", kReplyMs).empty());
    peer.Send("MODE " + channel + " +v " + nick + "\r\n");
    ASSERT_FALSE(peer.LineWith(" MODE " + channel + " +v ", kReplyMs).empty());
    peer.Send("NAMES " + channel + "\r\n");
    const std::string names = peer.LineWith(" 353 ", kReplyMs);
    ASSERT_FALSE(names.empty());
    // The nick is alone in its channel, so the whole list must equal the one entry.
    EXPECT_EQ(names.substr(names.find(" :") + 2), cases[k].shown) << names;
  }
}

TEST(InspircdFixture, WithoutServicesNoSaslAndStopFreesThePort) {
  e2e::Inspircd server;
  ASSERT_TRUE(server.ok()) << server.Output();
  EXPECT_EQ(server.services(), nullptr);
  scripted::Peer peer;
  ASSERT_TRUE(peer.Connect(server.port()));
  peer.Send("CAP LS 302\r\n");
  const std::set<std::string> caps = CapLs(peer);
  EXPECT_TRUE(caps.count("multi-prefix"));
  EXPECT_FALSE(caps.count("sasl"));
  server.Stop();
  EXPECT_FALSE(e2e::LoopbackAccepts(server.port()));
}

}  // namespace
