// Parsing "servers.txt": the format's rules and what a damaged file gives.
#include <string>

#include "app_home_fixture.h"
#include "platform/textconv.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

// Checks the two parsers on text held in memory: SrvTworzListe turns the file's bytes into
// records, and SrvTworzTbPortow turns a record's port text into a table from which SrvLosujPort
// draws. Both are driven mainly by tables of input and exact expected result, with R keeping the
// expected records short. Separate tests cover field limits, very large input and the random draw.
// Damage is expected to stay local: a bad line or an overlong field must not disturb the lines
// after it.
ServerRecord R(std::u16string network, std::u16string server, std::u16string ports, std::u16string password) {
  return {std::move(network), std::move(server), std::move(ports), std::move(password)};
}

// The parser reports damaged lines to the log, which reads the settings.
class ServerListParseTest : public AppHomeTest {};

struct Case {
  const char* what;
  // A std::string rather than a C string, so that a case can contain NUL bytes.
  std::string text;
  ServerList expected;
};

TEST_F(ServerListParseTest, Table) {
  using namespace std::string_literals;
  // Two TABs are the least a line needs: "A\ta\t1" gets an empty password, while "X\ty" is
  // skipped. Lines end at LF, and a CR is dropped only directly before it, so the one in "p\rX"
  // stays. "\t\t\t" is a valid record of four empty fields, unlike a blank line. The byte E9 is
  // not valid UTF-8 before a TAB and is therefore read as CP1252.
  const Case cases[] = {
      {"empty", "", {}},
      {"two bytes", "\r\n", {}},
      {"two bytes of text", "ab", {}},
      {"one server", "Net\tirc.x\t6667\tpw\r\n", {R(u"Net", u"irc.x", u"6667", u"pw")}},
      {"empty password", "Net\tirc.x\t6667\t\r\n", {R(u"Net", u"irc.x", u"6667", u"")}},
      {"two networks",
       "A\ta1\t1\t\r\nA\ta2\t2\t\r\nB\tb\t3-4\tp\r\n",
       {R(u"A", u"a1", u"1", u""), R(u"A", u"a2", u"2", u""), R(u"B", u"b", u"3-4", u"p")}},
      {"no CR LF at the end", "A\ta\t1\t\r\nB\tb\t2\t", {R(u"A", u"a", u"1", u""), R(u"B", u"b", u"2", u"")}},
      {"LF alone", "A\ta\t1\t\nB\tb\t2\tq\n", {R(u"A", u"a", u"1", u""), R(u"B", u"b", u"2", u"q")}},
      {"no password field", "A\ta\t1\r\n", {R(u"A", u"a", u"1", u"")}},
      {"too few fields skipped", "garbage\r\nX\ty\r\nA\ta\t1\t\r\n", {R(u"A", u"a", u"1", u"")}},
      {"further TABs in the password", "A\ta\t1\tp\tq\r\n", {R(u"A", u"a", u"1", u"p\tq")}},
      {"blank lines", "\r\n\r\nA\ta\t1\t\r\n\n", {R(u"A", u"a", u"1", u"")}},
      {"CR inside a line", "A\ta\t1\tp\rX\r\n", {R(u"A", u"a", u"1", u"p\rX")}},
      {"empty fields", "\t\t\t\r\n", {R(u"", u"", u"", u"")}},
      {"NUL bytes", "A\0B\ta\t1\t\r\n"s, {R(u"A"s + u'\0' + u"B", u"a", u"1", u"")}},
      {"UTF-8", "Sieć\tserwer.pl\t6667\tzażółć\r\n", {R(u"Sieć", u"serwer.pl", u"6667", u"zażółć")}},
      {"CP1252 byte", "Caf\xE9\tc\t1\t\r\n", {R(u"Café", u"c", u"1", u"")}},
      {"only a line end", "\r\n\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SrvTworzListe(c.text), c.expected);
  }
}

TEST_F(ServerListParseTest, LongFieldsAreCutToTheirRoom) {
  const std::string line = std::string(10000, 'n') + "\t" + std::string(10000, 's') + "\t" +
                           std::string(10000, '1') + "\t" + std::string(10000, 'p') + "\r\n";
  // The short second line proves that the excess is discarded and does not spill into the next
  // record.
  const ServerList list = SrvTworzListe(line + "A\ta\t1\t\r\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].network, std::u16string(63, u'n'));
  EXPECT_EQ(list[0].server, std::u16string(127, u's'));
  EXPECT_EQ(list[0].ports, std::u16string(63, u'1'));
  EXPECT_EQ(list[0].password, std::u16string(63, u'p'));
  EXPECT_EQ(list[1].network, u"A");
}

TEST_F(ServerListParseTest, AFieldAtItsRoomIsKeptWhole) {
  // Exactly at the limits of the previous test, which guards against cutting one character too
  // early.
  const std::string line = std::string(63, 'n') + "\t" + std::string(127, 's') + "\t" + std::string(63, '1') +
                           "\t" + std::string(63, 'p') + "\r\n";
  const ServerList list = SrvTworzListe(line);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].network.size(), 63u);
  EXPECT_EQ(list[0].server.size(), 127u);
  EXPECT_EQ(list[0].password.size(), 63u);
}

TEST_F(ServerListParseTest, ACutNeverSplitsASurrogatePair) {
  // The four bytes are one character that takes two UTF-16 units. Cutting at 63 units would keep
  // only its first half, so the cut moves back to 62.
  const std::string network = std::string(62, 'a') + "\xF0\x9F\x98\x80";  // 62 + a pair: 64 units
  const ServerList list = SrvTworzListe(network + "\ts\t1\t\r\n");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].network, std::u16string(62, u'a'));
}

TEST_F(ServerListParseTest, AHugeLineWithoutTabsAndNoLineEndIsSkipped) {
  EXPECT_TRUE(SrvTworzListe(std::string(1 << 20, 'x')).empty());
  // The first three TABs delimit empty fields and the rest fall into the password, so this is one
  // record, not a skipped line.
  EXPECT_TRUE(SrvTworzListe(std::string(100000, '\t')).size() == 1);
}

struct PortCase {
  const char16_t* list;
  // Compared as a sequence: order and duplicates count, as in "1-3,2", which gives 1, 2, 3, 2.
  std::vector<int> ports;
};

TEST(PortTableTest, Table) {
  // An item without digits counts as 0, hence the trailing 0 of "6667," and the start of "-3".
  // "3-" therefore runs from 3 to 0 and gives nothing, as does any range whose end is not above
  // its start. Reading a number stops at the first other character, so "66x7" is 66. Ranges stop
  // at 65535, but a single number is limited only to 0x7FFFFFFF, so the table can hold values that
  // are not ports.
  const PortCase cases[] = {
      {u"6667", {6667}},
      {u"1,5-7", {1, 5, 6, 7}},
      {u"5-5", {}},
      {u"7-5", {}},
      {u"6667,", {6667, 0}},
      {u"", {0}},
      {u" 6667", {6667}},
      {u"66x7", {66}},
      {u"abc", {0}},
      {u"1-3,2", {1, 2, 3, 2}},
      {u"-3", {0, 1, 2, 3}},
      {u"3-", {}},
      {u"1-2-3", {1, 2}},
      {u"6665-6667,6697", {6665, 6666, 6667, 6697}},
      {u"65534-99999", {65534, 65535}},
      {u"99999999999999", {0x7FFFFFFF}},
  };
  for (const PortCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.list));
    EXPECT_EQ(SrvTworzTbPortow(c.list), c.ports);
  }
}

TEST(PortTableTest, AWideRangeStopsAtTheHighestPort) {
  // The end does not fit a signed 32-bit integer; the table must still hold just 0 to 65535, which
  // is 65536 entries.
  const auto table = SrvTworzTbPortow(u"0-4000000000");
  ASSERT_EQ(table.size(), 65536u);
  EXPECT_EQ(table.front(), 0);
  EXPECT_EQ(table.back(), 65535);
}

TEST(PortTableTest, ARandomPortComesFromTheList) {
  // -1 is the answer when the table offers nothing to draw.
  EXPECT_EQ(SrvLosujPort(u"5-5"), -1);
  EXPECT_EQ(SrvLosujPort(u"7-5"), -1);
  EXPECT_EQ(SrvLosujPort(u"6667"), 6667);
  // Repeated because the draw is random; each result only has to be one of the four listed ports.
  for (int i = 0; i < 50; ++i) {
    const int port = SrvLosujPort(u"6665-6667,7000");
    EXPECT_TRUE(port == 6665 || port == 6666 || port == 6667 || port == 7000) << port;
  }
}

}  // namespace
