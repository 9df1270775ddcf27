// A start from an irc:// link: which server is connected to, what the list
// keeps, and the join once the server has taken the nick.
#include "core/url_start.h"

#include "app/mainwindow_fixture.h"
#include "storage/one_off_server.h"
#include "storage/server_list.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

class UrlStartTest : public MainWindowTest {
 protected:
  // The one-off server lives outside the fixture, so without this call the next test could still
  // connect to it.
  void TearDown() override {
    ClearOneOffServer();
    MainWindowTest::TearDown();
  }

  // The box's answer; what it asked is kept in `asked`.
  void AnswerBoxes(int answer) {
    // The hook runs after AnswerBoxes has returned, so the answer is captured by copy.
    SetMessageBoxHook([this, answer](const std::u16string& text, const std::u16string&, UINT) {
      asked.push_back(text);
      return answer;
    });
  }

  // Links always point at the local scripted server; an empty channel means a link that asks for
  // no join.
  static IrcUrl Url(unsigned short port, std::string channel) {
    IrcUrl url;
    url.host = "127.0.0.1";
    url.port = port;
    url.channel = std::move(channel);
    return url;
  }

  // Starts from the link; the client must reach the server, register and
  // then join.
  std::string StartAndRegister(scripted::Server& server, const IrcUrl& url) {
    // The order matters: the window must exist before the link is used, and the welcome is sent
    // only after both login lines have been read. What is returned is therefore only what the
    // client sent after registering. The checks are EXPECTs because an ASSERT cannot be used in a
    // function that returns a value.
    Start();
    StartFromUrl(main, url);
    PumpMessages();
    EXPECT_TRUE(server.Accept(2000));
    const std::string login = server.ReadLines(2, 2000);
    EXPECT_NE(login.find("nick tester"), std::string::npos) << login;
    server.Send(":srv 001 tester :Welcome\r\n");
    // The client reads the welcome and sends its join only while its message loop runs.
    RunFor(1500);
    return server.ReadFor(300);
  }

  std::vector<std::u16string> asked;
};

// The listed server's port refuses connections, so an accepted connection can only come from the
// link. Answering no must leave the list file and the selection as they were, and the join must
// still be sent.
TEST_F(UrlStartTest, DeclinedServerIsConnectedToWithoutBeingKept) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UsePort(scripted::RefusedPort());  // the list's only server is another one
  const std::string listBefore = FileText(DataPath("servers.txt"));
  AnswerBoxes(IDNO);

  const std::string after = StartAndRegister(server, Url(server.port(), "#zorby"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"Add 127.0.0.1:" + FromUtf8(std::to_string(server.port())) + u" to the server list?");
  EXPECT_NE(after.find("JOIN #zorby"), std::string::npos) << after;
  EXPECT_EQ(FileText(DataPath("servers.txt")), listBefore);
  EXPECT_EQ(RegCzytajLONG(u"server"), 0u);
}

TEST_F(UrlStartTest, ConfirmedServerIsAddedAndSelected) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UsePort(scripted::RefusedPort());
  AnswerBoxes(IDYES);

  const std::string after = StartAndRegister(server, Url(server.port(), "#zorby"));
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_NE(after.find("JOIN #zorby"), std::string::npos) << after;
  ServerList list;
  ASSERT_TRUE(SrvCzytajPlik(list));
  // The confirmed server is appended after the fixture's own entry, so it has index 1, and the
  // "server" setting holds that index.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].server, u"127.0.0.1");
  EXPECT_EQ(list[1].ports, FromUtf8(std::to_string(server.port())));
  EXPECT_EQ(RegCzytajLONG(u"server"), 1u);
  // Nothing is left standing in for the list.
  std::string host;
  int port = 0;
  EXPECT_FALSE(OneOffServer(host, port));
}

TEST_F(UrlStartTest, ListedServerIsUsedWithoutAskingOrChangingTheSelection) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UsePort(scripted::RefusedPort());
  // The link's port is the second one in the entry, after port 1, so the match has to look through
  // the whole port list, and the connection has to use the link's port rather than just any port
  // of the entry.
  WriteFile(DataPath("servers.txt"), FileText(DataPath("servers.txt")) + "Here\t127.0.0.1\t1," +
                                         std::to_string(server.port()) + "\t\r\n");
  AnswerBoxes(IDYES);

  const std::string after = StartAndRegister(server, Url(server.port(), ""));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(after.find("JOIN"), std::string::npos) << "no channel, no join: " << after;
  // The entry used has index 1, yet the selection stays 0: a link borrows a listed server for this
  // start only.
  EXPECT_EQ(RegCzytajLONG(u"server"), 0u);
}

// The steps are written out here because StartAndRegister sends the welcome at once, and this test
// needs the time before it.
TEST_F(UrlStartTest, NoJoinBeforeTheServerTakesTheNick) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UsePort(server.port());
  AnswerBoxes(IDNO);
  Start();
  StartFromUrl(main, Url(server.port(), "#zorby"));
  PumpMessages();
  ASSERT_TRUE(server.Accept(2000));
  server.ReadLines(2, 2000);
  // The client gets as long here as it gets after the welcome below, so the missing join is not
  // just a late one.
  RunFor(1500);
  EXPECT_EQ(server.ReadFor(300).find("JOIN"), std::string::npos);
  server.Send(":srv 001 tester :Welcome\r\n");
  RunFor(1500);
  EXPECT_NE(server.ReadFor(300).find("JOIN #zorby"), std::string::npos);
}

TEST_F(UrlStartTest, OneOffServerGivesWayWhenAnotherIsPicked) {
  UsePort(6667);
  WriteFile(DataPath("servers.txt"), "A\t10.0.0.1\t6667\t\r\nB\t10.0.0.2\t6668\t\r\n");
  // No window or connection is needed: SrvConnectionData itself puts the one-off server in place
  // of the selected entry. It is a change of the selected index that ends this, not the mere
  // writing of the setting.
  SetOneOffServer("irc.example.org", 7000);
  std::string host;
  int port = 0;
  ASSERT_TRUE(SrvConnectionData(host, port));
  EXPECT_EQ(host, "irc.example.org");
  EXPECT_EQ(port, 7000);
  RegZapiszLONG(u"server", 0);  // the same selection written again: still the one-off
  ASSERT_TRUE(SrvConnectionData(host, port));
  EXPECT_EQ(host, "irc.example.org");
  RegZapiszLONG(u"server", 1);  // the settings picked another server
  ASSERT_TRUE(SrvConnectionData(host, port));
  EXPECT_EQ(host, "10.0.0.2");
  EXPECT_EQ(port, 6668);
  RegZapiszLONG(u"server", 0);  // and it stays gone
  ASSERT_TRUE(SrvConnectionData(host, port));
  EXPECT_EQ(host, "10.0.0.1");
}

TEST_F(UrlStartTest, OnlyAGoodLinkAmongTheArgumentsStartsOne) {
  EXPECT_FALSE(FindStartUrl({u"--set", u"nick=a"}).has_value());
  // Port 0 makes the link unusable, so it counts as no link at all.
  EXPECT_FALSE(FindStartUrl({u"irc://host:0/#a"}).has_value());
  const auto url = FindStartUrl({u"--x", u"irc://host:7000/zorby"});
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->host, "host");
  EXPECT_EQ(url->port, 7000);
  // The link names the channel without a mark, and "#" is put in front of it. The option before
  // the link is passed over.
  EXPECT_EQ(url->channel, "#zorby");
}

}  // namespace
