// A name whose first address is the IPv6 loopback, where the server does not
// listen (ngircd listens on 127.0.0.1 only): the client goes on to 127.0.0.1
// within the connect's limit and registers.
#include <cstring>
#include <string>
#include <vector>

#include "e2e/faults_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "platform/winsock.h"

using namespace platform;

namespace {

unsigned short g_port = 0;

SocketAddress Loopback(bool six) {
  SocketAddress a;
  if (six) {
    sockaddr_in6 in;
    in.sin6_family = AF_INET6;
    in.sin6_port = (htons)(g_port);
    in.sin6_addr.Byte[15] = 1;
    std::memcpy(static_cast<void*>(&a.storage), &in, sizeof in);
    a.length = sizeof in;
  } else {
    sockaddr_in in;
    in.sin_family = AF_INET;
    in.sin_port = (htons)(g_port);
    in.sin_addr.s_addr = (htonl)(INADDR_LOOPBACK);
    std::memcpy(static_cast<void*>(&a.storage), &in, sizeof in);
    a.length = sizeof in;
  }
  return a;
}

// "localhost" as a resolver that puts IPv6 first answers it.
int SixFirst(std::string_view host, unsigned short port, std::vector<SocketAddress>& out) {
  if (host != "localhost") return ResolveHost(host, port, out);
  g_port = port;
  out = {Loopback(true), Loopback(false)};
  return 0;
}

class AddressesNgircdTest : public FaultsTest {
 protected:
  void TearDown() override {
    SetHostResolverForTest(nullptr);
    FaultsTest::TearDown();
  }
  e2e::Ngircd server;
};

TEST_F(AddressesNgircdTest, TheIPv4AddressIsReachedAfterTheIPv6OneRefuses) {
  ASSERT_TRUE(server.ok()) << server.Output();
  UsePort(server.port());
  WriteFile(DataPath("servers.txt"), "Local\tlocalhost\t" + std::to_string(server.port()) + "\t\r\n");
  SetHostResolverForTest(SixFirst);
  Start();
  Command(IDM_CONNECT);
  ASSERT_NE(App().socket, -1);
  ASSERT_TRUE(Shown(u"Welcome to the Internet Relay Network tester!")) << server.Output();
  EXPECT_FALSE(HasStatus(u"Unable to connect"));
  EXPECT_EQ(g_port, server.port());
}

}  // namespace
