// Earlier lines: the end of a conversation's newest log shown when its tab
// opens, read bounded from logs that are huge, cut or not ours, and never
// written to the log again.
#include "display/earlier_lines.h"

#include <filesystem>

#include "display/pipeline.h"
#include "log_folder_fixture.h"

using namespace platform;

namespace {

// Checks how the end of a conversation's log becomes the first lines of a newly opened tab. The
// table and its two tests call LastLogLines directly on bytes in memory; the fixture tests write
// dated log files, open a tab with dodaj_zakladke and read back what its view was given. Files and
// settings must be in place before the tab opens, because the old lines are fetched at that
// moment. Records and Texts build the same numbered lines as file bytes and as expected text, so a
// test can name a range on both sides.
struct TailCase {
  const char* name;
  std::string bytes;
  bool cut;
  std::size_t count;
  std::vector<std::u16string> lines;
};

// A true cut means the bytes start somewhere inside the file, so the piece before the first line
// end may be half a line and is dropped. Two literals need care: the control characters are split
// before "4red" because \x03 followed by 4 would be read as one escape, and the NUL case gives its
// length, 15, since a plain literal would end at the NUL.
const TailCase kTails[] = {
    {"RecordsInOrder", "one\r\ntwo\r\nthree\r\n", false, 50, {u"one", u"two", u"three"}},
    {"OnlyTheLastCount", "one\r\ntwo\r\nthree\r\n", false, 2, {u"two", u"three"}},
    {"NoneWanted", "one\r\n", false, 0, {}},
    {"BlankLinesSkipped", "one\r\n\r\n\ntwo", false, 50, {u"one", u"two"}},
    {"CutWindowDropsItsFirstPiece", "ece of a line\r\nwhole\r\n", true, 50, {u"whole"}},
    {"CutWindowWithoutALineEnd", "no end in sight", true, 50, {}},
    {"Utf8",
     "\xC5\xBC\xC3\xB3\xC5\x82w \xF0\x9F\x98\x80\r\n",
     false,
     50,
     {u"\u017C\u00F3\u0142w \U0001F600"}},
    {"NotUtf8ReadAsCp1252", "caf\xE9 \x80\r\n", false, 50, {u"caf\u00E9 \u20AC"}},
    {"TruncatedMidCharacter", "ok\r\nhalf \xE2\x82", false, 50, {u"ok", u"half "}},
    {"ControlCharacters",
     "a\x1B[2J\x07\x03"
     "4red\tb\r\n",
     false,
     50,
     {u"a\uFFFD[2J\uFFFD\uFFFD4red\uFFFDb"}},
    {"ANulIsNoText", std::string("line\r\nbin\0ary\r\n", 15), false, 50, {}},
};

TEST(LastLogLinesTest, TheEndOfALogAsTextLines) {
  for (const TailCase& c : kTails) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LastLogLines(c.bytes, c.cut, c.count), c.lines);
  }
}

TEST(LastLogLinesTest, ALineLongerThanARecordIsCut) {
  // One line without a line end, so the limit on its length shortens it and not the count of 50.
  const auto lines = LastLogLines(std::string(100000, 'x'), false, 50);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), kEarlierLineChars);
}

class EarlierLinesTest : public LogFolderTest {
 protected:
  // The index found goes straight to LinesOf, so the tab must be open by the time this is called.
  std::vector<std::u16string> TextsOf(std::u16string_view name) {
    std::vector<std::u16string> out;
    for (const ViewLine& l : LinesOf(znajdz_zakladke(tab, name))) out.push_back(l.text);
    return out;
  }
  // Both ends are included: Records(1, 5) gives five lines.
  static std::string Records(int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += "<bob> line " + std::to_string(i) + "\r\n";
    return out;
  }
  static std::vector<std::u16string> Texts(int from, int to) {
    std::vector<std::u16string> out;
    for (int i = from; i <= to; ++i) out.push_back(FromUtf8("<bob> line " + std::to_string(i)));
    return out;
  }
};

// The file of the 17th belongs to #other and must not win by its later date. With 50 of 80 lines
// shown, the first is 80 - 50 + 1 = 31.
TEST_F(EarlierLinesTest, ATabShowsTheLastLinesOfItsNewestLogDay) {
  WriteFile(PathOf(u"#c", u"2006-05-10"), Records(1, 5));
  WriteFile(PathOf(u"#c", u"2006-05-16"), Records(1, 80));
  WriteFile(PathOf(u"#other", u"2006-05-17"), Records(1, 2));
  const std::string before = FileText(PathOf(u"#c", u"2006-05-16"));
  ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
  std::vector<std::u16string> expected{u"*** Earlier lines from 2006-05-16"};
  for (const auto& t : Texts(31, 80)) expected.push_back(t);
  EXPECT_EQ(TextsOf(u"#c"), expected);
  // Checked before the tab gets a line of its own, since the loop expects the information colour
  // on the whole view, heading included.
  for (const ViewLine& l : LinesOf(1)) EXPECT_EQ(l.colour, SlotColour(COL_INFO));
  // Shown, not logged: the old day unchanged, no log for today.
  EXPECT_EQ(FileText(PathOf(u"#c", u"2006-05-16")), before);
  // Must come before RIDodajLinie, which creates the file of the 17th.
  EXPECT_FALSE(std::filesystem::exists(PathOf(u"#c", u"2006-05-17")));
  // The tab's own lines follow.
  RIDodajLinie(tab, u"#c", u"<eve> new", 0);
  EXPECT_EQ(TextsOf(u"#c").back(), u"<eve> new");
  EXPECT_EQ(FileText(PathOf(u"#c", u"2006-05-17")), "<eve> new\r\n");
}

TEST_F(EarlierLinesTest, ATabOpenedAgainLaterShowsWhatWasLoggedBefore) {
  ASSERT_GE(dodaj_zakladke(tab, u"Bob"), 1);
  RIDodajLinie(tab, u"Bob", u"<Bob> see you tomorrow", 0);
  RIDodajLinie(tab, u"Bob", u"<me> bye", 0);
  usun_zakladkeT(tab, u"Bob");
  // The clock moves only after both lines are logged, so they lie in the log of the 17th, an
  // earlier day once the tab opens again.
  FixClock(2006, 5, 18, 8, 0);
  // The server spells the nick another way now.
  ASSERT_GE(dodaj_zakladke(tab, u"bob"), 1);
  EXPECT_EQ(TextsOf(u"bob"), (std::vector<std::u16string>{u"*** Earlier lines from 2006-05-17",
                                                          u"<Bob> see you tomorrow", u"<me> bye"}));
}

TEST_F(EarlierLinesTest, TheSettingsSayHowManyAndWhether) {
  WriteFile(PathOf(u"#c", u"2006-05-16"), Records(1, 80));
  // Written although the query comes last: with a log present, an empty tab can only be the work
  // of the switch.
  WriteFile(PathOf(u"nick", u"2006-05-16"), Records(1, 80));
  struct Case {
    const char* name;
    const char16_t* setting;
    DWORD value;
    std::size_t shown;  // of #c's lines, the heading not counted
  };
  const Case cases[] = {
      {"Backlog3", u"backlog", 3, 3},
      {"BacklogOff", u"backlog", 0, 0},
      {"BacklogHuge", u"backlog", 100000, 80},
      {"ChannelLogsOff", u"logchan", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both settings return to their base on each pass; otherwise the 0 of BacklogOff would still
    // hold in ChannelLogsOff and hide what logchan does.
    SetSetting(u"backlog", 50);
    SetSetting(u"logchan", 1);
    SetSetting(c.setting, c.value);
    // Earlier lines appear when a tab opens, so the tab of the previous pass has to go first.
    usun_zakladkeT(tab, u"#c");
    ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
    const auto texts = TextsOf(u"#c");
    // The heading adds one, but there is no heading without lines: 3 gives 4 texts, 0 gives none.
    EXPECT_EQ(texts.size(), c.shown == 0 ? 0 : c.shown + 1);
    if (c.shown > 0) {
      EXPECT_EQ(texts.back(), u"<bob> line 80");
    }
  }
  // A query's log has its own switch.
  SetSetting(u"logchan", 1);
  SetSetting(u"logpriv", 0);
  ASSERT_GE(dodaj_zakladke(tab, u"nick"), 1);
  EXPECT_TRUE(TextsOf(u"nick").empty());
}

TEST_F(EarlierLinesTest, AHugeLogIsReadOnlyAtItsEnd) {
  // Raises the line limit so that the byte limit decides how much is shown.
  SetSetting(u"backlog", kEarlierLinesMax);
  // About 5 MB; every record 100 bytes, so the window starts mid-record.
  std::string big;
  for (int i = 0; i < 50000; ++i) {
    std::string r = "<bob> " + std::to_string(i) + " ";
    // Pads the text to 98 characters; CR LF makes it 100, so positions in the file can be reckoned
    // by record number.
    r.resize(98, 'y');
    big += r + "\r\n";
  }
  WriteFile(PathOf(u"#c", u"2006-05-16"), big);
  ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
  const auto texts = TextsOf(u"#c");
  // 64 KiB hold 655 whole records and a piece of one more, which is dropped.
  ASSERT_EQ(texts.size(), 1u + kEarlierBytesMax / 100);
  // Entry 0 is the heading. With 655 whole records shown, the first is 50000 - 655 = 49345.
  EXPECT_EQ(texts[1].substr(0, 12), u"<bob> 49345 ");
  EXPECT_EQ(texts.back().substr(0, 12), u"<bob> 49999 ");
  for (std::size_t i = 1; i < texts.size(); ++i) ASSERT_EQ(texts[i].size(), 98u) << i;
}

TEST_F(EarlierLinesTest, AFileThatIsNotALogShowsNothing) {
  std::string binary(4096, '\0');
  // Since 7 is odd, the low byte of i * 7 runs through all 256 values in each 256 bytes, NUL among
  // them.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  WriteFile(PathOf(u"#c", u"2006-05-16"), binary);
  // Names that only look like a log of the tab's.
  WriteFile(logDir + "#c.2006-05-99x.txt", Records(1, 1));
  WriteFile(logDir + "#c.txt", Records(1, 1));
  // Shares the start "#c" and has a later day, so a bare prefix match would pick it.
  WriteFile(logDir + "#cc.2006-05-17.txt", Records(1, 1));
  ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
  EXPECT_TRUE(TextsOf(u"#c").empty());
}

TEST_F(EarlierLinesTest, NoLogFolderIsNoFailure) {
  SetText(kSettingsKey, u"logpath", FromUtf8(home.path() + "/nowhere/"));
  InstallWithDebug();
  ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
  EXPECT_TRUE(TextsOf(u"#c").empty());
  // An absent folder must leave no entry under this name in the error log.
  EXPECT_EQ(ErrorLog().find("PokazWczesniejszeLinie"), std::string::npos);
}

}  // namespace
