// A start from an irc:// link: which server is connected to, what the list
// keeps, and the join once the server has taken the nick.
#include "core/url_start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "app/mainwindow_fixture.h"
#include "core/single_instance.h"
#include "storage/one_off_server.h"
#include "storage/server_list.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// Takes a parsed irc link through the running client and checks the outcome at both ends: the
// bytes a scripted server receives, and the server list, the "server" setting and the questions
// the user was asked. A test prepares the list first and hooks the message boxes before the link
// is acted on, so that an unexpected question is recorded in `asked` too. UrlStartTlsTest runs the
// same path over a table of plain and TLS entries. HandedUrlTest sends the link from a forked
// child instead, and there the window acts on it while the test runs the message loop.
class UrlStartTest : public MainWindowTest {
 protected:
  // A one-off server takes precedence over the list in SrvConnectionData, and some tests end with
  // one still set. Without this call it could answer for the list in the next test.
  void TearDown() override {
    ClearOneOffServer();
    MainWindowTest::TearDown();
  }

  // The box's answer; what it asked is kept in `asked`.
  void AnswerBoxes(int answer) {
    // One answer serves all boxes of a test, and `asked` grows by one entry per box, so its size
    // is the number of questions. The caption and the button flags are ignored.
    SetMessageBoxHook([this, answer](const std::u16string& text, const std::u16string&, UINT) {
      asked.push_back(text);
      return answer;
    });
  }

  static IrcUrl Url(unsigned short port, std::string channel, bool tls = false) {
    IrcUrl url;
    url.host = "127.0.0.1";
    url.port = port;
    url.channel = std::move(channel);
    url.tls = tls;
    return url;
  }

  // What the client sends first on the server's connection, which then ends
  // (a TLS hello gets no answer, so the handshake fails at once).
  static std::string FirstBytes(scripted::Server& server, const std::function<void()>& start) {
    std::string first;
    // The server side needs its own thread because start() occupies the test's thread while the
    // client connects and sends. The string is written in the peer and read after join(), so it
    // needs no lock. If no client comes within 3000 ms it stays empty, which no row of the TLS
    // table accepts: a TLS row misses the hello and a plain one misses the nick line.
    std::thread peer([&] {
      if (!server.Accept(3000)) return;
      first = server.ReadFor(300);
      server.CloseClient();
    });
    start();
    peer.join();
    return first;
  }
  static bool TlsHello(const std::string& bytes) {
    // A TLS record of type handshake, version 3.x.
    return bytes.size() > 2 && bytes[0] == '\x16' && bytes[1] == '\x03';
  }

  // Starts from the link; the client must reach the server, register and
  // then join.
  std::string StartAndRegister(scripted::Server& server, const IrcUrl& url) {
    Start();
    StartFromUrl(main, url);
    PumpMessages();
    // Accept may come after the connect because the kernel completes connections to a listening
    // socket by itself. The checks here are EXPECT because gtest's ASSERT macros can't be used in
    // a function that returns a value.
    EXPECT_TRUE(server.Accept(2000));
    // The three login lines are taken off the stream here, so the returned text holds just what
    // the client sent after them, such as the JOIN.
    const std::string login = server.ReadLines(3, 2000);
    EXPECT_NE(login.find("nick tester"), std::string::npos) << login;
    server.Send(":srv 001 tester :Welcome\r\n");
    RunFor(1500);
    return server.ReadFor(300);
  }

  std::vector<std::u16string> asked;
};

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
  // Reaching the server and joining must leave no trace in the settings: the file is compared as a
  // whole, and the selection still points at the refused entry.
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
  // The list is read back from disk. UsePort's entry keeps index 0, so the added one is list[1]
  // and the setting must hold 1.
  ServerList list;
  ASSERT_TRUE(SrvCzytajPlik(list));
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
  // The link's port stands second in "1,<port>", so a match has to look past the first port, and
  // the client must then use the link's port instead of drawing 1. The entry has index 1 while the
  // selection stays 0, which shows that using it doesn't select it.
  WriteFile(DataPath("servers.txt"), FileText(DataPath("servers.txt")) + "Here\t127.0.0.1\t1," +
                                         std::to_string(server.port()) + "\t\r\n");
  AnswerBoxes(IDYES);

  const std::string after = StartAndRegister(server, Url(server.port(), ""));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(after.find("JOIN"), std::string::npos) << "no channel, no join: " << after;
  EXPECT_EQ(RegCzytajLONG(u"server"), 0u);
}

TEST_F(UrlStartTest, NoJoinBeforeTheServerTakesTheNick) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UsePort(server.port());
  AnswerBoxes(IDNO);
  Start();
  StartFromUrl(main, Url(server.port(), "#zorby"));
  PumpMessages();
  ASSERT_TRUE(server.Accept(2000));
  server.ReadLines(3, 2000);
  // The same 1500 ms pass before and after the 001, so the absent JOIN is due to the missing
  // welcome and not to a shorter wait.
  RunFor(1500);
  EXPECT_EQ(server.ReadFor(300).find("JOIN"), std::string::npos);
  server.Send(":srv 001 tester :Welcome\r\n");
  RunFor(1500);
  EXPECT_NE(server.ReadFor(300).find("JOIN #zorby"), std::string::npos);
}

TEST_F(UrlStartTest, OneOffServerGivesWayWhenAnotherIsPicked) {
  UsePort(6667);
  WriteFile(DataPath("servers.txt"), "A\t10.0.0.1\t6667\t\r\nB\t10.0.0.2\t6668\t\r\n");
  SetOneOffServer("irc.example.org", u"7000");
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

// A TLS link connects through TLS and keeps its port as "+port"; a list
// entry matches a link only with the same TLS-ness.
struct TlsCase {
  const char* name;
  const char* entryPorts;  // the list's entry for the link's host ("P": the server's port); empty: none
  bool tls;                // of the link
  // Also set where no box may open: in TlsEntryIsUsed a stray question would be answered with yes,
  // and could show up as an added entry as well.
  int answer;
  bool asks;
  const char* keptPorts;  // the entry added to the list; empty: none
};

class UrlStartTlsTest : public UrlStartTest, public ::testing::WithParamInterface<TlsCase> {};

TEST_P(UrlStartTlsTest, PlusPortsAndTlsMatching) {
  const TlsCase& c = GetParam();
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  const std::string port = std::to_string(server.port());
  // The server's port is known only at run time, so the table writes P for it: with port 40000,
  // "1,+P" becomes "1,+40000". A text without P comes back unchanged.
  auto expand = [&port](std::string text) {
    if (const auto at = text.find('P'); at != std::string::npos) text.replace(at, 1, port);
    return text;
  };
  UsePort(scripted::RefusedPort());
  if (*c.entryPorts)
    WriteFile(DataPath("servers.txt"),
              FileText(DataPath("servers.txt")) + "Here\t127.0.0.1\t" + expand(c.entryPorts) + "\t\r\n");
  AnswerBoxes(c.answer);
  Start();

  const std::string first = FirstBytes(server, [&] {
    StartFromUrl(main, Url(server.port(), "#zorby", c.tls));
    PumpMessages();
  });
  EXPECT_EQ(TlsHello(first), c.tls) << first;
  // A TLS link must not let the login out in the clear, while a plain one sends it at once.
  EXPECT_EQ(first.find("nick tester") != std::string::npos, !c.tls) << first;
  if (c.asks) {
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], u"Add 127.0.0.1:" + FromUtf8(expand(c.tls ? "+P" : "P")) + u" to the server list?");
  } else {
    EXPECT_TRUE(asked.empty());
  }
  ServerList list;
  ASSERT_TRUE(SrvCzytajPlik(list));
  // Counts UsePort's entry and the row's own, if it has one. Indexes start at 0, so this is also
  // the index of an added entry: in TlsEntryIsNotThePlainOne it is 2, the list grows to 3 and the
  // setting becomes 2.
  const std::size_t before = *c.entryPorts ? 2 : 1;
  if (*c.keptPorts) {
    ASSERT_EQ(list.size(), before + 1);
    EXPECT_EQ(list.back().ports, FromUtf8(expand(c.keptPorts)));
    EXPECT_EQ(RegCzytajLONG(u"server"), before);
  } else {
    EXPECT_EQ(list.size(), before);
    EXPECT_EQ(RegCzytajLONG(u"server"), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Links, UrlStartTlsTest,
                         ::testing::Values(TlsCase{"NewTlsKept", "", true, IDYES, true, "+P"},
                                           TlsCase{"NewTlsOnce", "", true, IDNO, true, ""},
                                           TlsCase{"PlainEntryIsNotTheTlsOne", "P", true, IDNO, true, ""},
                                           TlsCase{"TlsEntryIsUsed", "1,+P", true, IDYES, false, ""},
                                           TlsCase{"TlsEntryIsNotThePlainOne", "+P", false, IDYES, true,
                                                   "P"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(UrlStartTest, TlsOneOffServerGivesItsPortAndMark) {
  UsePort(6667);
  SetOneOffServer("irc.example.org", u"+6697");
  std::string host;
  int port = 0;
  bool tls = false;
  ASSERT_TRUE(SrvConnectionData(host, port, tls));
  EXPECT_EQ(host, "irc.example.org");
  EXPECT_EQ(port, 6697);
  EXPECT_TRUE(tls);
  // A second call replaces the first server. `tls` is still true from the check above, so the
  // plain port must actively set it to false.
  SetOneOffServer("irc.example.org", u"6667");
  ASSERT_TRUE(SrvConnectionData(host, port, tls));
  EXPECT_EQ(port, 6667);
  EXPECT_FALSE(tls);
}

TEST_F(UrlStartTest, OnlyAGoodLinkAmongTheArgumentsStartsOne) {
  EXPECT_FALSE(FindStartUrl({u"--set", u"nick=a"}).has_value());
  // Port 0 makes the whole link unusable. Below, "zorby" gains its missing # and ircs without a
  // port gets 6697.
  EXPECT_FALSE(FindStartUrl({u"irc://host:0/#a"}).has_value());
  const auto url = FindStartUrl({u"--x", u"irc://host:7000/zorby"});
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->host, "host");
  EXPECT_EQ(url->port, 7000);
  EXPECT_EQ(url->channel, "#zorby");
  const auto tls = FindStartUrl({u"ircs://host/zorby"});
  ASSERT_TRUE(tls.has_value());
  EXPECT_EQ(tls->port, 6697);
  EXPECT_TRUE(tls->tls);
}

// A later start of the same home hands its link to this running client.
class HandedUrlTest : public UrlStartTest {
 protected:
  // A second start given the link, in a child process as a real one runs;
  // true when it found this client running.
  bool SecondStartWith(const IrcUrl& url) {
    const pid_t child = fork();
    // The child leaves through _exit so that it doesn't run the test program's exit handlers or
    // flush its copied output buffers. Its exit code carries the claim's result back: 0 for
    // AlreadyRunning, 1 for anything else.
    if (child == 0) _exit(ClaimInstance(ConfigDir(), url) == InstanceClaim::AlreadyRunning ? 0 : 1);
    if (child < 0) return false;
    // Polls for at most 500 times 10 ms, about 5 seconds, so a hanging child can't block the test
    // run. It is then killed and waited for, which leaves no zombie.
    for (int i = 0; i < 500; ++i) {
      int status = 0;
      if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return false;
  }

  // The client connected to the server and registered there.
  void Registered(scripted::Server& server) {
    StartConnectedTo(server, 2000);
    server.ReadLines(3, 2000);
    server.Send(":srv 001 tester :Welcome\r\n");
    RunFor(500);
    ASSERT_FALSE(App().registeredNick.empty());
  }
};

TEST_F(HandedUrlTest, IdleClientConnectsAsAFirstStartWould) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  UsePort(scripted::RefusedPort());
  AnswerBoxes(IDNO);
  // This process must hold the claim before the child tries, since SecondStartWith succeeds only
  // on AlreadyRunning.
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  Start();
  ASSERT_TRUE(SecondStartWith(Url(server.port(), "#zorby")));
  RunFor(kInstanceTimerMs);
  ASSERT_TRUE(server.Accept(2000));
  EXPECT_NE(server.ReadLines(3, 2000).find("nick tester"), std::string::npos);
  server.Send(":srv 001 tester :Welcome\r\n");
  RunFor(1500);
  EXPECT_NE(server.ReadFor(300).find("JOIN #zorby"), std::string::npos);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_EQ(GetForegroundWindow(), main);
}

TEST_F(HandedUrlTest, LinkToTheServerInUseOnlyJoins) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  Registered(server);
  const int socket = App().socket;
  AnswerBoxes(IDYES);
  ASSERT_TRUE(SecondStartWith(Url(server.port(), "#more")));
  // One instance timer period lets the window pick up the link, and two join polls leave time for
  // the JOIN.
  RunFor(kInstanceTimerMs + 2 * kUrlJoinPollMs);
  EXPECT_NE(server.ReadFor(300).find("JOIN #more"), std::string::npos);
  EXPECT_EQ(App().socket, socket);  // the same connection
  EXPECT_TRUE(asked.empty());
}

TEST_F(HandedUrlTest, LinkToAnotherServerEndsTheConnectionFirst) {
  scripted::Server plain;
  scripted::Server secure;
  ASSERT_TRUE(secure.ok());
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  Registered(plain);
  AnswerBoxes(IDNO);
  // The same host, but over TLS: another server.
  ASSERT_TRUE(SecondStartWith(Url(secure.port(), "#zorby", true)));
  // The handed link is acted on while the message loop runs, so RunFor is the start action here,
  // with the peer thread already waiting for the new connection.
  const std::string first = FirstBytes(secure, [&] { RunFor(kInstanceTimerMs + 4 * kUrlJoinPollMs); });
  EXPECT_TRUE(plain.ClientClosed(1000));
  EXPECT_TRUE(TlsHello(first)) << first;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"Add 127.0.0.1:+" + FromUtf8(std::to_string(secure.port())) + u" to the server list?");
}

TEST_F(HandedUrlTest, BrokenRequestIsLoggedAndTheRestStillTaken) {
  InstallWithDebug();
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  const std::string fifo = ConfigDir() + "/zorby.fifo";
  // Opening a fifo for writing with O_NONBLOCK fails when nobody has it open for reading, so a
  // valid descriptor shows that the claim keeps the reading end open.
  const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  // Of these requests the first fails to parse because of port 0, Xjunk gives no link, and F asks
  // for the front without one. The fourth yields host h with %23b decoded to #b. The last has no
  // newline yet, so it must be held back and not taken as a link to "late".
  const std::string requests = "Lirc://host:0/#a\nXjunk\nF\nLircs://h:7000/%23b\nLirc://late";
  ASSERT_EQ(write(fd, requests.data(), requests.size()), static_cast<ssize_t>(requests.size()));
  EXPECT_TRUE(TakeFrontRequest());
  std::vector<IrcUrl> urls = TakeHandedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].host, "h");
  EXPECT_EQ(urls[0].channel, "#b");
  EXPECT_TRUE(urls[0].tls);
  EXPECT_NE(ErrorLog().find("ParseIrcUrl"), std::string::npos) << ErrorLog();
  // A request's end may come with a later read.
  ASSERT_EQ(write(fd, "/x\n", 3), 3);
  EXPECT_TRUE(TakeFrontRequest());
  urls = TakeHandedUrls();
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0].host, "late");
  EXPECT_EQ(urls[0].channel, "#x");
  EXPECT_TRUE(TakeHandedUrls().empty());
  close(fd);
}

}  // namespace
