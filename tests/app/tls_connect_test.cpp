// A "+port" whose server does not speak TLS properly: one clear line in the
// status tab, no login sent, and the attempt over within the connect limit.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/client_fixture.h"
#include "platform/textconv.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

using Clock = std::chrono::steady_clock;

class TlsConnectTest : public clienttest::ClientTest {
 protected:
  // Connects to the server's port as a TLS one; how long the attempt took.
  long long ConnectTimed(const scripted::Server& server) {
    UseServer("+" + std::to_string(server.port()));
    const auto start = Clock::now();
    result_ = Connect();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  }
  bool StatusHas(const std::u16string& part) const {
    for (const std::u16string& t : StatusTexts()) {
      if (t.find(part) != std::u16string::npos) return true;
    }
    return false;
  }
  void ExpectRefusedWithoutLogin() {
    EXPECT_EQ(result_, -1);
    EXPECT_EQ(App().socket, -1);
    EXPECT_FALSE(StatusHas(u"*** Connecting to"));
    EXPECT_FALSE(StatusHas(u"Software caused connection abort"));
    EXPECT_TRUE(StatusHas(u"*** Disconnected"));
    EXPECT_TRUE(boxes.empty());
  }
  int result_ = 0;
};

struct PeerCase {
  const char* name;
  bool answers;  // sends text that is no TLS
  const char16_t* line;
};

class TlsBrokenServerTest : public TlsConnectTest, public ::testing::WithParamInterface<PeerCase> {};

TEST_P(TlsBrokenServerTest, GivesOneLineAndNoConnection) {
  const PeerCase& c = GetParam();
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  std::string hello;
  std::thread peer([&] {
    if (!server.Accept(3000)) return;
    hello = server.ReadFor(200);
    if (c.answers) {
      server.Send("ERROR :Closing Link: this port speaks no TLS\r\n");
      server.ReadFor(500);
    }
    server.CloseClient();
  });
  const long long ms = ConnectTimed(server);
  peer.join();
  EXPECT_FALSE(hello.empty());  // the client's hello went out
  EXPECT_TRUE(StatusHas(c.line)) << ToUtf8(StatusTexts().empty() ? u"" : StatusTexts().front());
  EXPECT_LT(ms, 3000);
  ExpectRefusedWithoutLogin();
}

INSTANTIATE_TEST_SUITE_P(
    Servers, TlsBrokenServerTest,
    ::testing::Values(PeerCase{"Garbage", true, u"*** TLS: handshake with 127.0.0.1 failed ("},
                      PeerCase{"CloseInHandshake", false,
                               u"*** TLS: handshake with 127.0.0.1 failed (the server closed the "
                               u"connection during the handshake)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TlsConnectTest, ASilentServerTimesOutWithinTheConnectLimit) {
  scripted::Server server;  // the kernel accepts; nobody answers the hello
  ASSERT_TRUE(server.ok());
  const long long ms = ConnectTimed(server);
  EXPECT_TRUE(StatusHas(u"*** TLS: handshake with 127.0.0.1 timed out"));
  EXPECT_GE(ms, 2800);
  EXPECT_LT(ms, 3500);  // the handshake shares the connect's 3 seconds
  ExpectRefusedWithoutLogin();
}

TEST_F(TlsConnectTest, APlainPortSendsTheLoginLinesAsBefore) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UseServer(std::to_string(server.port()));
  ASSERT_NE(Connect(), -1);
  ASSERT_TRUE(server.Accept(2000));
  EXPECT_EQ(server.ReadLines(3, 2000),
            "CAP LS 302\nnick tester\nuser alice example.org zorby :Alice Tester\n");
}

}  // namespace
