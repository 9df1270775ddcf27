// PRIVMSG, NOTICE and CTCP through the dispatcher: lines, tabs, colours,
// sounds, the ignore and highlight lists, and what is sent back.
#include "protocol/messages.h"

#include "handlers_fixture.h"
#include "platform/timefn.h"

using namespace platform;

namespace handlertest {
namespace {

// Feeds raw server lines to the dispatcher through Receive and checks what comes out: the lines in
// each tab, their colours, the sound samples played and the bytes sent back. Each test starts with
// the status tab at index 0 and #c at index 1, holding me and bob. Settings such as the ignore and
// highlight lists are written before Receive, because the handlers consult them while a line is
// processed. Two tables cover line layout and highlighting, while single tests cover query tabs,
// ignoring, pings and incomplete messages.
class MessageTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    Channel(u"#c", {u"me", u"bob"});
  }
  // Some tests install a fixed wall clock. It is cleared here so that a later test does not
  // inherit it.
  void TearDown() override {
    SetWallClockForTests({});
    HandlerTest::TearDown();
  }
  // The text must end in a blank for its last word to count: "zed ann " holds two highlight
  // entries, "zed ann" just zed.
  void SetList(const char16_t* name, const std::u16string& text) { SetText(kSettingsKey, name, text); }
};

struct LineCase {
  // Becomes part of the gtest name, so it must be unique in its table and use only characters
  // gtest accepts there.
  const char* name;
  std::u16string received;
  std::u16string tab;  // where the line lands ("" the status tab)
  std::u16string text;
  // A COL_ constant, turned by Slot into the colour that the shown line is compared with.
  int slot;
  // Sounds expected for the line; an empty list means that silence is required.
  std::vector<std::u16string_view> sounds;
};

// In the ACTION rows the literal is split after \x01 because a hex escape takes in all hex digits
// that follow, so "\x01ACTION" would be read as \x01AC and then "TION". PING needs no split, since
// P is no hex digit. A target without a tab falls back to the status tab, and a notice names its
// target unless that is the client: "-bob:#x- all" against "-bob- psst".
const LineCase kLines[] = {
    {"ChannelMessage", u":bob!b@h PRIVMSG #c :hello there", u"#c", u"<bob> hello there", COL_NORMAL, {}},
    {"ChannelOfOtherCase", u":bob!b@h PRIVMSG #C :hi", u"#c", u"<bob> hi", COL_NORMAL, {}},
    {"ServerNameAsSender", u":irc.example PRIVMSG #c :x", u"#c", u"<irc.example> x", COL_NORMAL, {}},
    {"ChannelWithoutTab", u":bob!b@h PRIVMSG #none :x", u"", u"<bob> x", COL_NORMAL, {}},
    {"EmptyText", u":bob!b@h PRIVMSG #c", u"#c", u"<bob> ", COL_NORMAL, {}},
    {"NoticeToMe", u":bob!b@h NOTICE me :psst", u"", u"-bob- psst", COL_NOTICE, {u"notice"}},
    {"NoticeToChannel", u":bob!b@h NOTICE #c :all", u"#c", u"-bob:#c- all", COL_NOTICE, {u"notice"}},
    {"NoticeToTablessTarget", u":bob!b@h NOTICE #x :all", u"", u"-bob:#x- all", COL_NOTICE, {u"notice"}},
    {"ChannelAction",
     u":bob!b@h PRIVMSG #c :\x01"
     u"ACTION waves\x01",
     u"#c",
     u"* bob waves",
     COL_ACTION,
     {}},
    {"ActionWordInOtherCase",
     u":bob!b@h PRIVMSG #c :\x01"
     u"action waves\x01",
     u"#c",
     u"* bob waves",
     COL_ACTION,
     {}},
    {"PingInChannel", u":bob!b@h PRIVMSG #c :\x01PING 42\x01", u"#c", u"[bob:#c PING]", COL_PING, {u"ping"}},
    {"PingToMe", u":bob!b@h PRIVMSG me :\x01PING 42\x01", u"", u"[bob PING]", COL_PING, {u"ping"}},
};

class LineFormatTest : public MessageTest, public ::testing::WithParamInterface<LineCase> {};

// OnlyLine checks the expected tab, and the count over all tabs then rules out a second copy
// elsewhere. The sample counts of the listed sounds are added up, so a row without sounds expects
// exactly 0.
TEST_P(LineFormatTest, ShowsTheLineInItsTabWithItsColourAndSound) {
  const LineCase& c = GetParam();
  Receive(c.received);
  const ViewLine line = OnlyLine(c.tab);
  EXPECT_EQ(line.text, c.text);
  EXPECT_EQ(line.colour, Slot(c.slot));
  EXPECT_EQ(AllLines(), 1u);
  std::size_t samples = 0;
  for (auto s : c.sounds) samples += SamplesOf(s);
  EXPECT_EQ(NewSamples(), samples);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineFormatTest, ::testing::ValuesIn(kLines),
                         [](const auto& p) { return std::string(p.param.name); });

// Index 2 or higher means a new tab, as status and #c take 0 and 1. The target ME still counts as
// the client, and the second message from "ann" joins the tab of "Ann", leaving three tabs rather
// than four.
TEST_F(MessageTest, APrivateMessageOpensAQueryTabWithoutSelectingIt) {
  Receive(u":Ann!a@h PRIVMSG ME :hi you");
  ASSERT_GE(Index(u"Ann"), 2);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  EXPECT_EQ(TextsOf(u"Ann"), std::vector<std::u16string>{u"<Ann> hi you"});
  EXPECT_EQ(NewSamples(), SamplesFor({u"query"}));
  Receive(u":ann!a@h PRIVMSG me :again");
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 3);
  EXPECT_EQ(TextsOf(u"Ann").size(), 2u);
}

// Actions differ from plain private messages here: the query tab is opened before the ignore list
// has its effect, so ann gets a tab with no lines. Eve, who is not listed, gets both the tab and
// the line.
TEST_F(MessageTest, APrivateActionOpensTheQueryTabEvenForAnIgnoredSender) {
  SetList(u"ignore", u"ann ");
  Receive(
      u":ann!a@h PRIVMSG me :\x01"
      u"ACTION hides\x01");
  ASSERT_GE(Index(u"ann"), 2);
  EXPECT_TRUE(TextsOf(u"ann").empty());
  Receive(
      u":eve!e@h PRIVMSG me :\x01"
      u"ACTION smiles\x01");
  EXPECT_EQ(TextsOf(u"eve"), std::vector<std::u16string>{u"* eve smiles"});
}

// An empty registeredNick stands for the time before registration. The notice then follows the
// selected tab, so #c is selected first to tell this apart from the usual status tab.
TEST_F(MessageTest, NoticesGoToTheTabShownBeforeRegistrationWithoutSound) {
  App().registeredNick.clear();
  Select(Index(u"#c"));
  Receive(u":irc.example NOTICE * :*** Looking up your hostname");
  EXPECT_EQ(OnlyLine(u"#c").text, u"-irc.example- *** Looking up your hostname");
  EXPECT_EQ(NewSamples(), 0u);
}

// bob matches the second entry, BOB, so neither position nor case matters. The tab count stays at
// 2 because an ignored plain private message opens no query tab, and the ignored PING gets no
// reply.
TEST_F(MessageTest, IgnoredSendersShowNothingAndPlayNothing) {
  SetList(u"ignore", u"carl BOB ");
  for (const char16_t* line : {u":bob!b@h PRIVMSG #c :x", u":bob!b@h PRIVMSG me :x", u":bob!b@h NOTICE me :x",
                               u":bob!b@h PRIVMSG #c :\x01"
                               u"ACTION x\x01",
                               u":bob!b@h PRIVMSG me :\x01PING 1\x01"}) {
    Receive(line);
  }
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_EQ(NewSamples(), 0u);
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 2);
  EXPECT_EQ(Sent(), "");
}

// The list still names bob, so the line can appear only because en_ignore is 0.
TEST_F(MessageTest, WithTheIgnoreListOffItIsNotConsulted) {
  SetList(u"ignore", u"bob ");
  SetSetting(u"en_ignore", 0);
  Receive(u":bob!b@h PRIVMSG #c :x");
  EXPECT_EQ(OnlyLine(u"#c").text, u"<bob> x");
}

struct HighlightCase {
  const char* name;
  std::u16string list;
  DWORD enabled;  // kMissingNumber: deleted
  std::u16string text;
  bool highlighted;
};

// Entries are found anywhere in the text without regard to case, so "bob" matches "hi BOBBY". Each
// blank ends an entry: "zed  " yields zed and then an empty entry, which is contained in every
// text.
const HighlightCase kHighlights[] = {
    {"SubstringInOtherCase", u"bob ", 1, u"hi BOBBY", true},
    {"SecondEntry", u"zed ann ", 1, u"ann?", true},
    {"NoEntryMatches", u"zed ann ", 1, u"nobody", false},
    {"TextAfterLastBlankIsNoEntry", u"zed ann", 1, u"ann", false},
    {"EmptyEntryMatchesAll", u"zed  ", 1, u"anything", true},
    {"Off", u"bob ", 0, u"bob", false},
    {"MissingSwitchLeavesItOn", u"bob ", kMissingNumber, u"bob", true},
    {"AnyNonZeroIsOn", u"bob ", 2, u"bob", true},
};

class HighlightTest : public MessageTest, public ::testing::WithParamInterface<HighlightCase> {};

// Sends the same text once as a message and once as an action. A match replaces either line's own
// colour and plays the highlight sound for each, hence twice the samples; without a match both
// lines are silent.
TEST_P(HighlightTest, ChannelMessagesAndActionsTakeTheHighlightColour) {
  const HighlightCase& c = GetParam();
  SetList(u"hlights", c.list);
  // Deleting the value tests the default used when the switch is absent, which storing a number
  // could not do.
  if (c.enabled == kMissingNumber)
    DeleteSetting(u"en_hlights");
  else
    SetSetting(u"en_hlights", c.enabled);
  Receive(u":ann!a@h PRIVMSG #c :" + c.text);
  Receive(
      u":ann!a@h PRIVMSG #c :\x01"
      u"ACTION " +
      c.text + u"\x01");
  const auto& lines = LinesOf(Index(u"#c"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].colour, Slot(c.highlighted ? COL_HLIGHT : COL_NORMAL));
  EXPECT_EQ(lines[1].colour, Slot(c.highlighted ? COL_HLIGHT : COL_ACTION));
  EXPECT_EQ(NewSamples(), c.highlighted ? 2 * SamplesOf(u"highlight") : 0u);
}

INSTANTIATE_TEST_SUITE_P(Highlight, HighlightTest, ::testing::ValuesIn(kHighlights),
                         [](const auto& p) { return std::string(p.param.name); });

// The text does contain a listed entry, yet the line keeps the notice colour and plays the notice
// sound alone.
TEST_F(MessageTest, NoticesAreNeverHighlighted) {
  SetList(u"hlights", u"bob ");
  Receive(u":ann!a@h NOTICE #c :bob");
  EXPECT_EQ(OnlyLine(u"#c").colour, Slot(COL_NOTICE));
  EXPECT_EQ(NewSamples(), SamplesOf(u"notice"));
}

// The entry has 300 letters but is cut to 250 before the search, so a text of 250 letters matches
// and one of 249 is too short to contain it.
TEST(HighlightEntryTest, LongEntriesAreComparedByTheirFirst250Characters) {
  const std::u16string entry(300, u'a');
  EXPECT_EQ(FindHighlightEntry(std::u16string(250, u'a'), entry + u" "), 0u);
  EXPECT_EQ(FindHighlightEntry(std::u16string(249, u'a'), entry + u" "), std::u16string_view::npos);
}

// The reply goes to the sender as a NOTICE, not a PRIVMSG, with the payload returned unchanged so
// that the sender can work out the delay.
TEST_F(MessageTest, APingRequestIsAnsweredWithItsOwnPayload) {
  Receive(u":bob!b@h PRIVMSG me :\x01PING 1234567\x01");
  EXPECT_EQ(SentLines(1), "NOTICE bob :\x01PING 1234567\x01\n");
}

// The clock counts milliseconds while the payload counts seconds. 1700000004500 ms against
// 1700000000 s is 4.5 seconds, shown as 4secs with the fraction dropped. A reply must not be
// answered in turn, so nothing may be sent.
TEST_F(MessageTest, APingReplyShowsTheSecondsSinceItsPayload) {
  SetWallClockForTests([] { return std::int64_t{1700000004} * 1000 + 500; });
  Receive(u":bob!b@h NOTICE me :\x01PING 1700000000\x01");
  const ViewLine line = OnlyLine(u"");
  EXPECT_EQ(line.text, u"[bob PING reply]: 4secs");
  EXPECT_EQ(line.colour, Slot(COL_PING));
  EXPECT_EQ(NewSamples(), 0u);
  EXPECT_EQ(Sent(), "");
}

// The payload "x" counts as 0, so the whole clock value of 77 seconds is shown.
TEST_F(MessageTest, APingReplyWithoutDigitsCountsFromZero) {
  SetWallClockForTests([] { return std::int64_t{77} * 1000; });
  Receive(u":bob!b@h NOTICE me :\x01PING x\x01");
  EXPECT_EQ(OnlyLine(u"").text, u"[bob PING reply]: 77secs");
}

// Besides unknown keywords, the rows cover broken framing: a PING with no closing \x01, a lone
// \x01, and a closing \x01 that comes before the argument. None may fall through and be shown as
// ordinary text.
TEST_F(MessageTest, CtcpWithoutArgumentOrOtherKeywordsOrActionNoticesDoNothing) {
  for (const char16_t* line :
       {u":bob!b@h PRIVMSG me :\x01VERSION\x01", u":bob!b@h PRIVMSG me :\x01TIME now\x01",
        u":bob!b@h NOTICE #c :\x01"
        u"ACTION waves\x01",
        u":bob!b@h PRIVMSG #c :\x01PING 1", u":bob!b@h PRIVMSG #c :\x01",
        u":bob!b@h PRIVMSG #c :\x01PING\x01 1"}) {
    Receive(line);
  }
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_EQ(NewSamples(), 0u);
  EXPECT_EQ(Sent(), "");
}

// Only the last line names #c, so it is the one expected there, with an empty text after the
// sender. The test does not say where the other three lines land.
TEST_F(MessageTest, MessagesMissingTheirTokensShowWhatTheyHave) {
  Receive(u"PRIVMSG");
  Receive(u":bob PRIVMSG");
  Receive(u":bob NOTICE");
  Receive(u":bob!b@h NOTICE #c");
  EXPECT_EQ(TextsOf(u"#c"), std::vector<std::u16string>{u"-bob:#c- "});
  EXPECT_EQ(Sent(), "");
}

}  // namespace
}  // namespace handlertest
