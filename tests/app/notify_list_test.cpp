// The notify list: ISON replies against the listed nicks (arrivals,
// departures, letter case, strangers, empty and long replies), the WHOIS on
// arrival, and the list's split into lines a server takes.
#include "commands/notify_list.h"

#include <string>
#include <vector>

#include "commands/commands.h"
#include "handlers_fixture.h"
#include "platform/textconv.h"

using namespace platform;

namespace handlertest {
namespace {

const std::u16string kLong63(63, u'n');

class NotifyReplyTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    SetSetting(u"not_whois", 0);
  }
  void Listed(const std::u16string& stored) {
    SetText(kSettingsKey, u"notify", stored);
    NotifyList_Load();
  }
  void Ison(const std::u16string& nicks) { Receive(u":irc.example 303 me :" + nicks); }
  // The status lines, each in the notify colour or marked otherwise.
  std::vector<std::u16string> NotifyLines() {
    std::vector<std::u16string> out;
    for (const ViewLine& l : LinesOf(Index(u"")))
      out.push_back(l.colour == Slot(COL_NOTIFY) ? l.text : u"(not the notify colour) " + l.text);
    return out;
  }
};

struct ReplyCase {
  const char* name;
  std::u16string stored;
  std::vector<std::u16string> replies;
  std::vector<std::u16string> shown;
};

const std::vector<ReplyCase> kReplies = {
    {"ArrivalInTheServersSpelling", u"alice bob ", {u"Alice"}, {u"*** Alice is on IRC"}},
    {"AnArrivalIsShownOnce",
     u"alice bob ",
     {u"Alice", u"Alice", u"ALICE bob"},
     {u"*** Alice is on IRC", u"*** bob is on IRC"}},
    {"DepartureWhenAReplyOmitsTheNick",
     u"alice bob ",
     {u"Alice", u"bob"},
     {u"*** Alice is on IRC", u"*** Alice has left IRC", u"*** bob is on IRC"}},
    {"AnEmptyReplyIsEveryoneGone",
     u"alice bob ",
     {u"alice bob", u"", u""},
     {u"*** alice is on IRC", u"*** bob is on IRC", u"*** alice has left IRC", u"*** bob has left IRC"}},
    {"NicksNotListedAreIgnored", u"alice ", {u"carol dave", u"alicex xalice"}, {}},
    {"ListedInCapitalsMatchesAnyCase", u"ALICE ", {u"alice", u"Alice"}, {u"*** alice is on IRC"}},
    {"AReplyLongerThanTheList",
     u"bob ",
     {u"a b c d e f g h i j k l m n o p q r s t u v w x y z bob bob BOB " + std::u16string(400, u'x')},
     {u"*** bob is on IRC"}},
    {"BlanksInARowAreNoNick",
     u"alice  bob ",
     {u"  alice   ", u" "},
     {u"*** alice is on IRC", u"*** alice has left IRC"}},
    {"TheLastStoredEntryCountsWithoutItsBlank", u"alice bob", {u"bob"}, {u"*** bob is on IRC"}},
    {"AnEmptyListShowsNothing", u"", {u"alice", u""}, {}},
    {"LongNicksCompareByTheirFirst63",
     kLong63 + u"tail ",
     {kLong63 + u"other"},
     {u"*** " + kLong63 + u" is on IRC"}},
};

class NotifyReplyTableTest : public NotifyReplyTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(NotifyReplyTableTest, EachChangeIsShownOnceInTheNotifyColour) {
  Listed(GetParam().stored);
  for (const auto& reply : GetParam().replies) Ison(reply);
  EXPECT_EQ(NotifyLines(), GetParam().shown);
  EXPECT_EQ(Sent(50), "");  // an answer to the poll is never answered
}

INSTANTIATE_TEST_SUITE_P(Replies, NotifyReplyTableTest, ::testing::ValuesIn(kReplies),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NotifyReplyTest, ATypedIsonIsShownAndLeavesTheListAlone) {
  Listed(u"alice ");
  ManualIson() = true;
  Ison(u"alice");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"ison: alice"});
  Ison(u"alice");  // the flag is spent: this one is the poll's
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"ison: alice", u"*** alice is on IRC"}));
}

TEST_F(NotifyReplyTest, AResetAnnouncesTheNicksStillOnlineAgain) {
  Listed(u"alice bob ");
  Ison(u"alice bob");
  NotifyList_Reset();
  EXPECT_EQ(NotifyLines().size(), 2u);  // going offline by a reset says nothing
  Ison(u"alice");
  EXPECT_EQ(NotifyLines(), (std::vector<std::u16string>{u"*** alice is on IRC", u"*** bob is on IRC",
                                                        u"*** alice is on IRC"}));
}

TEST_F(NotifyReplyTest, LoadingAgainStartsEveryNickOffline) {
  Listed(u"alice ");
  Ison(u"alice");
  Listed(u"alice bob ");
  ASSERT_EQ(NotifyState().size(), 2u);
  EXPECT_FALSE(NotifyState()[0].online);
  Ison(u"alice");
  EXPECT_EQ(NotifyLines(), (std::vector<std::u16string>{u"*** alice is on IRC", u"*** alice is on IRC"}));
}

struct WhoisCase {
  const char* name;
  DWORD notWhois;  // kMissingNumber: deleted
  bool sent;
};

const WhoisCase kWhois[] = {
    {"On", 1, true}, {"Off", 0, false}, {"AnyNonZero", 7, true}, {"Missing", kMissingNumber, true}};

class NotifyWhoisTest : public NotifyReplyTest, public ::testing::WithParamInterface<WhoisCase> {};

TEST_P(NotifyWhoisTest, EachArrivalIsFollowedByOneWhoisWhenAsked) {
  if (GetParam().notWhois == kMissingNumber)
    DeleteSetting(u"not_whois");
  else
    SetSetting(u"not_whois", GetParam().notWhois);
  Listed(u"alice bob carol ");
  Ison(u"ALICE bob");
  Ison(u"alice bob");  // nobody new
  Ison(u"");
  Ison(u"bob");
  const std::string expected = GetParam().sent ? "whois ALICE\nwhois bob\nwhois bob\n" : "";
  EXPECT_EQ(Sent(GetParam().sent ? 300 : 50), expected);
  // The WHOIS goes out as a command line of the status tab: no echo anywhere.
  EXPECT_EQ(NotifyLines().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Whois, NotifyWhoisTest, ::testing::ValuesIn(kWhois),
                         [](const auto& p) { return std::string(p.param.name); });

// --- The poll's lines ---

// Nicks of nine characters: nick000 ... as many as asked, each with its blank.
std::u16string ManyNicks(int count) {
  std::u16string out;
  for (int i = 0; i < count; ++i) {
    std::string n = std::to_string(i);
    out += u"nick_" + FromUtf8(std::string(4 - n.size(), '0') + n) + u" ";
  }
  return out;
}

std::vector<std::string> LinesOfText(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    out.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
  return out;
}

TEST_F(NotifyReplyTest, TheStoredListGoesOutAsStored) {
  for (const std::u16string stored : {u"alice bob ", u"", u"alice  bob", u"Zo\u00EB "}) {
    SetText(kSettingsKey, u"notify", stored);
    NotifyList_SendIson(App().socket);
    EXPECT_EQ(SentLines(1), "ISON " + ToUtf8(stored) + "\n");
  }
}

TEST_F(NotifyReplyTest, AListTooLongForOneLineIsPolledInSeveralAndComparedWhole) {
  Listed(ManyNicks(100));  // 1000 characters
  NotifyList_SendIson(App().socket);
  const std::vector<std::string> lines = LinesOfText(SentLines(2));
  ASSERT_EQ(lines.size(), 2u);
  std::string nicks;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kIsonLineBytes);
    ASSERT_EQ(line.rfind("ISON ", 0), 0u) << line;
    nicks += line.substr(5) + " ";
  }
  EXPECT_EQ(FromUtf8(nicks), ManyNicks(100));  // every nick once, in order
  EXPECT_EQ(Sent(50), "");

  // The first reply is kept until the second is in; neither is a departure of the other's nicks.
  Ison(u"nick_0001");
  EXPECT_TRUE(NotifyLines().empty());
  Ison(u"nick_0099");
  EXPECT_EQ(NotifyLines(),
            (std::vector<std::u16string>{u"*** nick_0001 is on IRC", u"*** nick_0099 is on IRC"}));
  // A list of one line again: each reply is compared at once.
  Listed(u"nick_0001 ");
  NotifyList_SendIson(App().socket);
  EXPECT_EQ(SentLines(1), "ISON nick_0001 \n");
  Ison(u"nick_0001");
  EXPECT_EQ(NotifyLines().size(), 3u);
}

TEST_F(NotifyReplyTest, ABlankOnlyListTooLongForOneLineStillPolls) {
  SetText(kSettingsKey, u"notify", std::u16string(600, u' '));
  NotifyList_SendIson(App().socket);
  EXPECT_EQ(SentLines(1), "ISON \n");
}

TEST_F(NotifyReplyTest, ADroppedConnectionForgetsTheRepliesStillAwaited) {
  Listed(ManyNicks(100));
  NotifyList_SendIson(App().socket);
  SentLines(2);
  ManualIson() = true;
  NotifyList_ConnectionDropped();
  EXPECT_FALSE(ManualIson());
  Ison(u"nick_0005");  // the first reply on the new connection is compared at once
  EXPECT_EQ(NotifyLines(), std::vector<std::u16string>{u"*** nick_0005 is on IRC"});
}

}  // namespace
}  // namespace handlertest
