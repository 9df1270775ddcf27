// KICK with and without "rejoin", the server's PING and its closing ERROR.
#include "handlers_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

class KickTest : public HandlerTest {
 protected:
  // The base set-up has to come first, since Channel adds to the tab control it prepares. With #c
  // added there are two tabs, Status and #c.
  void SetUp() override {
    HandlerTest::SetUp();
    Channel(u"#c", {u"@op", u"me", u"bob"});
  }
};

TEST_F(KickTest, AnotherUserKickedLeavesTheList) {
  Receive(u":op!o@host KICK #c bob :flooding the channel");
  const ViewLine line = OnlyLine(u"#c");
  EXPECT_EQ(line.text, u"bob was kicked by op (flooding the channel)");
  EXPECT_EQ(line.colour, Slot(COL_KICK));
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"@op", u"me"}));
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_EQ(NewSamples(), SamplesFor({u"kick"}));
  EXPECT_EQ(Sent(), "");
}

// The kicked nick takes the place of the missing reason, so bob appears twice in the line.
TEST_F(KickTest, WithoutAReasonTheNickStandsForIt) {
  Receive(u":op!o@host KICK #c bob");
  EXPECT_EQ(OnlyLine(u"#c").text, u"bob was kicked by op (bob)");
}

// The reason starts after the first colon that follows the nick and runs to the end, so "see :you"
// keeps its second colon.
TEST_F(KickTest, OnlyTheFirstSeparatorSplitsTheReason) {
  Receive(u":op!o@host KICK #c bob :see :you");
  EXPECT_EQ(OnlyLine(u"#c").text, u"bob was kicked by op (see :you)");
}

struct RejoinCase {
  const char* name;
  DWORD rejoin;  // kMissingNumber: the value is deleted
  std::string sent;
};

// A missing value counts as off here, and so does 2; only exactly 1 sends the JOIN.
const RejoinCase kRejoins[] = {
    {"Off", 0, ""},
    {"On", 1, "JOIN #c\n"},
    {"OnlyExactlyOne", 2, ""},
    {"Missing", kMissingNumber, ""},
};

class OwnKickTest : public KickTest, public ::testing::WithParamInterface<RejoinCase> {};

TEST_P(OwnKickTest, ClosesTheTabTellsTheStatusTabAndRejoinsWhenAsked) {
  if (GetParam().rejoin == kMissingNumber)
    DeleteSetting(u"rejoin");
  else
    SetSetting(u"rejoin", GetParam().rejoin);
  // The kick names ME while the user is me, so the comparison ignores case. The channel's tab is
  // closed, so the line goes to the status tab.
  Receive(u":op!o@host KICK #c ME :behave");
  EXPECT_EQ(Index(u"#c"), -1);
  ASSERT_EQ(LinesOf(0).size(), 1u);
  EXPECT_EQ(LinesOf(0)[0].text, u"You were kicked by op (behave)");
  EXPECT_EQ(LinesOf(0)[0].colour, Slot(COL_KICK));
  EXPECT_EQ(NewSamples(), SamplesFor({u"kick"}));
  if (GetParam().sent.empty())
    EXPECT_EQ(Sent(), "");
  else
    EXPECT_EQ(SentLines(1), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Rejoin, OwnKickTest, ::testing::ValuesIn(kRejoins),
                         [](const auto& p) { return std::string(p.param.name); });

// For bob the line is dropped, while the user's own kick is reported in the status tab. The count
// stays at 2, Status and #c, so neither opens a tab for #other.
TEST_F(KickTest, AKickFromAChannelWithoutATabOpensNothing) {
  Receive(u":op!o@host KICK #other bob :x");
  EXPECT_EQ(AllLines(), 0u);
  Receive(u":op!o@host KICK #other me :x");
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 2);
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"You were kicked by op (x)"});
}

struct ClosingCase {
  const char* name;
  DWORD showAdr;
  std::u16string line;
  std::u16string shown;
};

// The first word after "Link:" counts as an address only if more text follows. With show_adr 1 it
// is put in square brackets, with 0 it is left out; a single word such as Killed is kept and
// joined straight to the nick.
const ClosingCase kClosings[] = {
    {"Plain", 0, u"ERROR :Closing Link: 1.2.3.4 (Ping timeout)", u"Closing Link: me(Ping timeout)"},
    {"WithAddress", 1, u"ERROR :Closing Link: 1.2.3.4 (Ping timeout)",
     u"Closing Link: me[1.2.3.4] (Ping timeout)"},
    {"OneWordPlain", 0, u"ERROR :Closing Link: Killed", u"Closing Link: meKilled"},
    {"OneWordWithAddress", 1, u"ERROR :Closing Link: Killed", u"Closing Link: meKilled"},
    {"NothingAfterLink", 1, u"ERROR :Closing Link:", u"Closing Link: me"},
};

class ClosingLinkTest : public HandlerTest, public ::testing::WithParamInterface<ClosingCase> {};

TEST_P(ClosingLinkTest, ShowsTheLineAndDropsTheConnection) {
  SetSetting(u"show_adr", GetParam().showAdr);
  App().connected = 1;
  Receive(GetParam().line);
  ASSERT_EQ(LinesOf(0).size(), 1u);
  EXPECT_EQ(LinesOf(0)[0].text, GetParam().shown);
  EXPECT_EQ(LinesOf(0)[0].colour, Slot(COL_INFO2));
  EXPECT_EQ(App().connected, 0);
  EXPECT_EQ(Sent(), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ClosingLinkTest, ::testing::ValuesIn(kClosings),
                         [](const auto& p) { return std::string(p.param.name); });

struct PingCase {
  const char* name;
  DWORD hideping;  // kMissingNumber: the value is deleted
  std::u16string line;
  std::string pong;
  bool shown;
};

// Only a stored 0 shows the line; 1, 5 and a missing value hide it. The PONG has its colon in
// every row, so "PING abc" is answered with "PONG :abc" and a bare PING with "PONG :".
const PingCase kPings[] = {
    {"Shown", 0, u"PING :irc.example.net", "PONG :irc.example.net\n", true},
    {"Hidden", 1, u"PING :abc", "PONG :abc\n", false},
    {"HiddenByAnyOtherValue", 5, u"PING abc", "PONG :abc\n", false},
    {"HiddenWhenMissing", kMissingNumber, u"PING :abc", "PONG :abc\n", false},
    {"WithoutArgument", 0, u"PING", "PONG :\n", true},
};

class ServerPingTest : public HandlerTest, public ::testing::WithParamInterface<PingCase> {};

// Hiding concerns the display only: the answer goes out in both cases, and no sound is played.
TEST_P(ServerPingTest, AnswersWithPongAndShowsTheLineUnlessHidden) {
  if (GetParam().hideping == kMissingNumber)
    DeleteSetting(u"hideping");
  else
    SetSetting(u"hideping", GetParam().hideping);
  Receive(GetParam().line);
  EXPECT_EQ(SentLines(1), GetParam().pong);
  if (GetParam().shown) {
    ASSERT_EQ(LinesOf(0).size(), 1u);
    EXPECT_EQ(LinesOf(0)[0].text, u"PING? PONG!");
    EXPECT_EQ(LinesOf(0)[0].colour, Slot(COL_PING));
  } else {
    EXPECT_EQ(AllLines(), 0u);
  }
  EXPECT_EQ(NewSamples(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lines, ServerPingTest, ::testing::ValuesIn(kPings),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace handlertest
