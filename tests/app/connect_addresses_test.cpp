// The addresses of a server: a name with several is tried address by address
// within the connect's limit until one answers; "::1" and "[::1]" in the
// server list are the IPv6 loopback.
#include <cstring>
#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "app/ipv6_listener.h"
#include "platform/textconv.h"
#include "platform/winsock.h"
#include "support/scripted_server.h"

using namespace platform;
using clienttest::ClientTest;

namespace {

// The limit in milliseconds for each accept and read on the server side.
constexpr int kWaitMs = 3000;

// ListedAddresses is a plain function without state of its own, so the answer it gives and the
// name it was asked for are kept here.
std::vector<SocketAddress> g_addresses;
std::string g_asked;

// Ignores the port, because each listed address carries its own. That lets one name lead to a
// refused, a silent and a working port.
int ListedAddresses(std::string_view host, unsigned short /*port*/, std::vector<SocketAddress>& out) {
  g_asked = std::string(host);
  out = g_addresses;
  return 0;
}

SocketAddress V4(unsigned short port) {
  SocketAddress a;
  sockaddr_in in;
  in.sin_family = AF_INET;
  // The parentheses keep a function-like macro of that name from being expanded, so the function
  // itself is called.
  in.sin_port = (htons)(port);
  in.sin_addr.s_addr = (htonl)(INADDR_LOOPBACK);
  std::memcpy(static_cast<void*>(&a.storage), &in, sizeof in);
  a.length = sizeof in;
  return a;
}

SocketAddress V6(unsigned short port) {
  SocketAddress a;
  sockaddr_in6 in;
  in.sin6_family = AF_INET6;
  in.sin6_port = (htons)(port);
  in.sin6_addr.Byte[15] = 1;  // ::1
  std::memcpy(static_cast<void*>(&a.storage), &in, sizeof in);
  a.length = sizeof in;
  return a;
}

// The login without the capability negotiation's line before it.
std::string LoginOf(std::string bytes) {
  // Cuts up to and including the first line feed. Without one, npos + 1 wraps to 0 and nothing is
  // erased.
  if (bytes.rfind("CAP ", 0) == 0) bytes.erase(0, bytes.find('\n') + 1);
  return bytes;
}

constexpr char kLogin[] = "nick tester\nuser alice example.org zorby :Alice Tester\n";

class AddressesTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
  }
  void TearDown() override {
    // Taken back before the base class tears down, so the list does not reach a later test such as
    // the localhost one.
    SetHostResolverForTest(nullptr);
    ClientTest::TearDown();
  }
  bool SawLine(std::u16string_view part) const {
    for (const std::u16string& t : StatusTexts())
      if (t.find(part) != std::u16string::npos) return true;
    return false;
  }
};

TEST_F(AddressesTest, TheAddressesOfANameAreTriedInTurnUntilOneAnswers) {
  // Lives outside the loop, so its port stays taken for the whole test.
  scripted::SilentPort silent;
  ASSERT_TRUE(silent.ok());
  struct Case {
    const char* what;
    std::vector<SocketAddress> before;  // tried first, none answering
  } cases[] = {
      {"refused", {V4(scripted::RefusedPort())}},
      {"never answered", {V4(silent.port())}},
      {"IPv6 refused", {V6(scripted::RefusedPort())}},
      {"refused twice", {V6(scripted::RefusedPort()), V4(scripted::RefusedPort())}},
  };
  SetHostResolverForTest(ListedAddresses);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scripted::Server server;
    ASSERT_TRUE(server.ok());
    g_addresses = c.before;
    // The working address goes last: a login on this server means that the ones before it were
    // tried and given up.
    g_addresses.push_back(V4(server.port()));
    UseServer(std::to_string(server.port()), "irc.zorby.test");
    // Lines of the previous case would otherwise be found by SawLine.
    clienttest::ViewLines().clear();
    ASSERT_NE(Connect(), -1);
    ASSERT_TRUE(server.Accept(kWaitMs));
    EXPECT_EQ(LoginOf(server.ReadLines(3, kWaitMs)), kLogin);
    EXPECT_EQ(g_asked, "irc.zorby.test");
    EXPECT_EQ(App().connected, 1);
    // The addresses that did not answer are only logged.
    EXPECT_FALSE(SawLine(u"Unable to connect"));
    EXPECT_FALSE(SawLine(u"Software caused connection abort"));
    // Ends this connection by hand, so that the next case starts without a socket.
    WSzamknij(App().socket);
    App().socket = -1;
  }
}

TEST_F(AddressesTest, WhenNoAddressAnswersTheAttemptFailsOnce) {
  scripted::SilentPort silent;
  ASSERT_TRUE(silent.ok());
  SetHostResolverForTest(ListedAddresses);
  // Mixes both kinds of failure and both address families.
  g_addresses = {V4(scripted::RefusedPort()), V4(silent.port()), V6(scripted::RefusedPort())};
  UseServer("6667", "irc.zorby.test");
  EXPECT_EQ(Connect(), -1);
  // Three failed addresses still give one pair of lines, the same as a single refused address.
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"*** Unable to connect (Connection refused)",
                                                        u"*** Disconnected"}));
  EXPECT_EQ(App().connected, 0);
}

TEST_F(AddressesTest, TheIPv6LoopbackIsReachedWrittenBareOrInBrackets) {
  for (const char* host : {"::1", "[::1]"}) {
    SCOPED_TRACE(host);
    loopback6::Listener listener;
    // Skips the rest of the test, not just this spelling, on a machine without the IPv6 loopback.
    if (!listener.ok()) GTEST_SKIP() << "no IPv6 loopback here";
    UseServer(std::to_string(listener.port()), host);
    clienttest::ViewLines().clear();
    ASSERT_NE(Connect(), -1);
    ASSERT_TRUE(listener.Accept(kWaitMs));
    EXPECT_EQ(LoginOf(listener.ReadLines(3, kWaitMs)), kLogin);
    ASSERT_FALSE(StatusTexts().empty());
    // The host is shown as it was written, so the second round expects "[::1]" with its brackets.
    EXPECT_EQ(StatusTexts()[0], u"*** Connecting to " + FromUtf8(host) + u" (" +
                                    FromUtf8(std::to_string(listener.port())) + u")");
    WSzamknij(App().socket);
    App().socket = -1;
  }
}

TEST_F(AddressesTest, LocalhostIsResolvedAndReached) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  // No resolver is set here, so the name goes through the ordinary lookup.
  UseServer(std::to_string(server.port()), "localhost");
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(server.Accept(kWaitMs));
  EXPECT_EQ(LoginOf(server.ReadLines(3, kWaitMs)), kLogin);
}

}  // namespace
