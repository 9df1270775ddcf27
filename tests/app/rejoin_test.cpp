// Joining again after a lost link: the channels whose tabs were open are
// joined right after the next welcome, keyed ones first with their keys, in
// as few lines as fit; their tabs are reused. Channels the user left are
// not joined again, and neither is anything after the user's own Connect or
// with "autorejoin" 0.
#include "session/rejoin.h"

#include <string>
#include <vector>

#include "app/link_fixture.h"
#include "commands/commands.h"
#include "display/userlist.h"
#include "platform/commctrl.h"

using namespace platform;
using linktest::kWaitMs;
using linktest::LinkTest;

namespace {

TEST(RejoinLinesTest, KeyedChannelsComeFirstInAsFewLinesAsFit) {
  struct Case {
    const char* what;
    std::vector<RejoinChannel> channels;
    std::vector<std::u16string> lines;
  } cases[] = {
      {"none", {}, {}},
      {"one", {{u"#a", u""}}, {u"JOIN #a"}},
      {"keyed first",
       {{u"#a", u""}, {u"#b", u"kb"}, {u"#c", u""}, {u"#d", u"kd"}},
       {u"JOIN #b,#d,#a,#c kb,kd"}},
      {"one keyed", {{u"#k", u"secret"}}, {u"JOIN #k secret"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RejoinLines(c.channels), c.lines);
  }
}

TEST(RejoinLinesTest, NoLineIsLongerThan400BytesAndNoChannelIsLost) {
  std::vector<RejoinChannel> channels;
  for (int i = 0; i < 60; ++i) {
    const std::u16string n = FromUtf8(std::to_string(i));
    // Some names of several bytes a character, every third one keyed.
    channels.push_back({u"#kana\u30c1\u30e3\u30f3" + n, i % 3 == 0 ? u"key" + n : u""});
  }
  channels.push_back({u"#" + std::u16string(420, u'x'), u""});  // longer than a line on its own
  const std::vector<std::u16string> lines = RejoinLines(channels);
  ASSERT_GT(lines.size(), 1u);
  std::vector<std::u16string> joined;
  std::vector<std::u16string> keys;
  for (const std::u16string& line : lines) {
    const std::string bytes = ToUtf8(line);
    if (line.size() < 400) {
      EXPECT_LE(bytes.size(), kRejoinLineBytes) << bytes;
    }
    ASSERT_EQ(line.rfind(u"JOIN ", 0), 0u);
    std::u16string_view rest = std::u16string_view(line).substr(5);
    const std::size_t blank = rest.find(u' ');
    const std::u16string_view names = rest.substr(0, blank);
    std::size_t namesInLine = 0;
    for (std::size_t start = 0; start <= names.size();) {
      const std::size_t comma = std::min(names.find(u',', start), names.size());
      joined.emplace_back(names.substr(start, comma - start));
      ++namesInLine;
      start = comma + 1;
    }
    // Fuller lines would not fit: the next channel would pass the limit.
    if (blank != std::u16string_view::npos) {
      const std::u16string_view keyList = rest.substr(blank + 1);
      std::size_t keysInLine = 0;
      for (std::size_t start = 0; start <= keyList.size();) {
        const std::size_t comma = std::min(keyList.find(u',', start), keyList.size());
        keys.emplace_back(keyList.substr(start, comma - start));
        ++keysInLine;
        start = comma + 1;
      }
      EXPECT_LE(keysInLine, namesInLine);
    }
  }
  ASSERT_EQ(joined.size(), channels.size());
  // The keyed ones first, each with its own key; then the others in order.
  std::vector<std::u16string> wantNames;
  std::vector<std::u16string> wantKeys;
  for (const RejoinChannel& c : channels) {
    if (!c.key.empty()) {
      wantNames.push_back(c.name);
      wantKeys.push_back(c.key);
    }
  }
  for (const RejoinChannel& c : channels)
    if (c.key.empty()) wantNames.push_back(c.name);
  EXPECT_EQ(joined, wantNames);
  EXPECT_EQ(keys, wantKeys);
}

class RejoinTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    ASSERT_EQ(RegisterUserListClass(), 1);
  }
  void Typed(const std::u16string& line) { ParsujKomende(App().hwndTab, line, u"", App().socket); }
  // The server's answer to our JOIN, with the channel's members.
  void Joined(const std::string& channel, const std::string& members) {
    Deliver(":tester!alice@h JOIN " + channel + "\r\n:srv 353 tester = " + channel + " :" + members +
            "\r\n:srv 366 tester " + channel + " :End of NAMES\r\n");
  }
  // Registered, on #plain and on #locked (with the key "secret").
  void OnTwoChannels() {
    ConnectAndLogIn();
    Welcome();
    Typed(u"/join #plain");
    EXPECT_EQ(NextLine(), "join #plain");
    Joined("#plain", "tester bob");
    Typed(u"/join #locked secret");
    EXPECT_EQ(NextLine(), "join #locked secret");
    Joined("#locked", "@tester");
    ASSERT_EQ(TabNames(), (std::vector<std::u16string>{u"#plain", u"#locked"}));
  }
  // The link lost under the client, which connects again at once.
  void LoseLink() {
    server.CloseClient();
    Tick();
    ASSERT_TRUE(server.Accept(kWaitMs));
    AcceptedAgain();
  }
  std::vector<std::u16string> Members(std::u16string_view channel) {
    std::vector<std::u16string> out;
    HWND list = pobierz_hwndlisty(App().hwndTab, channel);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      char16_t text[64] = {};
      ListView_GetItemText(list, i, 0, text, 64);
      out.push_back(text);
    }
    return out;
  }
};

TEST_F(RejoinTest, TheSettingIsOnByDefault) {
  EXPECT_EQ(RegCzytajLONG(u"autorejoin"), 1u);
}

TEST_F(RejoinTest, BothChannelsAreJoinedInOneLineAndTheirTabsReused) {
  RegZapiszLONG(u"reconnect", 1);
  OnTwoChannels();
  const HWND plainView = pobierz_hwndtxt(App().hwndTab, u"#plain");
  TabCtrl_SetCurSel(App().hwndTab, 1);
  LoseLink();
  // Kept while the new connection registers.
  EXPECT_EQ(TabNames(), (std::vector<std::u16string>{u"#plain", u"#locked"}));
  EXPECT_EQ(Shown(u"#plain", u"*** Disconnected"), 1);
  Welcome();
  EXPECT_EQ(NextLine(), "JOIN #locked,#plain secret");
  EXPECT_EQ(LinesFor(20), std::vector<std::string>{});
  Joined("#locked", "@tester");
  Joined("#plain", "tester carol");
  EXPECT_EQ(TabNames(), (std::vector<std::u16string>{u"#plain", u"#locked"}));
  EXPECT_EQ(pobierz_hwndtxt(App().hwndTab, u"#plain"), plainView);
  EXPECT_EQ(Shown(u"#plain", u"*** Now talking in #plain"), 2);
  // The list is the new one, and the user's tab stays selected.
  EXPECT_EQ(Members(u"#plain"), (std::vector<std::u16string>{u"carol", u"tester"}));
  EXPECT_EQ(TabCtrl_GetCurSel(App().hwndTab), 1);
  // Only once: a later welcome (a server's second 001) joins nothing more.
  Welcome();
  EXPECT_EQ(LinesFor(20), std::vector<std::string>{});
}

TEST_F(RejoinTest, AChannelTheUserLeftIsNotJoinedAgain) {
  struct Case {
    const char* what;
    bool typedPart;
    std::string answer;  // what the server says before the link goes; "" nothing
  } cases[] = {
      {"parted, the server's answer in", true, ":tester!alice@h PART #locked :bye\r\n"},
      {"parted, the link lost before the answer", true, ""},
      {"kicked", false, ":op!o@h KICK #locked tester :out\r\n"},
  };
  RegZapiszLONG(u"reconnect", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OnTwoChannels();
    if (c.typedPart) {
      Typed(u"/part #locked");
      EXPECT_EQ(NextLine().rfind("part #locked", 0), 0u);
    }
    if (!c.answer.empty()) {
      Deliver(c.answer);
    }
    LoseLink();
    Welcome();
    EXPECT_EQ(NextLine(), "JOIN #plain");
    EXPECT_EQ(LinesFor(20), std::vector<std::string>{});
    WSzamknij(App().socket);
    App().socket = -1;
  }
}

TEST_F(RejoinTest, WithAutorejoinOffNothingIsJoinedAndTheTabsClose) {
  RegZapiszLONG(u"reconnect", 1);
  RegZapiszLONG(u"autorejoin", 0);
  OnTwoChannels();
  LoseLink();
  EXPECT_EQ(TabNames(), std::vector<std::u16string>{});
  Welcome();
  EXPECT_EQ(LinesFor(50), std::vector<std::string>{});
}

TEST_F(RejoinTest, TheUsersOwnDisconnectAndConnectJoinNothing) {
  RegZapiszLONG(u"reconnect", 1);
  OnTwoChannels();
  SendMessage(App().hwndMain, UM_DISCONNECT, 0, 0);
  Tick();
  ASSERT_EQ(App().socket, -1);
  EXPECT_EQ(TabNames(), (std::vector<std::u16string>{u"#plain", u"#locked"}));
  ConnectAndLogIn();
  EXPECT_EQ(TabNames(), std::vector<std::u16string>{});
  Welcome();
  EXPECT_EQ(LinesFor(50), std::vector<std::string>{});
}

TEST_F(RejoinTest, ALostLinkWithoutReconnectJoinsNothingAtTheUsersConnect) {
  OnTwoChannels();
  server.CloseClient();
  Tick();
  ASSERT_EQ(App().socket, -1);
  ConnectAndLogIn();
  EXPECT_EQ(TabNames(), std::vector<std::u16string>{});
  Welcome();
  EXPECT_EQ(LinesFor(50), std::vector<std::string>{});
}

}  // namespace
