// JOIN and PART: the lines in their long and short forms, with and without
// the address, the tab and list effects and the sounds.
#include "handlers_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

// One row of a table test: the two settings, the line the server sends and the text expected in
// the channel. The name ends up in the test's name, where GoogleTest wants letters and digits, and
// has to be unique in its table.
struct LineCase {
  const char* name;
  DWORD shortJp;  // kMissingNumber: the value is deleted
  DWORD showAdr;
  std::u16string line;
  std::u16string shown;
};

class JoinPartTest : public HandlerTest, public ::testing::WithParamInterface<LineCase> {
 protected:
  // Both settings are written or deleted on each call, so a row doesn't depend on what was in them
  // before.
  void Apply(const LineCase& c) {
    if (c.shortJp == kMissingNumber)
      DeleteSetting(u"short_jp");
    else
      SetSetting(u"short_jp", c.shortJp);
    SetSetting(u"show_adr", c.showAdr);
  }
};

// The two settings have different rules. Only a short_jp of 0 gives the long form, so 7 and a
// missing value both give the short one; only a show_adr of exactly 1 adds the address, so 2
// leaves it out.
const LineCase kJoins[] = {
    {"Long", 0, 0, u":bob!b@host.net JOIN #c", u"*** bob has joined #c"},
    {"LongWithAddress", 0, 1, u":bob!b@host.net JOIN #c", u"*** bob (b@host.net) has joined #c"},
    {"Short", 1, 0, u":bob!b@host.net JOIN #c", u"*** Joins: bob"},
    {"ShortWithAddress", 1, 1, u":bob!b@host.net JOIN #c", u"*** Joins: bob (b@host.net)"},
    {"MissingShortSettingIsShort", kMissingNumber, 0, u":bob!b@host.net JOIN #c", u"*** Joins: bob"},
    {"AnyNonZeroIsShort", 7, 0, u":bob!b@host.net JOIN #c", u"*** Joins: bob"},
    {"AddressOnlyForExactlyOne", 0, 2, u":bob!b@host.net JOIN #c", u"*** bob has joined #c"},
    {"ChannelAfterColon", 0, 0, u":bob!b@host.net JOIN :#c", u"*** bob has joined #c"},
};

class OtherJoinTest : public JoinPartTest {};

TEST_P(OtherJoinTest, ShowsTheLineAndAddsTheNick) {
  Channel(u"#c", {u"@me"});
  Apply(GetParam());
  Receive(GetParam().line);
  const ViewLine line = OnlyLine(u"#c");
  EXPECT_EQ(line.text, GetParam().shown);
  EXPECT_EQ(line.colour, Slot(COL_JOIN));
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"@me", u"bob"}));
  EXPECT_EQ(NewSamples(), SamplesFor({u"join"}));
}

INSTANTIATE_TEST_SUITE_P(Lines, OtherJoinTest, ::testing::ValuesIn(kJoins),
                         [](const auto& p) { return std::string(p.param.name); });

// PART follows the same rules, and the text after the channel is dropped: "off to bed" appears
// nowhere in the expected line.
const LineCase kParts[] = {
    {"Long", 0, 0, u":bob!b@host.net PART #c", u"*** bob has left #c"},
    {"LongWithAddress", 0, 1, u":bob!b@host.net PART #c", u"*** bob (b@host.net) has left #c"},
    {"Short", 1, 0, u":bob!b@host.net PART #c", u"*** Parts: bob"},
    {"ShortWithAddress", 1, 1, u":bob!b@host.net PART #c", u"*** Parts: bob (b@host.net)"},
    {"MissingShortSettingIsShort", kMissingNumber, 1, u":bob!b@host.net PART #c",
     u"*** Parts: bob (b@host.net)"},
    {"PartMessageIsNotShown", 0, 0, u":bob!b@host.net PART #c :off to bed", u"*** bob has left #c"},
};

class OtherPartTest : public JoinPartTest {};

TEST_P(OtherPartTest, ShowsTheLineAndRemovesTheNick) {
  // The entry is listed as +bob while the PART names bob, so the mark has to be ignored when the
  // entry is looked up.
  Channel(u"#c", {u"@me", u"+bob", u"carol"});
  Apply(GetParam());
  Receive(GetParam().line);
  const ViewLine line = OnlyLine(u"#c");
  EXPECT_EQ(line.text, GetParam().shown);
  EXPECT_EQ(line.colour, Slot(COL_PART));
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"@me", u"carol"}));
  EXPECT_EQ(NewSamples(), SamplesFor({u"part"}));
}

INSTANTIATE_TEST_SUITE_P(Lines, OtherPartTest, ::testing::ValuesIn(kParts),
                         [](const auto& p) { return std::string(p.param.name); });

using OwnJoinPartTest = HandlerTest;

TEST_F(OwnJoinPartTest, OwnJoinOpensAndSelectsTheChannel) {
  Receive(u":me!m@host JOIN :#new");
  const int i = Index(u"#new");
  ASSERT_GE(i, 1);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), i);
  EXPECT_NE(pobierz_hwndlisty(tab, u"#new"), nullptr);
  EXPECT_EQ(App().pendingChannel, u"#new");
  const ViewLine line = OnlyLine(u"#new");
  EXPECT_EQ(line.text, u"*** Now talking in #new");
  EXPECT_EQ(line.colour, Slot(COL_JOIN));
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_TRUE(Nicks(u"#new").empty());  // the NAMES reply fills it
  EXPECT_EQ(NewSamples(), SamplesFor({u"join"}));
}

TEST_F(OwnJoinPartTest, OwnJoinOfAnOpenChannelReusesItsTabInAnyCase) {
  Channel(u"#c", {u"me"});
  Channel(u"#d", {});
  // The tabs are Status 0, #c 1 and #d 2. With #d selected, a join of #C must go back to tab 1 and
  // leave the count at 3, while the line and pendingChannel take the server's spelling.
  Select(2);
  Receive(u":ME!m@host JOIN #C");
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 3);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_EQ(App().pendingChannel, u"#C");
  EXPECT_EQ(OnlyLine(u"#c").text, u"*** Now talking in #C");
}

// The nick is compared without regard to case and mark: BOB matches +bob, and the entry keeps its
// old spelling and its voice mark.
TEST_F(OwnJoinPartTest, AJoinOfANickAlreadyListedDoesNotListItTwice) {
  Channel(u"#c", {u"+bob"});
  Receive(u":BOB!b@host JOIN #c");
  EXPECT_EQ(Nicks(u"#c"), std::vector<std::u16string>{u"+bob"});
  EXPECT_EQ(OnlyLine(u"#c").text, u"*** BOB has joined #c");
}

TEST_F(OwnJoinPartTest, OwnPartClosesTheTabSilently) {
  Channel(u"#c", {u"me", u"bob"});
  Channel(u"#d", {u"me"});
  Receive(u":me!m@host PART #c :bye");
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Status", u"#d"}));
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_EQ(NewSamples(), SamplesFor({u"part"}));
}

// Unlike a JOIN without a tab, a PART doesn't fall back to the status tab, whether it is the
// user's own or somebody else's.
TEST_F(OwnJoinPartTest, APartForAChannelWithoutATabWritesNowhere) {
  Receive(u":bob!b@host PART #nowhere");
  Receive(u":me!m@host PART #nowhere");
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 1);
  EXPECT_EQ(AllLines(), 0u);
}

TEST_F(OwnJoinPartTest, APartOfANickNotListedIsStillShown) {
  Channel(u"#c", {u"me"});
  Receive(u":ghost!g@host PART #c");
  EXPECT_EQ(OnlyLine(u"#c").text, u"*** ghost has left #c");
  EXPECT_EQ(Nicks(u"#c"), std::vector<std::u16string>{u"me"});
}

// A prefix without an exclamation mark is taken whole as the nick and leaves the address empty,
// hence the empty brackets when show_adr is 1.
TEST_F(OwnJoinPartTest, AServerPrefixJoinsByItsWholeName) {
  Channel(u"#c", {});
  SetSetting(u"show_adr", 1);
  Receive(u":irc.example.net JOIN #c");
  EXPECT_EQ(OnlyLine(u"#c").text, u"*** irc.example.net () has joined #c");
  EXPECT_EQ(Nicks(u"#c"), std::vector<std::u16string>{u"irc.example.net"});
}

// The user's own join opens a tab; one by somebody else for a channel without a tab is reported in
// the status tab instead.
TEST_F(OwnJoinPartTest, AJoinOfAChannelWithoutATabEndsInTheStatusTab) {
  Receive(u":bob!b@host JOIN #elsewhere");
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 1);
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"*** bob has joined #elsewhere"});
}

}  // namespace
}  // namespace handlertest
