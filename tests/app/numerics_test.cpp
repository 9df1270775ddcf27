// Numeric replies: registration, the status lines, MOTD, NAMES, topics,
// away, ISON and invitations.
#include "commands/commands.h"
#include "numerics_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

// Feeds raw server lines through Receive and checks what the handlers leave behind: texts and
// colours in the status view and the channel tabs, nick lists, sounds and fields of App(). The
// lines of one test build on each other, because a reply is judged by state that earlier lines
// set. Our own JOIN makes a channel pending, 353 fills the list of that channel alone, and 366
// ends the filling. The MOTD and topic tests run one body over a table of cases.
class NumericTest : public PromptingTest {};

// The 020 is addressed to "*", which is not the pending nick, so it only shows its text. The 001
// names "tester", which matches "Tester" without regard to case, and the registered nick keeps the
// pending spelling, not the server's.
TEST_F(NumericTest, RegistrationWaitsForTheFirstNumericNamingThePendingNick) {
  App().registeredNick.clear();
  App().pendingNick = u"Tester";
  Receive(u":irc.example 020 * :Please wait");
  EXPECT_TRUE(App().registeredNick.empty());
  Receive(u":irc.example 001 tester :Welcome");
  EXPECT_EQ(App().registeredNick, u"Tester");
  EXPECT_TRUE(App().pendingNick.empty());
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"Please wait", u"Welcome"}));
  EXPECT_EQ(LinesOf(0)[1].colour, Slot(COL_NORMAL));
}

TEST_F(NumericTest, TheSaslNumericsBeforeTheWelcomeDoNotRegister) {
  App().registeredNick.clear();
  App().pendingNick = u"tester";
  // These replies carry the pending nick as their target just as the 001 does, so a match on the
  // nick alone would register too early.
  for (const char16_t* line : {u":irc.example 900 tester tester!t@h tester :You are now logged in as tester",
                               u":irc.example 903 tester :SASL authentication successful",
                               u":irc.example 904 tester :SASL authentication failed",
                               u":irc.example 908 tester PLAIN :are available SASL mechanisms"}) {
    Receive(line);
    EXPECT_TRUE(App().registeredNick.empty()) << ToUtf8(line);
  }
  Receive(u":irc.example 001 tester :Welcome");
  EXPECT_EQ(App().registeredNick, u"tester");
}

struct MotdCase {
  const char* name;
  DWORD skip;  // kMissingNumber: deleted
  bool shown;
};

const MotdCase kMotd[] = {{"Shown", 0, true},
                          {"Skipped", 1, false},
                          {"AnyNonZeroSkips", 5, false},
                          {"MissingSkips", kMissingNumber, false}};

class MotdTest : public NumericTest, public ::testing::WithParamInterface<MotdCase> {};

TEST_P(MotdTest, MotdLinesFollowSkipmotd) {
  // The marker is never stored; it removes the setting, so this case covers an absent value, which
  // must act like a non-zero one.
  if (GetParam().skip == kMissingNumber)
    DeleteSetting(u"skipmotd");
  else
    SetSetting(u"skipmotd", GetParam().skip);
  Receive(u":irc.example 375 me :- irc.example Message of the day -");
  Receive(u":irc.example 372 me :- be nice");
  Receive(u":irc.example 376 me :End of MOTD command");
  // Not a MOTD numeric, so it must appear in every case; in the skipped ones it shows that only
  // the MOTD lines were held back.
  Receive(u":irc.example 251 me :There are 2 users");
  std::vector<std::u16string> expected;
  if (GetParam().shown)
    expected = {u"- irc.example Message of the day -", u"- be nice", u"End of MOTD command"};
  expected.push_back(u"There are 2 users");
  EXPECT_EQ(StatusTexts(), expected);
}

INSTANTIATE_TEST_SUITE_P(Motd, MotdTest, ::testing::ValuesIn(kMotd),
                         [](const auto& p) { return std::string(p.param.name); });

// Nicks from both 353 lines add up, and "#C" counts as "#c". The order is operators, voiced, then
// plain, each group alphabetical. Once the 366 has cleared the pending channel, a further 353 adds
// no nick, so the count stays at 6.
TEST_F(NumericTest, NamesFillTheJoinedChannelsListInStatusOrder) {
  Receive(u":me!m@h JOIN #c");
  ASSERT_EQ(App().pendingChannel, u"#c");
  Receive(u":irc.example 353 me = #c :plain +v @op zed");
  Receive(u":irc.example 353 me = #C :+alf @bea");
  Receive(u":irc.example 366 me #c :End of NAMES list");
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"@bea", u"@op", u"+alf", u"+v", u"plain", u"zed"}));
  EXPECT_TRUE(App().pendingChannel.empty());
  const auto texts = StatusTexts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"= #c :plain +v @op zed");
  EXPECT_EQ(texts[2], u"#c :End of NAMES list");
  Receive(u":irc.example 353 me = #c :late");
  EXPECT_EQ(Nicks(u"#c").size(), 6u);
}

TEST_F(NumericTest, AfterALongNamesLineTheListsBarCoversEveryNickAndFollowsLaterJoins) {
  Receive(u":me!m@h JOIN #c");
  std::u16string line = u":irc.example 353 me = #c :";
  // Makes 60 different nicks of three letters: i = 0 gives "naa", i = 27 "nbb" and i = 59 "nhc".
  // The blank after the last one must not add an empty row.
  for (int i = 0; i < 60; ++i)
    line += u"n" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
            std::u16string(1, static_cast<char16_t>(u'a' + i / 26)) + u" ";
  Receive(line);
  HWND list = pobierz_hwndlisty(tab, u"#c");
  ASSERT_NE(list, nullptr);
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 59);  // rows 0 to 59
  Receive(u":late!l@h JOIN #c");
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 60);
}

// The last nick has no blank after it, yet must still be recognised as listed already when the
// second line repeats it.
TEST_F(NumericTest, TheLastNickOfANamesLineIsNotListedTwice) {
  Receive(u":me!m@h JOIN #c");
  Receive(u":irc.example 353 me = #c :me");
  Receive(u":irc.example 353 me = #c :ann me");
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"ann", u"me"}));
}

// None of the four 353 lines may touch the list: another channel, a name without a channel prefix,
// no words at all, and no nicks. The 366 of another channel must leave #c pending, or its own
// names would no longer be taken.
TEST_F(NumericTest, NamesOfAnotherChannelOrWithoutAChannelOnlyShowTheLine) {
  Receive(u":me!m@h JOIN #c");
  Receive(u":irc.example 353 me = #other :ann bob");
  Receive(u":irc.example 353 me = c :ann bob");
  Receive(u":irc.example 353 me");
  Receive(u":irc.example 353 me = #c");
  EXPECT_TRUE(Nicks(u"#c").empty());
  EXPECT_EQ(StatusTexts().size(), 4u);
  Receive(u":irc.example 366 me #other :End");
  EXPECT_EQ(App().pendingChannel, u"#c");
}

TEST_F(NumericTest, NamesOfAnAmpersandChannel) {
  Receive(u":me!m@h JOIN &local");
  Receive(u":irc.example 353 me = &local :@x y");
  EXPECT_EQ(Nicks(u"&local"), (std::vector<std::u16string>{u"@x", u"y"}));
}

struct TopicCase {
  const char* name;
  std::u16string received;
  // Empty stands for the status view, where replies go when their channel has no tab.
  std::u16string tab;
  std::u16string text;
};

// With a tab the text is reworded and the channel name dropped; without one, the words after our
// nick are shown as received, channel included. A 332 that ends after the channel counts as an
// empty topic.
const TopicCase kTopics[] = {
    {"NoTopic", u":s 331 me #c :No topic is set.", u"#c", u"No topic is set."},
    {"Topic", u":s 332 me #c :all about c", u"#c", u"Topic is 'all about c'"},
    {"EmptyTopic", u":s 332 me #c :", u"#c", u"Topic is ''"},
    {"SetBy", u":s 333 me #c bob!b@h 1700000000", u"#c", u"Set by bob!b@h 1700000000"},
    {"TopicOfChannelWithoutTab", u":s 332 me #x :elsewhere", u"", u"#x :elsewhere"},
    {"SetByWithoutTab", u":s 333 me #x bob 1", u"", u"#x bob 1"},
    {"TopicWithoutSeparator", u":s 332 me #c", u"#c", u"Topic is ''"},
};

class TopicReplyTest : public NumericTest, public ::testing::WithParamInterface<TopicCase> {};

TEST_P(TopicReplyTest, GoesToTheChannelsTabInTheTopicColour) {
  Channel(u"#c", {});
  Receive(GetParam().received);
  const ViewLine line = OnlyLine(GetParam().tab);
  EXPECT_EQ(line.text, GetParam().text);
  EXPECT_EQ(line.colour, Slot(COL_TOPIC));
  // Guards against the reply being written to a second view as well.
  EXPECT_EQ(AllLines(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Topics, TopicReplyTest, ::testing::ValuesIn(kTopics),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NumericTest, AnInvitationSentIsShownWithItsSound) {
  Receive(u":s 341 me bob #c");
  const ViewLine line = OnlyLine(u"");
  EXPECT_EQ(line.text, u"bob has been invited to #c");
  EXPECT_EQ(line.colour, Slot(COL_NORMAL));
  EXPECT_EQ(NewSamples(), SamplesFor({u"invite"}));
  // Without the channel the sentence cannot be built, so the remaining word is shown alone and no
  // sound is played.
  Receive(u":s 341 me bob");
  EXPECT_EQ(StatusTexts().back(), u"bob");
  EXPECT_EQ(NewSamples(), 0u);
}

TEST_F(NumericTest, AwayRepliesNeedTheirMessage) {
  Receive(u":s 301 me bob :gone fishing");
  Receive(u":s 301 me bob");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"bob is away: gone fishing"});
}

// The flag lasts for one reply: the first 303 is swallowed, the second is shown and clears the
// flag, and the third is hidden again, leaving one line.
TEST_F(NumericTest, IsonRepliesAreShownOnlyWhenTheUserAskedForThem) {
  ManualIson() = false;
  Receive(u":s 303 me :ann bob");
  EXPECT_TRUE(StatusTexts().empty());
  ManualIson() = true;
  Receive(u":s 303 me :ann bob");
  EXPECT_FALSE(ManualIson());
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"ison: ann bob"});
  Receive(u":s 303 me :ann");
  EXPECT_EQ(StatusTexts().size(), 1u);
}

// Each line stops before words its handler would use, and the last has no server prefix either.
// The shown texts are not compared; what counts is that every line is handled without an answer to
// the server or a ban list timer request.
TEST_F(NumericTest, NumericsWithTooFewWordsShowWhatTheyHave) {
  for (const char16_t* line :
       {u":s 311", u":s 311 me", u":s 312 me", u":s 318 me", u":s 331 me", u":s 333 me", u":s 341 me",
        u":s 353 me", u":s 366 me", u":s 367 me", u":s 368 me", u":s 433", u"001"}) {
    Receive(line);
  }
  EXPECT_EQ(Sent(), "");
  EXPECT_EQ(Requests().banListTimer, 0);
}

}  // namespace
}  // namespace handlertest
