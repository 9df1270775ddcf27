// TOPIC and INVITE lines, and every handler of this group given messages
// with tokens missing, empty texts and strange prefixes.
#include "handlers_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

using TopicInviteTest = HandlerTest;

// Sends raw TOPIC, INVITE and malformed lines through Receive and compares the tabs, colours,
// sounds and outgoing bytes with what is expected. The status tab sits at index 0 and channels
// opened by a test follow it. Topic and invite tests check exact texts, whereas the table of
// malformed lines checks only what must survive any input: the client's nick, the channel tab and
// a list of real nicks.
TEST_F(TopicInviteTest, TopicChangeGoesToTheChannel) {
  Channel(u"#c", {});
  Receive(u":bob!b@host TOPIC #c :New topic: with 'quotes'");
  const ViewLine line = OnlyLine(u"#c");
  EXPECT_EQ(line.text, u"bob changes topic to 'New topic: with 'quotes''");
  EXPECT_EQ(line.colour, Slot(COL_TOPIC));
  EXPECT_EQ(NewSamples(), 0u);
}

// An empty topic still gives a line, with nothing between the quotes. For #gone the line falls
// back to the status tab, and its wording does not name the channel.
TEST_F(TopicInviteTest, AnEmptiedTopicAndAChannelWithoutATab) {
  Channel(u"#c", {});
  Receive(u":bob!b@host TOPIC #c :");
  Receive(u":bob!b@host TOPIC #gone :x");
  EXPECT_EQ(OnlyLine(u"#c").text, u"bob changes topic to ''");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"bob changes topic to 'x'"});
}

struct InviteCase {
  const char* name;
  // Written to show_adr before the line arrives. The expected text has the address for 0 and 1
  // alike, so this setting must not affect invitations.
  DWORD showAdr;
  std::u16string line;
  std::u16string shown;
};

// A prefix without "!" has no address, which leaves the empty "()". A missing channel leaves the
// text ending in a blank. The colon before the channel is optional.
const InviteCase kInvites[] = {
    {"AddressAlwaysShown", 0, u":bob!b@host.net INVITE me :#secret",
     u"bob (b@host.net) invites you to join #secret"},
    {"AlsoWithShowAddress", 1, u":bob!b@host.net INVITE me #secret",
     u"bob (b@host.net) invites you to join #secret"},
    {"ServerPrefix", 0, u":irc.example.net INVITE me #x", u"irc.example.net () invites you to join #x"},
    {"NoChannel", 0, u":bob!b@h INVITE me", u"bob (b@h) invites you to join "},
};

class InviteLineTest : public HandlerTest, public ::testing::WithParamInterface<InviteCase> {};

// #secret already has a tab and is selected, so a line found at index 0 shows that the handler
// chose neither the current tab nor the tab of the channel it names.
TEST_P(InviteLineTest, ShowsTheInvitationInTheStatusTabAndJoinsNothing) {
  Channel(u"#secret", {});
  Select(1);
  SetSetting(u"show_adr", GetParam().showAdr);
  Receive(GetParam().line);
  ASSERT_EQ(LinesOf(0).size(), 1u);
  EXPECT_EQ(LinesOf(0)[0].text, GetParam().shown);
  EXPECT_EQ(LinesOf(0)[0].colour, Slot(COL_INVITE));
  EXPECT_EQ(AllLines(), 1u);
  EXPECT_EQ(NewSamples(), SamplesFor({u"invite"}));
  EXPECT_EQ(Sent(20), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, InviteLineTest, ::testing::ValuesIn(kInvites),
                         [](const auto& p) { return std::string(p.param.name); });

// Messages cut short or odd in every way: nothing crashes, nothing is sent,
// and the client's nick, tabs and lists stay as they were.
struct BadLine {
  const char* name;
  const char16_t* line;
};

// The sender x is also a member of #c in the test, so the truncated NICK, QUIT and KICK lines
// concern someone who is really in the list.
const BadLine kBadLines[] = {
    {"JoinWithoutChannel", u":x JOIN"},
    {"JoinWithAnEmptyPrefix", u": JOIN #c"},
    {"PartWithoutChannel", u":x!y PART"},
    {"PartWithAnEmptyChannel", u":x!y@z PART :"},
    {"NickWithoutTheNewNick", u":x NICK"},
    {"NickFromAPrefixWithoutNick", u":!@ NICK a"},
    {"QuitWithoutReason", u":x QUIT"},
    {"QuitWithAnEmptyReason", u":x QUIT :"},
    {"KickWithoutChannel", u":x KICK"},
    {"KickWithoutNick", u":x KICK #c"},
    {"KickWithAnEmptyNick", u":x KICK #c :"},
    {"KickWithTwoBlanksBeforeTheReason", u":x KICK #c  :r"},
    {"ModeWithoutTarget", u":x MODE"},
    {"ModeWithoutChanges", u":x MODE #c"},
    {"ModeWithEmptyChanges", u":x MODE #c :"},
    {"ModeWithMoreChangesThanNicks", u":x MODE #c +vvvvvvvv alice"},
    {"ModeChangesWithoutNicks", u":x MODE #c +o-o+v-v"},
    {"BanRemovalWithoutMask", u":x MODE #c -b"},
    {"ModeOnNicksOfMarksOnly", u":x MODE #c +oooo @ + @+ +@"},
    {"TopicWithoutChannel", u":x TOPIC"},
    {"TopicWithoutText", u":x TOPIC #c"},
    {"InviteWithoutNick", u":x INVITE"},
    {"ClosingLinkWithoutReason", u"ERROR Closing Link:"},
    {"JoinOfAChannelWithAControlCharacter", u":x JOIN #c\x01"},
    {"JoinFromAPrefixOfOnlyAnAt", u":@ JOIN #c"},
};

class BadInputTest : public HandlerTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadInputTest, NothingCrashesNothingIsSentNothingElseChanges) {
  Channel(u"#c", {u"@me", u"alice", u"x"});
  Receive(GetParam().line);
  EXPECT_EQ(App().registeredNick, u"me");
  EXPECT_GE(Index(u"#c"), 1);
  EXPECT_EQ(Sent(20), "");
  // Rejects entries that are empty or consist of marks alone: "@me" has its first other character
  // at 1, while "@+" or an empty nick gives npos.
  for (const std::u16string& nick : Nicks(u"#c"))
    EXPECT_NE(nick.find_first_not_of(u"@+"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Lines, BadInputTest, ::testing::ValuesIn(kBadLines),
                         [](const auto& p) { return std::string(p.param.name); });

// Before registration the client's nick is empty, and so is the nick in the prefix ":". A bare
// comparison would find them equal and take these lines for the client's own join and part, so no
// tab may open and no pending channel may be set.
TEST_F(TopicInviteTest, AnEmptyPrefixIsNeverTheClientItself) {
  App().registeredNick.clear();  // before registration
  Receive(u": JOIN #c");
  Receive(u": PART #c");
  EXPECT_EQ(TabCtrl_GetItemCount(tab), 1);
  EXPECT_TRUE(App().pendingChannel.empty());
}

}  // namespace
}  // namespace handlertest
