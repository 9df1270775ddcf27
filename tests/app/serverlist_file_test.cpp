// "servers.txt" on disk: reading, writing and the server to connect to.
#include "app_home_fixture.h"
#include "storage/config.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

// Drives the server list through its real file in the fixture's data directory. A test puts text
// there itself or lets SrvZapiszPlik write it, then reads it back with SrvCzytajPlik or asks
// SrvConnectionData for a host and port. SrvConnectionData has two inputs, the file and the
// "server" value under kSettings; SetUp puts that value at 0, so each test starts with the first
// record selected. Tests that look at the error log call InstallWithDebug before the step that
// should fail.
constexpr char16_t kSettings[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
constexpr char16_t kApp[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

class ServerListFileTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    SetText(kApp, u"InstallDir", InstallDir());
    SetDword(kSettings, u"server", 0);
  }
  std::string ListPath() const { return DataPath("servers.txt"); }
};

TEST_F(ServerListFileTest, AMissingFileIsCreatedEmptyForItsOwnerOnly) {
  // The stale record shows that reading empties the caller's list instead of appending to it or
  // leaving it alone.
  ServerList list{{u"stale", u"", u"", u""}};
  ASSERT_TRUE(SrvCzytajPlik(list));
  EXPECT_TRUE(list.empty());
  ASSERT_TRUE(Exists(ListPath()));
  EXPECT_EQ(std::filesystem::file_size(ListPath()), 0u);
  // The list holds passwords in plain text, hence no access for group or others.
  EXPECT_EQ(Mode(ListPath()), 0600u);
}

TEST_F(ServerListFileTest, AFileThatCannotBeOpenedGivesNoList) {
  // A directory at the file's path makes opening fail even for root, which permission bits would
  // not.
  std::filesystem::create_directories(ListPath());
  ServerList list;
  EXPECT_FALSE(SrvCzytajPlik(list));
  std::string host;
  int port = 0;
  EXPECT_FALSE(SrvConnectionData(host, port));
}

TEST_F(ServerListFileTest, WritingGivesTheFormatsBytes) {
  const ServerList list = {{u"A", u"a.org", u"1,2", u"pw"}, {u"B", u"b.org", u"6667", u""}};
  ASSERT_TRUE(SrvZapiszPlik(list));
  // The TAB before the password is written even when the password is empty, so every line carries
  // three TABs.
  EXPECT_EQ(FileText(ListPath()), "A\ta.org\t1,2\tpw\r\nB\tb.org\t6667\t\r\n");
  EXPECT_EQ(Mode(ListPath()), 0600u);
}

TEST_F(ServerListFileTest, ARewrittenFileIsOwnerOnlyEvenWhenItWasNot) {
  WriteFile(ListPath(), "A\ta\t1\t\r\n");
  // Starting from 0644 catches a writer that keeps the mode of the file it replaces.
  std::filesystem::permissions(ListPath(), std::filesystem::perms(0644));
  ASSERT_TRUE(SrvZapiszPlik({{u"B", u"b", u"2", u"secret"}}));
  EXPECT_EQ(Mode(ListPath()), 0600u);
  EXPECT_FALSE(Exists(ListPath() + ".tmp"));
}

TEST_F(ServerListFileTest, SavedAndReadBackGivesTheSameFields) {
  // The last record's TAB survives because the password is the final field: whatever follows the
  // third TAB belongs to it.
  const ServerList list = {
      {u"Sieć", u"serwer.example.pl", u"6665-6667", u"hasło"},
      {u"Réseau", u"irc.example.fr", u"6667", u""},
      {u"日本", u"irc.example.jp", u"6667,6668", u"パス"},
      {u"A", u"a", u"1", u"tab\tinside"},
  };
  ASSERT_TRUE(SrvZapiszPlik(list));
  ServerList read;
  ASSERT_TRUE(SrvCzytajPlik(read));
  EXPECT_EQ(read, list);
}

TEST_F(ServerListFileTest, LineBreaksInAFieldCannotSplitTheLine) {
  // Each CR or LF becomes one space, so "a\r\nb" comes back with two. A TAB in the network is
  // replaced too, since there it would shift the later fields.
  ASSERT_TRUE(SrvZapiszPlik({{u"A\tB", u"a\r\nb", u"1\n", u"p\r"}}));
  ServerList read;
  ASSERT_TRUE(SrvCzytajPlik(read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], (ServerRecord{u"A B", u"a  b", u"1 ", u"p "}));
}

TEST_F(ServerListFileTest, AFailedWriteIsReported) {
  InstallWithDebug();
  // A non-empty directory where the temporary file belongs blocks the write before "servers.txt"
  // is touched.
  std::filesystem::create_directories(ListPath() + ".tmp/blocker");
  EXPECT_FALSE(SrvZapiszPlik({{u"A", u"a", u"1", u""}}));
  EXPECT_NE(ErrorLog().find("SrvZapiszPlik\t\tReplaceFileAtomically : "), std::string::npos);
}

TEST_F(ServerListFileTest, AnEmptyListGivesNoConnectionAndLeavesAnEmptyFile) {
  // A preset host shows that a failed lookup leaves the caller's string untouched.
  std::string host = "unchanged";
  int port = 1;
  EXPECT_FALSE(SrvConnectionData(host, port));
  EXPECT_EQ(host, "unchanged");
  EXPECT_TRUE(Exists(ListPath()));
  EXPECT_EQ(std::filesystem::file_size(ListPath()), 0u);
}

TEST_F(ServerListFileTest, TheSelectedServerIsConnectedTo) {
  WriteFile(ListPath(),
            "A\tfirst.example\t6667\t\r\nA\tsecond.example\t7000-7002\t\r\nB\tż.example\t1\t\r\n");
  std::string host;
  int port = 0;
  struct Case {
    DWORD server;
    bool found;
    const char* host;
  };
  // The value counts records through the whole file, not within a network: 2 is the first record
  // of B. 0xFFFFFFFE would turn into -2 if it were taken as a signed index, so it must be rejected
  // as well.
  const Case cases[] = {
      {0, true, "first.example"}, {1, true, "second.example"}, {2, true, "ż.example"}, {3, false, ""},
      {250, false, ""},           {0xFFFFFFFE, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.server);
    RegZapiszLONG(u"server", c.server);
    // Without this, a host left from the previous case could satisfy the check.
    host.clear();
    EXPECT_EQ(SrvConnectionData(host, port), c.found);
    if (c.found) {
      EXPECT_EQ(host, c.host);
    }
  }
  RegZapiszLONG(u"server", 1);
  ASSERT_TRUE(SrvConnectionData(host, port));
  // The port is drawn at random from the range, so only its bounds can be checked.
  EXPECT_GE(port, 7000);
  EXPECT_LE(port, 7002);
}

TEST_F(ServerListFileTest, AMissingServerValueSelectsTheFirst) {
  WriteFile(ListPath(), "A\tfirst.example\t6667\t\r\nA\tsecond.example\t7000\t\r\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key), 0);
  // Removes what SetUp wrote; an absent value has to act like 0.
  ASSERT_EQ(RegDeleteValue(key, u"server"), 0);
  RegCloseKey(key);
  std::string host;
  int port = 0;
  ASSERT_TRUE(SrvConnectionData(host, port));
  EXPECT_EQ(host, "first.example");
  EXPECT_EQ(port, 6667);
}

TEST_F(ServerListFileTest, DamagedLinesAreReportedWhenDebugIsOn) {
  InstallWithDebug();
  WriteFile(ListPath(), "nothing here\r\nA\t" + std::string(200, 's') + "\t1\t\r\n");
  ServerList list;
  ASSERT_TRUE(SrvCzytajPlik(list));
  ASSERT_EQ(list.size(), 1u);
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("SrvTworzListe\t\tservers.txt line 1 lacks the TABs"), std::string::npos) << log;
  EXPECT_NE(log.find("SrvTworzListe\t\tservers.txt line 2 server longer than 127 characters; cut : 13"),
            std::string::npos)
      << log;
}

TEST_F(ServerListFileTest, TheShippedListParses) {
  const std::string shipped = FileText(std::string(ZORBY_SOURCE_DIR) + "/resources/servers.txt");
  const ServerList list = SrvTworzListe(shipped);
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list.back(), (ServerRecord{u"Local", u"127.0.0.1", u"6667", u""}));
  for (const ServerRecord& r : list) {
    SCOPED_TRACE(ToUtf8(r.server));
    EXPECT_FALSE(r.network.empty());
    // A range whose end is not above its start, such as "5-5", is what yields an empty table.
    EXPECT_FALSE(SrvTworzTbPortow(r.ports).empty());
  }
}

}  // namespace
