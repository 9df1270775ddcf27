// NICK and QUIT: every channel that lists the nick is told and updated;
// query tabs, the status tab and channels without the nick are not.
#include "handlers_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

class NickQuitTest : public HandlerTest {
 protected:
  // The lists are built to overlap: me and bob share #a and #b, carol is in #a and #c, and #c has
  // neither me nor bob. The query bears bob's name, which shows whether a tab is mistaken for a
  // list entry.
  void SetUp() override {
    HandlerTest::SetUp();
    Channel(u"#a", {u"@me", u"+bob", u"carol"});
    Channel(u"#b", {u"bob", u"me"});
    Channel(u"#c", {u"carol"});
    ASSERT_GE(dodaj_zakladke(tab, u"bob"), 1);  // a query with bob
    // Taking the count here means that the later checks see only sounds from the line under test.
    NewSamples();                               // the query tab's sound
  }
};

// The prefix says Me and the user is me, so case doesn't matter. Status is told once for the
// user's own change, and the op mark survives the rename: @me becomes @newme.
TEST_F(NickQuitTest, OwnNickChangeIsToldInStatusAndEverySharedChannel) {
  Receive(u":Me!m@host NICK :newme");
  EXPECT_EQ(App().registeredNick, u"newme");
  const std::u16string told = u"Your nick is now newme";
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{told});
  EXPECT_EQ(TextsOf(u"#a"), std::vector<std::u16string>{told});
  EXPECT_EQ(TextsOf(u"#b"), std::vector<std::u16string>{told});
  EXPECT_TRUE(TextsOf(u"#c").empty());
  EXPECT_TRUE(TextsOf(u"bob").empty());
  EXPECT_EQ(OnlyLine(u"#a").colour, Slot(COL_NICK));
  EXPECT_EQ(LinesOf(0)[0].colour, Slot(COL_NICK));
  EXPECT_EQ(Nicks(u"#a"), (std::vector<std::u16string>{u"@newme", u"+bob", u"carol"}));
  EXPECT_EQ(Nicks(u"#b"), (std::vector<std::u16string>{u"bob", u"newme"}));
  EXPECT_EQ(NewSamples(), 0u);
}

TEST_F(NickQuitTest, AnotherNickChangeIsToldOnlyWhereTheNickWasListed) {
  Receive(u":bob!b@host NICK robert");
  const std::u16string told = u"bob is now known as robert";
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_EQ(TextsOf(u"#a"), std::vector<std::u16string>{told});
  EXPECT_EQ(TextsOf(u"#b"), std::vector<std::u16string>{told});
  EXPECT_TRUE(TextsOf(u"#c").empty());
  EXPECT_TRUE(TextsOf(u"bob").empty());  // the query keeps its name
  EXPECT_EQ(Captions(), (std::vector<std::u16string>{u"Status", u"#a", u"#b", u"#c", u"bob"}));
  EXPECT_EQ(Nicks(u"#a"), (std::vector<std::u16string>{u"@me", u"+robert", u"carol"}));
  // Before the change the order was bob, me; robert sorts after me, so the entry moves.
  EXPECT_EQ(Nicks(u"#b"), (std::vector<std::u16string>{u"me", u"robert"}));
  EXPECT_EQ(App().registeredNick, u"me");
}

// Each step builds on the one before. carol becomes aaron in #a and #c and still stands below the
// marked entries; then aaron becomes Zz, which #c shows as its one entry. In #b the renamed zed
// stays after bob.
TEST_F(NickQuitTest, ARenameMovesTheNickToItsSortedPlace) {
  Receive(u":carol!c@host NICK aaron");
  EXPECT_EQ(Nicks(u"#a"), (std::vector<std::u16string>{u"@me", u"+bob", u"aaron"}));
  Receive(u":me!m@host NICK zed");
  Receive(u":aaron!c@host NICK Zz");
  EXPECT_EQ(Nicks(u"#c"), std::vector<std::u16string>{u"Zz"});
  EXPECT_EQ(Nicks(u"#b"), (std::vector<std::u16string>{u"bob", u"zed"}));
}

TEST_F(NickQuitTest, ANickChangeOfAStrangerWritesNothing) {
  Receive(u":dave!d@host NICK david");
  EXPECT_EQ(AllLines(), 0u);
}

// A missing new nick and one that is empty after the colon are both ignored, even for the user's
// own nick.
TEST_F(NickQuitTest, ANickWithoutANewNickChangesNothing) {
  Receive(u":me!m@host NICK");
  Receive(u":bob!b@host NICK :");
  EXPECT_EQ(App().registeredNick, u"me");
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_EQ(Nicks(u"#b"), (std::vector<std::u16string>{u"bob", u"me"}));
}

struct QuitCase {
  const char* name;
  DWORD showAdr;
  std::u16string line;
  std::u16string shown;
};

// Only the colon in front of the reason is removed, so "Quit: gone home" keeps its own. Without a
// reason the brackets stay, empty, and a show_adr of 3 counts as off.
const QuitCase kQuits[] = {
    {"SeveralWords", 0, u":bob!b@host QUIT :Quit: gone home", u"*** bob Quit (Quit: gone home)"},
    {"OneWord", 0, u":bob!b@host QUIT :bye", u"*** bob Quit (bye)"},
    {"NoReason", 0, u":bob!b@host QUIT", u"*** bob Quit ()"},
    {"WithAddress", 1, u":bob!b@host QUIT :Ping timeout: 240 seconds",
     u"*** bob (b@host) Quit (Ping timeout: 240 seconds)"},
    {"AddressOnlyForExactlyOne", 3, u":bob!b@host QUIT :bye", u"*** bob Quit (bye)"},
};

class QuitLineTest : public NickQuitTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitLineTest, EverySharedChannelIsToldAndLosesTheNick) {
  SetSetting(u"show_adr", GetParam().showAdr);
  Receive(GetParam().line);
  EXPECT_EQ(TextsOf(u"#a"), std::vector<std::u16string>{GetParam().shown});
  EXPECT_EQ(TextsOf(u"#b"), std::vector<std::u16string>{GetParam().shown});
  EXPECT_EQ(OnlyLine(u"#b").colour, Slot(COL_QUIT));
  EXPECT_TRUE(TextsOf(u"#c").empty());
  EXPECT_TRUE(TextsOf(u"bob").empty());
  EXPECT_TRUE(StatusTexts().empty());
  EXPECT_EQ(Nicks(u"#a"), (std::vector<std::u16string>{u"@me", u"carol"}));
  EXPECT_EQ(Nicks(u"#b"), std::vector<std::u16string>{u"me"});
  // Two channels are told, but the sound is played once.
  EXPECT_EQ(NewSamples(), SamplesFor({u"quit"}));
}

INSTANTIATE_TEST_SUITE_P(Lines, QuitLineTest, ::testing::ValuesIn(kQuits),
                         [](const auto& p) { return std::string(p.param.name); });

// The sound doesn't depend on a channel being told: dave is in no list, no line is written, and
// quit is still played.
TEST_F(NickQuitTest, AQuitOfANickInNoListWritesNothing) {
  Receive(u":dave!d@host QUIT :bye");
  EXPECT_EQ(AllLines(), 0u);
  EXPECT_EQ(NewSamples(), SamplesFor({u"quit"}));
}

}  // namespace
}  // namespace handlertest
