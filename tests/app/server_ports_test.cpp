// Port lists as users type them: the table stays bounded, and only a port
// from 1 to 65535 is ever drawn or connected to.
#include <set>
#include <string>
#include <vector>

#include "app/client_fixture.h"
#include "platform/textconv.h"
#include "storage/server_list.h"
#include "support/scripted_server.h"

using namespace platform;
using clienttest::ClientTest;

namespace {

struct TypedCase {
  const char16_t* list;
  std::set<int> drawable;  // empty: no port to connect to
};

TEST(TypedPortListTest, OnlyRealPortsAreDrawn) {
  const TypedCase cases[] = {
      {u"abc", {}},
      {u"6667 7000", {6667}},
      {u" 6697", {6697}},
      {u"7000-6667", {}},
      {u"-", {}},
      {u",,", {}},
      {u"0", {}},
      {u"0,6667,", {6667}},
      {u"70000", {}},
      {u"65535", {65535}},
      {u"65536", {}},
      {u"65534-70000", {65534, 65535}},
      {u"0-2", {1, 2}},
      {u"12345678901234567890", {}},
      {u"99999999999999999999-99999999999999999999", {}},
      {u"6667-6667", {}},
      {u"x6667", {}},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.list));
    for (int draw = 0; draw < 40; ++draw) {
      const int port = SrvLosujPort(c.list);
      if (c.drawable.empty()) {
        ASSERT_EQ(port, -1);
      } else {
        ASSERT_TRUE(c.drawable.count(port)) << port;
      }
    }
  }
}

TEST(TypedPortListTest, TheWidestListTypeableStaysBounded) {
  // Sixty characters of whole-range items: each stops at the highest port.
  const std::u16string list = u"0-99999999,0-99999999,0-99999999,0-99999999,0-99999999,0-9";
  const std::vector<int> table = SrvTworzTbPortow(list);
  EXPECT_EQ(table.size(), 5u * 65536 + 10);
  for (int port : table) {
    ASSERT_GE(port, 0);
    ASSERT_LE(port, 65535);
  }
}

class TypedPortConnectionTest : public ClientTest {};

TEST_F(TypedPortConnectionTest, AListWithoutARealPortAsksForAServer) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  // 65536 more than the server's port: cut to 16 bits it would reach it.
  const std::string wrapped = std::to_string(server.port() + 65536);
  for (const std::string& ports : {wrapped, std::string("0"), std::string("abc"), std::string("9-1")}) {
    SCOPED_TRACE(ports);
    boxes.clear();
    UseServer(ports);
    EXPECT_EQ(Connect(), -1);
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"Error!: Select an IRC server first!"});
  }
  EXPECT_FALSE(server.Accept(200));
}

TEST_F(TypedPortConnectionTest, ANonPortBesideARealOneIsNeverTried) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UseServer("0," + std::to_string(server.port() + 65536) + "," + std::to_string(server.port()));
  // Every attempt draws anew, with the clock as its seed.
  for (int attempt = 0; attempt < 8; ++attempt) {
    SCOPED_TRACE(attempt);
    backend_->AdvanceClock(997);
    ASSERT_NE(Connect(), -1);
    EXPECT_TRUE(server.Accept(3000));
    WSzamknij(App().socket);
    App().socket = -1;
  }
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
