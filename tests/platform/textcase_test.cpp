/*
 * Checks case conversion and case-blind comparison of UTF-16 text, mostly through tables of values
 * fed to parameterized tests. One table holds capital and small pairs that must convert in both
 * directions, the other holds string pairs with the exact result expected. Plain tests add what
 * the tables do not express: characters that must stay unchanged, variant letters that compare
 * equal without being a simple pair, counted comparison and null arguments. The tests share no
 * state, so their order does not matter.
 */
#include "platform/textcase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace platform;

namespace {

struct CasePair {
  char16_t capital;
  char16_t small;
};

// "U00C9" for U+00C9.
std::string CodePointName(char16_t c) {
  // A char16_t needs at most four hex digits, so the text takes six bytes with the U and the
  // terminator.
  char text[8];
  std::snprintf(text, sizeof text, "U%04X", static_cast<unsigned>(c));
  return text;
}

class CaseMapping : public ::testing::TestWithParam<CasePair> {};

TEST_P(CaseMapping, MapsBothWaysAndComparesEqual) {
  const auto [capital, small] = GetParam();
  EXPECT_EQ(ToLower16(capital), small);
  EXPECT_EQ(ToUpper16(small), capital);
  EXPECT_EQ(CompareNoCase(std::u16string(1, capital), std::u16string(1, small)), 0);
}

// Add only pairs that convert exactly both ways. A variant such as final sigma would fail here,
// because its capital converts back to the ordinary small sigma.
INSTANTIATE_TEST_SUITE_P(Scripts, CaseMapping,
                         ::testing::Values(CasePair{u'A', u'a'}, CasePair{u'Z', u'z'},
                                           CasePair{u'\u00C9', u'\u00E9'}, CasePair{u'\u00DE', u'\u00FE'},
                                           CasePair{u'\u0178', u'\u00FF'}, CasePair{u'\u0141', u'\u0142'},
                                           CasePair{u'\u017B', u'\u017C'}, CasePair{u'\u0106', u'\u0107'},
                                           CasePair{u'\u01C4', u'\u01C6'}, CasePair{u'\u0391', u'\u03B1'},
                                           CasePair{u'\u03A3', u'\u03C3'}, CasePair{u'\u038F', u'\u03CE'},
                                           CasePair{u'\u0401', u'\u0451'}, CasePair{u'\u042F', u'\u044F'},
                                           CasePair{u'\u0490', u'\u0491'}, CasePair{u'\u0531', u'\u0561'},
                                           CasePair{u'\uFF21', u'\uFF41'}),
                         [](const ::testing::TestParamInfo<CasePair>& p) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores, so the code points are spelled out: the second pair's
                           // name is U005A_U007A.
                           return CodePointName(p.param.capital) + "_" + CodePointName(p.param.small);
                         });

TEST(CaseMapping, LeavesCharactersWithoutCaseAlone) {
  for (char16_t c : {u'0', u'[', u'{', u'_', u'|', u'^', u'\u00DF', u'\u00D7', u'\u4E2D'}) {
    EXPECT_EQ(ToLower16(c), c);
  }
  // Conversion works unit by unit and keeps the length, so sharp s stays as it is and does not
  // become SS, also inside the word below.
  EXPECT_EQ(ToUpper16(u'\u00DF'), u'\u00DF');
  EXPECT_EQ(ToLower16(u"Zażółć GĘŚLĄ Jaźń"), u"zażółć gęślą jaźń");
  EXPECT_EQ(ToUpper16(u"straße ΣΊΣΥΦΟΣ"), u"STRAßE ΣΊΣΥΦΟΣ");
}

TEST(CompareNoCase, VariantFormsOfOneLetterCompareEqual) {
  EXPECT_EQ(CompareNoCase(u"\u03C2", u"\u03A3"), 0);  // final sigma
  EXPECT_EQ(CompareNoCase(u"\u017F", u"S"), 0);       // long s
  EXPECT_EQ(CompareNoCase(u"\u212A", u"k"), 0);       // Kelvin sign
  EXPECT_EQ(CompareNoCase(u"\u00B5", u"\u039C"), 0);  // micro sign
  // Equal here even though ToUpper16 leaves U+00DF alone, so comparing the ToUpper16 results would
  // not be enough.
  EXPECT_EQ(CompareNoCase(u"\u1E9E", u"\u00DF"), 0);  // capital sharp s
}

struct Ordering {
  const char* name;
  const char16_t* a;
  const char16_t* b;
  // The exact return value, -1, 0 or 1, and not just its sign, because the test compares with
  // EXPECT_EQ. Swapping the arguments must negate it.
  int sign;
};

class CompareNoCaseOrder : public ::testing::TestWithParam<Ordering> {};

TEST_P(CompareNoCaseOrder, GivesTheExpectedSignBothWays) {
  const auto& p = GetParam();
  EXPECT_EQ(CompareNoCase(p.a, p.b), p.sign);
  EXPECT_EQ(CompareNoCase(p.b, p.a), -p.sign);
  EXPECT_EQ(wcsicmp16(p.a, p.b), p.sign);
}

// Several rows would fail under a plain code unit comparison: B (0x42) comes before a (0x61), yet
// alice must sort before Bob.
INSTANTIATE_TEST_SUITE_P(Table, CompareNoCaseOrder,
                         ::testing::Values(Ordering{"SameLettersOtherCase", u"Bob", u"bOB", 0},
                                           Ordering{"AlphabeticalWhateverTheCase", u"alice", u"Bob", -1},
                                           Ordering{"StartBeforeTheWhole", u"bo", u"Bob", -1},
                                           Ordering{"EmptyFirst", u"", u"a", -1},
                                           // Status marks sort before every character that starts a nick.
                                           Ordering{"StatusMarksInOrder", u"0zed", u"1abe", -1},
                                           Ordering{"StatusMarkBeforeBracket", u"1zed", u"[away]", -1},
                                           Ordering{"StatusMarkBeforeUnderscore", u"1zed", u"_under", -1},
                                           Ordering{"StatusMarkBeforeLetter", u"1zed", u"Abe", -1},
                                           // No IRC case mapping: [ and { differ.
                                           Ordering{"BracketBeforeBrace", u"[a]", u"{a}", -1},
                                           Ordering{"CyrillicOtherCase", u"\u0416\u0443\u043A",
                                                    u"\u0436\u0423\u041A", 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Wcsnicmp16, StopsAfterTheGivenCountAndAtTheTerminator) {
  // The first seven units are the command word, which differs only in case. The strings part at
  // the tenth unit, a against b, so a count of 10 gives -1.
  EXPECT_EQ(wcsnicmp16(u"PRIVMSG #a", u"privmsg #b", 7), 0);
  EXPECT_EQ(wcsnicmp16(u"PRIVMSG #a", u"privmsg #b", 10), -1);
  // A count beyond both strings is allowed, since the comparison ends at the terminator. If only
  // one string has ended, the shorter sorts first.
  EXPECT_EQ(wcsnicmp16(u"ab", u"AB", 50), 0);
  EXPECT_EQ(wcsnicmp16(u"ab", u"ABC", 50), -1);
  // A null pointer compares as an empty string, so it equals one and sorts before anything longer.
  EXPECT_EQ(wcsicmp16(nullptr, u""), 0);
  EXPECT_EQ(wcsicmp16(nullptr, u"a"), -1);
}

}  // namespace
