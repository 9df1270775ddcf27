// A NAMES line goes into the user list as one batch: the list must come out
// as adding its nicks one at a time leaves it (every nick but the last
// added as it comes, the last only when not listed yet), and as the same
// users joining one by one and given their modes leave it.
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "numerics_fixture.h"

using namespace platform;

namespace handlertest {
namespace {

struct NamesCase {
  const char* name;
  std::vector<std::u16string> before;  // joined before the reply
  std::vector<std::u16string> lines;   // the nicks of each 353 line
};

void PrintTo(const NamesCase& c, std::ostream* os) {
  *os << c.name;
}

// Nicks that share prefixes, in many cases and marks, scrambled.
std::vector<std::u16string> ScrambledLines(unsigned seed, bool distinct) {
  const std::u16string stems[] = {u"a", u"ab", u"abc", u"b", u"ba", u"B", u"Ab", u"z"};
  const std::u16string marks[] = {u"", u"", u"@", u"+"};
  std::mt19937 random(seed);
  std::vector<std::u16string> lines(4);
  for (int i = 0; i < 240; ++i) {
    const std::u16string stem = stems[random() % 8];
    // Without distinct keys few suffixes, so that equal keys are common.
    const std::u16string suffix = distinct ? u"_" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                                 std::u16string(1, static_cast<char16_t>(u'a' + i / 26))
                                           : std::u16string(random() % 2, u'x');
    std::u16string& line = lines[static_cast<std::size_t>(random() % 4)];
    if (!line.empty()) line += u' ';
    line += marks[random() % 4] + stem + suffix;
  }
  return lines;
}

const NamesCase kCases[] = {
    {"CaseVariants", {}, {u"ann ANN Ann aNN bob", u"Ann zed"}},
    {"MarksOfOneName", {}, {u"@ann +ann ann @Ann +ANN ANN"}},
    {"LastNickAlreadyListed", {u"x"}, {u"y x", u"q Q q"}},
    {"EqualKeysBesideListedOnes", {u"mid", u"zz"}, {u"MID mid @mid zz ZZ", u"+zz"}},
    {"ManyScrambled", {u"ab", u"b_zz"}, ScrambledLines(7, false)},
};

// No two nicks alike without marks and letter case: joins list each once.
const NamesCase kDistinctCases[] = {
    {"SharedPrefixes", {}, {u"ab a abc b abd aa ba bab"}},
    {"MarksOfSharedPrefixes", {}, {u"+ab @a abc +b @abd aa +ba @bab", u"@c +cc ccc"}},
    {"BlanksBetweenAndAfter", {}, {u"a  b c ", u" d", u"e"}},
    {"IntoAListAlready", {u"mid", u"Mid2", u"zz", u"aa"}, {u"@ab +mid2x mi zzz a", u"mida"}},
    {"ManyScrambledDistinct", {u"ab", u"b_zz"}, ScrambledLines(11, true)},
};

class NamesBatchTest : public PromptingTest, public ::testing::WithParamInterface<NamesCase> {
 protected:
  void SetUp() override {
    PromptingTest::SetUp();
    // The reference channel first: the NAMES reply fills the channel joined last.
    Receive(u":me!m@h JOIN #ref");
    Receive(u":me!m@h JOIN #n");
    for (const std::u16string& nick : GetParam().before) {
      Receive(u":" + nick + u"!u@h JOIN #n");
      Receive(u":" + nick + u"!u@h JOIN #ref");
    }
  }
  void ReceiveNames() {
    for (const std::u16string& nicks : GetParam().lines) Receive(u":irc.example 353 me = #n :" + nicks);
    Receive(u":irc.example 366 me #n :End of NAMES list");
  }
  // What the NAMES handler did one nick at a time.
  void AddOneByOne(std::u16string_view channel) {
    for (std::u16string_view nicks : GetParam().lines) {
      while (!nicks.empty()) {
        const std::size_t blank = nicks.find(u' ');
        const std::u16string_view nick = nicks.substr(0, blank);
        if (blank == std::u16string_view::npos) {
          DodajNowyDoListy(tab, channel, nick);
          break;
        }
        if (!nick.empty()) DodajDoListyOpt(tab, channel, nick);
        nicks.remove_prefix(blank + 1);
      }
    }
  }
  // The entries' keys and modes in item order.
  std::vector<std::pair<int, std::u16string>> Entries(std::u16string_view channel) {
    std::vector<std::pair<int, std::u16string>> out;
    HWND list = pobierz_hwndlisty(tab, channel);
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
      LVITEM item;
      item.mask = LVIF_PARAM;
      item.iItem = i;
      if (!ListView_GetItem(list, &item) || !item.lParam) {
        out.push_back({-1, u"no entry"});
        continue;
      }
      const auto* entry = reinterpret_cast<const NickEntry*>(item.lParam);
      out.push_back({entry->mode, entry->sortKey});
    }
    return out;
  }
  // Every nick found at the same place in both lists, and a change after
  // the reply handled alike (the kept order is in step with the items).
  void ExpectSameLists(std::u16string_view channel) {
    ASSERT_EQ(Nicks(u"#n"), Nicks(channel));
    EXPECT_EQ(Entries(u"#n"), Entries(channel));
    for (const std::u16string& nick : Nicks(channel))
      EXPECT_EQ(znajdz_na_liscie(tab, u"#n", nick), znajdz_na_liscie(tab, channel, nick)) << ToUtf8(nick);
    for (const char16_t* later : {u"ab", u"b", u"Mid", u"zzz", u"new"}) {
      DodajDoListyOpt(tab, u"#n", later);
      DodajDoListyOpt(tab, channel, later);
      EXPECT_EQ(usun_z_listy(tab, u"#n", u"a"), usun_z_listy(tab, channel, u"a"));
    }
    EXPECT_EQ(Nicks(u"#n"), Nicks(channel));
  }
};

class NamesJoinsTest : public NamesBatchTest {};

TEST_P(NamesBatchTest, TheListIsTheOneAddingEachNickInTurnGives) {
  ReceiveNames();
  AddOneByOne(u"#ref");
  ExpectSameLists(u"#ref");
}

TEST_P(NamesJoinsTest, TheListIsTheOneJoinsAndModesGive) {
  ReceiveNames();
  for (std::u16string_view nicks : GetParam().lines) {
    while (!nicks.empty()) {
      const std::size_t blank = nicks.find(u' ');
      const std::u16string nick(nicks.substr(0, blank));
      nicks.remove_prefix(blank == std::u16string_view::npos ? nicks.size() : blank + 1);
      if (nick.empty()) continue;
      const std::u16string bare = nick[0] == u'@' || nick[0] == u'+' ? nick.substr(1) : nick;
      Receive(u":" + bare + u"!u@h JOIN #ref");
      if (nick[0] == u'@') Receive(u":irc.example MODE #ref +o " + bare);
      if (nick[0] == u'+') Receive(u":irc.example MODE #ref +v " + bare);
    }
  }
  ExpectSameLists(u"#ref");
}

// What is shown stays put alike: the top row and the selected nick.
TEST_P(NamesBatchTest, TheTopRowAndTheSelectionFollowAsOneByOne) {
  HWND lists[] = {pobierz_hwndlisty(tab, u"#n"), pobierz_hwndlisty(tab, u"#ref")};
  for (const char16_t* channel : {u"#n", u"#ref"}) {
    for (int i = 0; i < 40; ++i)
      DodajDoListyOpt(tab, channel, u"m" + std::u16string(1, u'a' + i % 26) + u"q");
  }
  for (HWND list : lists) {
    ASSERT_TRUE(ListView_EnsureVisible(list, ListView_GetItemCount(list) - 1, FALSE));
    ListView_SetItemState(list, ListView_GetTopIndex(list) + 1, LVIS_SELECTED | LVIS_FOCUSED,
                          LVIS_SELECTED | LVIS_FOCUSED);
  }
  ASSERT_GT(ListView_GetTopIndex(lists[0]), 0);
  ReceiveNames();
  AddOneByOne(u"#ref");
  ASSERT_EQ(Nicks(u"#n"), Nicks(u"#ref"));
  EXPECT_EQ(ListView_GetTopIndex(lists[0]), ListView_GetTopIndex(lists[1]));
  EXPECT_EQ(ListView_GetNextItem(lists[0], -1, LVNI_SELECTED),
            ListView_GetNextItem(lists[1], -1, LVNI_SELECTED));
  EXPECT_EQ(ListView_GetNextItem(lists[0], -1, LVNI_FOCUSED),
            ListView_GetNextItem(lists[1], -1, LVNI_FOCUSED));
}

const auto kCaseName = [](const auto& p) { return std::string(p.param.name); };
INSTANTIATE_TEST_SUITE_P(EqualKeys, NamesBatchTest, ::testing::ValuesIn(kCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(DistinctKeys, NamesBatchTest, ::testing::ValuesIn(kDistinctCases), kCaseName);
INSTANTIATE_TEST_SUITE_P(DistinctKeys, NamesJoinsTest, ::testing::ValuesIn(kDistinctCases), kCaseName);

}  // namespace
}  // namespace handlertest
