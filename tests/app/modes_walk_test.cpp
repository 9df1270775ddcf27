// The MODE line and its walk: operator and voice changes reach the list in
// order with their sounds; other letters are skipped or eat a parameter.
#include "handlers_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

// One row of the table. The nicks are the whole list expected afterwards, in item order with their
// marks: first @, then +, then bare nicks, each group alphabetical.
struct WalkCase {
  const char* name;
  std::u16string modes;  // token 3 of ":op!o@host MODE #c <modes>"
  std::vector<std::u16string> nicks;
  // One entry for each letter that reached a listed nick, even when the mode was already set: "+o
  // op" still plays op, "+o dave" plays nothing.
  std::vector<std::u16string_view> sounds;
};

// The list before each case: @op, +bob, alice, carol.
const WalkCase kWalks[] = {
    {"OpAndDevoice", u"+o-v alice bob", {u"@alice", u"@op", u"bob", u"carol"}, {u"op", u"devoice"}},
    {"OpAndVoiceTheSameNick", u"+ov alice alice", {u"@alice", u"@op", u"+bob", u"carol"}, {u"op", u"voice"}},
    {"BanMaskSkipped",
     u"+b-o+v *!*@bad op carol",
     {u"+bob", u"+carol", u"alice", u"op"},
     {u"deop", u"voice"}},
    {"BanThenOpInTwoGroups", u"+b *!*@bad +o bob", {u"@bob", u"@op", u"alice", u"carol"}, {u"op"}},
    {"KeyAndLimitEatParameters", u"+kl secret 10 +o carol", {u"@carol", u"@op", u"+bob", u"alice"}, {u"op"}},
    {"UnsetLimitEatsOne", u"-l 10 +v alice", {u"@op", u"+alice", u"+bob", u"carol"}, {u"voice"}},
    {"NoSignFirstTakes", u"o op", {u"+bob", u"alice", u"carol", u"op"}, {u"deop"}},
    {"OtherLettersEatNothing", u"+nto carol", {u"@carol", u"@op", u"+bob", u"alice"}, {u"op"}},
    {"NoParametersChangesNothing", u"+nt", {u"@op", u"+bob", u"alice", u"carol"}, {}},
    {"NickInNoListPlaysNothing", u"+o dave", {u"@op", u"+bob", u"alice", u"carol"}, {}},
    {"SoundEvenWhenAlreadySet", u"+o op", {u"@op", u"+bob", u"alice", u"carol"}, {u"op"}},
    {"MoreLettersThanParameters", u"+ooo alice", {u"@alice", u"@op", u"+bob", u"carol"}, {u"op"}},
    {"OnlyLettersAndABlank", u"+ov ", {u"@op", u"+bob", u"alice", u"carol"}, {}},
    {"CaseIgnored", u"+v CAROL", {u"@op", u"+bob", u"+carol", u"alice"}, {u"voice"}},
    {"TwoBlanksGiveAnEmptyParameter", u"+vv  alice", {u"@op", u"+alice", u"+bob", u"carol"}, {u"voice"}},
    // Some servers send the last parameter in the trailing form.
    {"TrailingLastNick", u"-o :op", {u"+bob", u"alice", u"carol", u"op"}, {u"deop"}},
    {"TrailingAfterOthers", u"+ov alice :carol", {u"@alice", u"@op", u"+bob", u"+carol"}, {u"op", u"voice"}},
    {"TrailingBanMaskSkipped", u"+vb carol :*!*@bad", {u"@op", u"+bob", u"+carol", u"alice"}, {u"voice"}},
};

class ModeWalkTest : public HandlerTest, public ::testing::WithParamInterface<WalkCase> {
 protected:
  // gtest calls only the most derived SetUp, so the base one has to be called here, before the
  // channel is made.
  void SetUp() override {
    HandlerTest::SetUp();
    Channel(u"#c", {u"@op", u"+bob", u"alice", u"carol"});
  }
};

TEST_P(ModeWalkTest, ChangesTheListAndPlaysPerChangedNick) {
  const WalkCase& c = GetParam();
  // In "+b-o+v *!*@bad op carol" the b eats the mask, so o takes op and v takes carol. Were the
  // mask not eaten, every later letter would get the wrong nick.
  Receive(u":op!o@host MODE #c " + c.modes);
  EXPECT_EQ(Nicks(u"#c"), c.nicks);
  std::size_t samples = 0;
  // Sounds are compared by their summed length: a missing or extra one changes the total, their
  // order does not.
  for (auto s : c.sounds) samples += SamplesOf(s);
  EXPECT_EQ(NewSamples(), samples);
  const ViewLine line = OnlyLine(u"#c");
  // Only blanks at the end are cut: "+ov " is shown as "+ov", while the two blanks in "+vv  alice"
  // and the colon in "-o :op" stay.
  EXPECT_EQ(line.text, u"*** op sets mode: " + c.modes.substr(0, c.modes.find_last_not_of(u' ') + 1));
  EXPECT_EQ(line.colour, Slot(COL_MODE));
  EXPECT_EQ(Sent(20), "");
}

// gtest takes the row's name as part of the test name, so names must be unique and free of blanks
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Walks, ModeWalkTest, ::testing::ValuesIn(kWalks),
                         [](const auto& p) { return std::string(p.param.name); });

class ModeBitsTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    Channel(u"#c", {u"alice", u"zed"});
  }
};

// Voice is bit 1 and operator bit 2; a negative change clears its bit. Each step starts from the
// mode the one before left: 0, 1, 3, 1, 3, 2, 0. With both bits set the operator mark and key win,
// and the key's leading 0 or 1 sorts marked nicks before bare ones.
TEST_F(ModeBitsTest, BitsKeysAndTextsAgree) {
  struct Step {
    int change;
    int mode;
    std::u16string text;
    std::u16string key;
  };
  const Step steps[] = {
      {+1, 1, u"+alice", u"1alice"}, {+2, 3, u"@alice", u"0alice"}, {-2, 1, u"+alice", u"1alice"},
      {+2, 3, u"@alice", u"0alice"}, {-1, 2, u"@alice", u"0alice"}, {-2, 0, u"alice", u"alice"},
  };
  for (const Step& s : steps) {
    ZmienMod(tab, u"#c", u"alice", s.change);
    const NickEntry* entry = EntryOf(u"#c", u"alice");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->mode, s.mode) << s.change;
    EXPECT_EQ(entry->sortKey, s.key) << s.change;
    EXPECT_EQ(Nicks(u"#c")[static_cast<std::size_t>(znajdz_na_liscie(tab, u"#c", u"alice"))], s.text);
  }
}

// Both bits give mode 3; taking 2 away leaves 1, so zed stays above alice by its key "1zed".
TEST_F(ModeBitsTest, DeopOfAVoicedOperatorLeavesTheVoice) {
  Receive(u":srv MODE #c +ov zed zed");
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"@zed", u"alice"}));
  Receive(u":srv MODE #c -o zed");
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"+zed", u"alice"}));
  EXPECT_EQ(EntryOf(u"#c", u"zed")->mode, 1);
}

// Lookups go by the bare nick although the row shows "@zed", and the rename keeps the operator
// bit. Without it, yan would already stand below alice before the -o.
TEST_F(ModeBitsTest, AChangedNickIsStillFoundAndRenamed) {
  Receive(u":srv MODE #c +o zed");
  Receive(u":zed!z@host NICK yan");
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"@yan", u"alice"}));
  Receive(u":srv MODE #c -o yan");
  EXPECT_EQ(Nicks(u"#c"), (std::vector<std::u16string>{u"alice", u"yan"}));
}

TEST_F(ModeBitsTest, NextParameterStopsAtABlankOrTheEnd) {
  std::u16string out;
  // The rest comes back with its leading blank still on it.
  EXPECT_EQ(nastepny_parametr(out, u"alice bob"), u" bob");
  EXPECT_EQ(out, u"alice");
  EXPECT_EQ(nastepny_parametr(out, u"bob"), u"");
  EXPECT_EQ(out, u"bob");
  EXPECT_EQ(nastepny_parametr(out, u""), u"");
  EXPECT_EQ(out, u"");
  // An overlong parameter is cut to the limit but consumed whole, so its tail cannot pass for the
  // next parameter.
  EXPECT_EQ(nastepny_parametr(out, std::u16string(400, u'x')), u"");
  EXPECT_EQ(out.size(), kModeParamMax);
}

using ModeLineTest = HandlerTest;

TEST_F(ModeLineTest, OwnUserModeGoesToTheStatusTab) {
  Receive(u":me!m@host MODE me :+i");
  // The own nick matches in any letter case, and the line keeps the sender's spelling.
  Receive(u":Me MODE ME +w");
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"*** me sets mode: +i", u"*** Me sets mode: +w"}));
}

// The target decides where the line goes, not the sender.
TEST_F(ModeLineTest, AServerSettingTheClientsUserModeEndsInTheStatusTab) {
  Receive(u":irc.example.net MODE me +x");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"*** irc.example.net sets mode: +x"});
}

TEST_F(ModeLineTest, AChannelWithoutATabEndsInTheStatusTab) {
  Receive(u":op!o@host MODE #gone +o me");
  EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{u"*** op sets mode: +o me"});
  // With no user list to change, the +o plays no sound either.
  EXPECT_EQ(NewSamples(), 0u);
}

}  // namespace
}  // namespace handlertest
