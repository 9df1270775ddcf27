// The TLS mark of a port list ("+6697"): which ports ask for TLS, while the
// plain reading of every list stays what it was.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app_home_fixture.h"
#include "storage/server_list.h"

namespace {

struct MarkCase {
  const char16_t* list;
  std::vector<PortItem> items;
  std::vector<int> plain;  // SrvTworzTbPortow, as before the mark existed
};

TEST(TlsPortListTest, MarkedItemsCarryTlsAndPlainTablesAreUnchanged) {
  const MarkCase cases[] = {
      {u"6667", {{6667, false}}, {6667}},
      {u"+6697", {{6697, true}}, {0}},
      {u"6667,+6697", {{6667, false}, {6697, true}}, {6667, 0}},
      {u" +6697", {{6697, true}}, {0}},
      {u"6665-6667", {{6665, false}, {6666, false}, {6667, false}}, {6665, 6666, 6667}},
      {u"+", {{0, true}}, {0}},
      {u"++6697", {{0, true}}, {0}},
      {u"6+697", {{6, false}}, {6}},
      {u"+abc", {{0, true}}, {0}},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(std::string(c.list, c.list + std::char_traits<char16_t>::length(c.list)));
    EXPECT_EQ(SrvTworzTbPortowTls(c.list), c.items);
    EXPECT_EQ(SrvTworzTbPortow(c.list), c.plain);
  }
  const std::vector<PortItem> range{{6697, true}, {6698, true}, {6699, true}, {7000, false}};
  EXPECT_EQ(SrvTworzTbPortowTls(u"+6697-6699,7000"), range);
}

TEST(TlsPortListTest, ADrawnPortKeepsItsItemsMark) {
  for (int i = 0; i < 50; ++i) {
    const PortItem drawn = SrvLosujPortTls(u"6667,+6697");
    EXPECT_TRUE(drawn == (PortItem{6667, false}) || drawn == (PortItem{6697, true})) << drawn.port;
  }
  EXPECT_EQ(SrvLosujPortTls(u"+6697"), (PortItem{6697, true}));
  EXPECT_EQ(SrvLosujPortTls(u"0,+6697"), (PortItem{6697, true}));
  EXPECT_EQ(SrvLosujPortTls(u"6667"), (PortItem{6667, false}));
  EXPECT_EQ(SrvLosujPortTls(u"+0,+70000").port, -1);
  // The plain draw never yields a marked port: it would connect without TLS.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(SrvLosujPort(u"6667,+6697"), 6667);
  EXPECT_EQ(SrvLosujPort(u"+6697"), -1);
}

constexpr char16_t kSettings[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
constexpr char16_t kApp[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

class TlsConnectionDataTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    SetText(kApp, u"InstallDir", InstallDir());
    SetDword(kSettings, u"server", 0);
  }
};

TEST_F(TlsConnectionDataTest, TheSelectedServersMarkedPortSaysTls) {
  WriteFile(DataPath("servers.txt"), "Net\tirc.example.org\t+6697\t\r\n");
  std::string host;
  int port = 0;
  bool tls = false;
  ASSERT_TRUE(SrvConnectionData(host, port, tls));
  EXPECT_EQ(host, "irc.example.org");
  EXPECT_EQ(port, 6697);
  EXPECT_TRUE(tls);
  // Without the mark's reader there is no port to connect to, as before.
  EXPECT_FALSE(SrvConnectionData(host, port));

  WriteFile(DataPath("servers.txt"), "Net\tirc.example.org\t6667\t\r\n");
  ASSERT_TRUE(SrvConnectionData(host, port, tls));
  EXPECT_EQ(port, 6667);
  EXPECT_FALSE(tls);
}

}  // namespace
