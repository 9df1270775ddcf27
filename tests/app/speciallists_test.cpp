// The ignore, highlight and notify lists: whole-entry search ignoring case,
// the check with its flag, adding and removing in the stored text.
#include "app_home_fixture.h"
#include "storage/config.h"
#include "storage/special_lists.h"

using namespace platform;

namespace {

// One search: position is the zero-based index of the entry within the list, or -1 when it is not
// there. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct SearchCase {
  const char* name;
  std::u16string entry;
  std::u16string list;
  int position;
};

// An entry counts once a blank ends it. "alice bob " holds alice at 0 and bob at 1, while "alice
// bob" holds alice alone. "a  bob " splits into "a", an empty entry and "bob", which puts bob at
// 2.
const SearchCase kSearches[] = {
    {"OtherCase", u"Bob", u"alice bob ", 1},
    {"AllCapitals", u"ALICE", u"alice bob ", 0},
    {"StartOfAnEntry", u"bo", u"alice bob ", -1},
    {"LongerThanAnEntry", u"bobby", u"alice bob ", -1},
    {"LastEntryWithoutItsBlank", u"bob", u"alice bob", -1},
    {"EmptyList", u"bob", u"", -1},
    {"AfterAnEmptyEntry", u"bob", u"a  bob ", 2},  // two blanks: an empty entry counts
    {"EmptyMatchesTheEmptyEntry", u"", u"a  bob ", 1},
    {"EmptyWithoutAnEmptyEntry", u"", u"alice bob ", -1},
    {"WholeEntryAfterALongerOne", u"b", u"bob b ", 1},
    {"CaseBeyondAscii", u"\u00c9mile", u"x \u00e9mile ", 1},
};

class SpecialListSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SpecialListSearchTest, FindsWholeEntriesIgnoringCase) {
  EXPECT_EQ(RegSpListSzukaj(GetParam().entry, GetParam().list), GetParam().position);
}

INSTANTIATE_TEST_SUITE_P(Table, SpecialListSearchTest, ::testing::ValuesIn(kSearches),
                         [](const auto& p) { return std::string(p.param.name); });

class SpecialListTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    RegTworzKlucz();  // the installation and every default: "ignore" empty and off
  }
  std::u16string Stored(const char16_t* name) {
    // Starts from a marker text, so a read that delivers nothing cannot pass for an empty list.
    std::u16string text = u"<unreadable>";
    RegCzytajMsg(name, text, 4096);
    return text;
  }
  // The stored data length of a list value in bytes.
  std::size_t StoredBytes(const char16_t* name) {
    DWORD type = 0;
    std::vector<BYTE> data;
    // A missing value and one without data both give 0.
    if (!GetValue(kSettingsKey, name, type, data)) return 0;
    return data.size();
  }
};

TEST_F(SpecialListTest, AddingToAnEmptyListStoresTheEntryAndSwitchesTheIgnoreListOn) {
  ASSERT_EQ(RegCzytajLONG(u"en_ignore"), 0u);
  EXPECT_EQ(RegSpListDodaj(u"bob", u"ignore"), 1);
  EXPECT_EQ(Stored(u"ignore"), u"bob ");
  // The value is stored at a fixed size and not at the length of its text, here four characters.
  EXPECT_EQ(StoredBytes(u"ignore"), kSpecialListBytes);
  EXPECT_EQ(RegCzytajLONG(u"en_ignore"), 1u);
}

TEST_F(SpecialListTest, AddingTwiceOrInAnotherCaseKeepsOneEntry) {
  RegSpListDodaj(u"bob", u"ignore");
  RegSpListDodaj(u"alice", u"ignore");
  // "BOB" matches the stored "bob", so nothing is appended and the first spelling stays, as does
  // the order of adding.
  RegSpListDodaj(u"BOB", u"ignore");
  RegSpListDodaj(u"alice", u"ignore");
  EXPECT_EQ(Stored(u"ignore"), u"bob alice ");
}

TEST_F(SpecialListTest, AFullListRefusesTheEntry) {
  // One entry of 995 characters and its blank take 996 places. The limit is inclusive: a new entry
  // may fill the list to exactly 1000 characters, counting its own blank.
  const std::u16string full(995, u'x');
  SetText(kSettingsKey, u"ignore", full + u" ", kSpecialListBytes);
  RegSpListDodaj(u"abcd", u"ignore");  // 996 + 4 + 1 > 1000
  EXPECT_EQ(Stored(u"ignore"), full + u" ");
  RegSpListDodaj(u"abc", u"ignore");  // 996 + 3 + 1 = 1000
  EXPECT_EQ(Stored(u"ignore"), full + u" abc ");
}

TEST_F(SpecialListTest, EntriesThatTheFormatCannotHoldAreRefused) {
  RegSpListDodaj(u"", u"ignore");
  // A blank separates entries, so this text would read back as two of them; an empty entry would
  // leave a bare blank.
  RegSpListDodaj(u"two words", u"ignore");
  EXPECT_EQ(Stored(u"ignore"), u"");
  // The list is switched on even though both entries were refused.
  EXPECT_EQ(RegCzytajLONG(u"en_ignore"), 1u);
}

TEST_F(SpecialListTest, RemovingTakesTheFirstEqualEntryWithItsBlank) {
  SetText(kSettingsKey, u"ignore", u"alice bob carol bob ");
  // The search ignores case and stops at the first match, so the second "bob" behind carol stays.
  RegSpListUsun(u"BOB", u"ignore");
  EXPECT_EQ(Stored(u"ignore"), u"alice carol bob ");
  RegSpListUsun(u"alice", u"ignore");
  RegSpListUsun(u"bob", u"ignore");
  EXPECT_EQ(Stored(u"ignore"), u"carol ");
  RegSpListUsun(u"carol", u"ignore");
  EXPECT_EQ(Stored(u"ignore"), u"");
}

TEST_F(SpecialListTest, RemovingAnAbsentEntryWritesNothing) {
  // The text's 11 characters and its terminator make 12 units of two bytes, the 24 bytes checked
  // below. Comparing this length as well reveals a rewrite that leaves the text the same but
  // changes its size.
  SetText(kSettingsKey, u"notify", u"alice bobby", 12);
  RegSpListUsun(u"bob", u"notify");
  RegSpListUsun(u"bobby", u"notify");  // no blank after it: not an entry
  EXPECT_EQ(Stored(u"notify"), u"alice bobby");
  EXPECT_EQ(StoredBytes(u"notify"), 24u);  // the hand-written length, untouched
}

TEST_F(SpecialListTest, TheCheckHonoursItsFlag) {
  SetText(kSettingsKey, u"ignore", u"spam bob ");
  struct Case {
    DWORD flag;  // kMissingNumber: the value is deleted
    const char16_t* flagName;
    int result;
  };
  // With the flag on, the result is the entry's position, 1 for bob after spam. Zero alone
  // switches the check off; a deleted flag counts as on. In the last case en_ignore is 0 too, but
  // with no flag name given it is not consulted.
  const Case cases[] = {
      {0, u"en_ignore", -1}, {1, u"en_ignore", 1}, {2, u"en_ignore", 1}, {kMissingNumber, u"en_ignore", 1},
      {0, u"", 1},  // no flag: the list alone
  };
  for (const Case& c : cases) {
    if (c.flag == kMissingNumber) {
      HKEY key = nullptr;
      ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &key), 0);
      RegDeleteValue(key, u"en_ignore");
      RegCloseKey(key);
    } else {
      SetDword(kSettingsKey, u"en_ignore", c.flag);
    }
    EXPECT_EQ(RegSpListSprawdz(u"BOB", c.flagName, u"ignore"), c.result) << c.flag;
  }
  // The last case left the flag at 0. Without this line both checks below would give -1 because of
  // the flag, whatever the list search did.
  SetDword(kSettingsKey, u"en_ignore", 1);
  EXPECT_EQ(RegSpListSprawdz(u"bo", u"en_ignore", u"ignore"), -1);
  // A list that does not exist gives the same -1 as an entry that is not found.
  EXPECT_EQ(RegSpListSprawdz(u"bob", u"en_ignore", u"no such list"), -1);
}

}  // namespace
