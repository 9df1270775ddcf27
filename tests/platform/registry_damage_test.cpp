/*
 * Loads damaged, random and hand-edited store files and checks that good lines survive, bad ones
 * are reported and damaged text is kept. WriteStore puts the text in place, and the next use of a
 * key triggers the load. Messages go to the diagnostic sink, which fills reports unless a test
 * installs its own.
 */
#include <filesystem>
#include <random>

#include "platform/textconv.h"
#include "registry_fixture.h"

using namespace platform;

namespace {

const std::string kGoodStart =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Larkspire\\Zorby]\n"
    "\"server\"=dword:00000001\n";
const std::string kGoodEnd = "\"nick\"=sz:\"zorby9\"\n";

// name becomes part of the generated test name, so it must be unique and made of letters, digits
// or underscores.
struct DamageCase {
  const char* name;
  std::string badLine;
};

class DamagedStore : public RegistryTest, public ::testing::WithParamInterface<DamageCase> {};

// The bad line sits on line 3 between two good values of the same key.
TEST_P(DamagedStore, LoadsTheGoodLinesAndReportsTheBadOne) {
  WriteStore(kGoodStart + GetParam().badLine + "\n" + kGoodEnd);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", 0, 0, &key), 0);
  EXPECT_EQ(GetDword(key, u"server"), 1u);
  auto nick = Get(key, u"nick");
  // Six letters and a terminator make 7 * 2 = 14 bytes, which proves that loading went on after
  // the bad line.
  EXPECT_EQ(nick.size(), 14u);
  RegCloseKey(key);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(ToUtf8(reports[0]).find("line 3:"), std::string::npos) << ToUtf8(reports[0]);
}

// DwordTooLong has nine hex digits where a DWORD holds eight, and BadTextSize claims 3 bytes for a
// text of 6. BinaryBytes states its length of 13, because the embedded zero would otherwise end
// the string early.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedStore,
    ::testing::Values(
        DamageCase{"Garbage", "this is not a setting"},
        DamageCase{"TruncatedText", "\"partmsg\"=sz:\"Larkspire Zor"}, DamageCase{"TruncatedName", "\"partm"},
        DamageCase{"BadEscape", "\"partmsg\"=sz:\"a\\qb\""},
        DamageCase{"ShortUnicodeEscape", "\"partmsg\"=sz:\"a\\u12\""},
        DamageCase{"HugeLine", "\"big\"=sz:\"" + std::string(2 * 1024 * 1024, 'x') + "\""},
        DamageCase{"BinaryBytes", std::string("\"x\"=sz:\"\x00\xff\xfe\x01\"", 13)},
        DamageCase{"BadDword", "\"x\"=dword:zz"}, DamageCase{"DwordTooLong", "\"x\"=dword:123456789"},
        DamageCase{"BadHexByte", "\"x\"=hex:01,0g"}, DamageCase{"BadTextSize", "\"x\"=sz(3):\"abc\""},
        DamageCase{"UnknownType", "\"x\"=float:1.5"}, DamageCase{"NoEquals", "\"x\" dword:00000001"},
        DamageCase{"TextAfterQuote", "\"x\"=sz:\"a\" junk"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RegistryTest, ValuesUnderAnUnreadableKeyLineAreSkipped) {
  WriteStore(
      "\"early\"=dword:00000001\n"
      "[HKEY_NOWHERE\\x]\n"
      "\"lost\"=dword:00000002\n"
      "[HKEY_LOCAL_MACHINE\\Unclosed\n"
      "\"lost2\"=dword:00000002\n" +
      kGoodStart);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", 0, 0, &key), 0);
  EXPECT_EQ(GetDword(key, u"server"), 1u);
  RegCloseKey(key);
  // Five lines are refused: "early" has no key above it, two key lines are unreadable, and "lost"
  // and "lost2" stand below those. Accepting these values would put them under a wrong key.
  EXPECT_EQ(reports.size(), 5u);
}

TEST_F(RegistryTest, RandomBytesNeverCrashAndReportsStayBounded) {
  // The fixed seed repeats the same junk in each run, so a failure can be reproduced.
  std::mt19937 rng(11);
  for (int round = 0; round < 20; ++round) {
    std::string junk(4096, '\0');
    for (char& c : junk) c = static_cast<char>(rng() % 7 == 0 ? '\n' : rng() % 256);
    if (round % 2) junk = kGoodStart + junk;  // some with a real key first
    reports.clear();
    WriteStore(junk);
    HKEY key = nullptr;
    const LONG code = RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", 0, 0, &key);
    // Pure junk promises nothing about the key, so the result is checked just in the odd rounds,
    // which begin with good lines.
    if (round % 2) {
      ASSERT_EQ(code, 0);
      EXPECT_EQ(GetDword(key, u"server"), 1u);
      RegCloseKey(key);
    }
    // About one byte in seven is a newline, some 585 per round, so without a cap the reports could
    // run into the hundreds.
    EXPECT_LE(reports.size(), 21u);
  }
}

TEST_F(RegistryTest, HandEditedFileWithCrLfCommentsAndBlanksLoadsClean) {
  // The lower-case short form hklm names the same root as HKEY_LOCAL_MACHINE, so both sections
  // feed one key. Comments, blank lines, stray spaces and CRLF endings are all accepted without a
  // report.
  WriteStore(
      "; my settings\r\n\r\n# another comment\r\n"
      "  [hklm\\SOFTWARE\\Larkspire\\Zorby]  \r\n"
      "\"server\" = dword:2\r\n"
      "\"quitmsg\"=sz:\"bye\"   \r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Larkspire\\Zorby]\r\n"
      "\"server\"=dword:3\r\n");
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", 0, 0, &key), 0);
  EXPECT_EQ(GetDword(key, u"server"), 3u);  // the later line wins
  // Three letters and a terminator make 8 bytes; the spaces and carriage return after the closing
  // quote are not counted.
  EXPECT_EQ(Get(key, u"quitmsg").size(), 8u);
  RegCloseKey(key);
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistryTest, TheDamagedFileIsKeptBeforeTheFirstSave) {
  const std::string damaged = kGoodStart + "garbage line\n";
  WriteStore(damaged);
  HKEY key = Key(u"SOFTWARE\\Larkspire\\Zorby");
  ASSERT_EQ(SetDword(key, u"server", 5), 0);
  RegCloseKey(key);
  // Saving rewrites the file from memory, where the garbage line does not exist. Unless the old
  // text is set aside first, whatever the user had on that line is gone.
  EXPECT_EQ(FileText(StorePath() + ".damaged"), damaged);
  EXPECT_EQ(FileText(StorePath()).find("garbage"), std::string::npos);
  ReloadRegistryForTests();
  // Drops the reports about the damaged file, so the last check covers the rewritten one alone.
  reports.clear();
  key = Key(u"SOFTWARE\\Larkspire\\Zorby");
  EXPECT_EQ(GetDword(key, u"server"), 5u);
  RegCloseKey(key);
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistryTest, TheSinkMayUseTheRegistryItself) {
  HKEY key = Key(u"SOFTWARE\\Larkspire\\Zorby");
  ASSERT_EQ(SetDword(key, u"debug", 1), 0);
  RegCloseKey(key);
  std::ofstream(StorePath(), std::ios::app) << "garbage\n";
  ReloadRegistryForTests();
  std::vector<DWORD> debugSeen;
  // The Key call below loads the file, and the bad line is reported to this sink, which calls back
  // into the registry. The values must be in place by then, and a non-recursive lock held during
  // the report would hang here.
  SetRegistryDiagnosticSink([&](const std::u16string&) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Larkspire\\Zorby", 0, 0, &k) == 0) {
      debugSeen.push_back(GetDword(k, u"debug"));
      RegCloseKey(k);
    }
  });
  key = Key(u"SOFTWARE\\Larkspire\\Zorby");
  EXPECT_EQ(GetDword(key, u"debug"), 1u);
  RegCloseKey(key);
  EXPECT_EQ(debugSeen, std::vector<DWORD>{1u});
}

}  // namespace
