// Chat logs of hostile names and lines: a file per name however long or
// odd, plain text records, the formatting codes for the view, and a log
// that cannot be written said once in the status tab.
#include <filesystem>
#include <set>

#include "base/irc_format.h"
#include "log_folder_fixture.h"

using namespace platform;

namespace {

// Feeds RIDodajLinie awkward tab names, control codes and unwritable log paths, then compares what
// reached the log folder, the tabs' views and the error log. Index 0 is the status tab, which also
// receives the warnings about failed logs, so several tests read it to see what went wrong or that
// nothing did. Status logging is on by default here, and a test that wants a failure points
// logpath at a bad place. File names carry the date, so lookups by name use one fixed day.
constexpr char16_t kDay[] = u"2006-05-17";

class PipelineLogsTest : public LogFolderTest {
 protected:
  void SetUp() override {
    LogFolderTest::SetUp();
    SetSetting(u"logstat", 1);
  }
  // Collects bare entry names without filtering, so a stray directory or an extra file changes the
  // count as much as a missing log does.
  std::set<std::string> LogFiles() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(logDir))
      names.insert(e.path().filename().string());
    return names;
  }
  std::string LogOf(std::u16string_view name) { return FileText(PathOf(name, kDay)); }
  std::vector<std::u16string> StatusTexts() {
    std::vector<std::u16string> out;
    for (const ViewLine& l : LinesOf(0)) out.push_back(l.text);
    return out;
  }
};

TEST_F(PipelineLogsTest, NamesThatOnceSharedOrLostAFileGetOneEach) {
  // The name is 300 characters long, and the second long name differs only in its 301st, so plain
  // truncation would put both in one file.
  const std::u16string longName = u"#" + std::u16string(299, u'l');
  // Replacing the slash with an underscore would merge #a/b with #a_b, and percent escaping that
  // left the percent sign alone would merge it with #a%2Fb.
  const std::u16string names[] = {u"#a/b", u"#a\\b", u"#a_b", u"..", u"#a%2Fb", longName, longName + u"2"};
  for (const std::u16string& n : names) {
    ASSERT_GE(dodaj_zakladke(tab, n), 1);
    RIDodajLinie(tab, n, u"line of " + n, 0);
  }
  EXPECT_EQ(LogFiles().size(), std::size(names));
  for (const std::u16string& n : names) {
    SCOPED_TRACE(ToUtf8(n));
    // The whole content is compared, so a file that also received another name's line fails here.
    EXPECT_EQ(LogOf(n), ToUtf8(u"line of " + n) + "\r\n");
  }
  // Nothing outside the folder, nothing lost to the status tab.
  for (const auto& e : std::filesystem::recursive_directory_iterator(home.path())) {
    if (e.path().filename().string().ends_with(".2006-05-17.txt")) {
      // parent_path() has no trailing slash while logDir ends in one, hence the added slash.
      EXPECT_EQ(e.path().parent_path().string() + "/", logDir) << e.path();
    }
  }
  EXPECT_TRUE(LinesOf(0).empty());
}

TEST_F(PipelineLogsTest, RecordsArePlainTextWithoutAnythingATerminalRuns) {
  ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
  // The literal is split after some codes because a hex escape takes in every hex digit that
  // follows: \x02 joined to "bold" would swallow the b.
  const std::u16string line =
      u"<bob> \x02"
      u"bold\x02 \x03"
      u"4,1red\x03 \x1D"
      u"it\x0F \x04"
      u"FF0000hex \x1B[2J\x1B]0;title\x07 "
      u"cr\rtab\tdel\x7F csi\x9B"
      u"31m \xD800 ok";
  RIDodajLinie(tab, u"#c", line, 0);
  // Formatting codes vanish together with their parameters, so "4,1" and "FF0000" are gone too.
  // Each other control character, and the lone surrogate, becomes one U+FFFD; the carriage return
  // is among them, so one line cannot pose as two records.
  EXPECT_EQ(LogOf(u"#c"),
            ToUtf8(u"<bob> bold red it hex \uFFFD[2J\uFFFD]0;title\uFFFD cr\uFFFDtab\uFFFDdel\uFFFD "
                   u"csi\uFFFD31m \uFFFD ok") +
                "\r\n");
  // The view keeps the codes to draw them.
  ASSERT_EQ(LinesOf(1).size(), 1u);
  EXPECT_EQ(LinesOf(1)[0].text, line);
}

TEST_F(PipelineLogsTest, WithMircColorsZeroTheViewGetsTheLineWithoutCodes) {
  const std::u16string line =
      u"\x02"
      u"bold\x02 and \x03"
      u"12blue";
  struct Case {
    bool set;
    DWORD value;
    std::u16string shown;
  };
  const Case cases[] = {
      {true, 1, line},
      {false, 0, line},  // missing: drawn
      {true, 7, line},
      {true, 0, u"bold and blue"},
  };
  for (const Case& c : cases) {
    if (c.set) {
      SetSetting(u"mirc_colors", c.value);
    } else {
      // Storing text where a number is expected makes the setting count as missing.
      SetValue(kSettingsKey, u"mirc_colors", REG_SZ, {0, 0});
    }
    RIDodajLinie(tab, u"", line, 0);
    ASSERT_FALSE(LinesOf(0).empty());
    EXPECT_EQ(LinesOf(0).back().text, c.shown);
  }
  // The setting affects only the view: all four cases append the same stripped record.
  EXPECT_EQ(LogOf(u"Status"), std::string("bold and blue\r\n") + "bold and blue\r\n" + "bold and blue\r\n" +
                                  "bold and blue\r\n");
}

TEST_F(PipelineLogsTest, ALogThatCannotBeWrittenIsSaidOncePerTabAndReason) {
  InstallWithDebug();
  // The warnings are status lines themselves. With status logging on they would fail to log as
  // well and add a warning for Status to the expected list.
  SetSetting(u"logstat", 0);
  SetText(kSettingsKey, u"logpath", FromUtf8(home.path() + "/no-such-folder/"));
  ASSERT_GE(dodaj_zakladke(tab, u"#one"), 1);
  ASSERT_GE(dodaj_zakladke(tab, u"#two"), 1);
  RIDodajLinie(tab, u"#one", u"first", 0);
  RIDodajLinie(tab, u"#one", u"second", 0);
  RIDodajLinie(tab, u"#two", u"third", 0);
  // A failure of #two lies between this one and the earlier ones of #one, so remembering only the
  // latest failure would repeat the warning here.
  RIDodajLinie(tab, u"#one", u"fourth", 0);
  // ERROR_PATH_NOT_FOUND is 3, the number searched for in the error log below.
  const std::u16string reason = GetErrorMessageText(ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(StatusTexts(), (std::vector<std::u16string>{u"*** Cannot write log for #one: " + reason,
                                                        u"*** Cannot write log for #two: " + reason}));
  EXPECT_EQ(LinesOf(0)[0].colour, SlotColour(COL_INFO));
  // Every line is still shown, and every failure is in the diagnostic log.
  EXPECT_EQ(LinesOf(1).size(), 3u);
  EXPECT_EQ(LinesOf(2).size(), 1u);
  const std::string log = ErrorLog();
  std::size_t entries = 0;
  for (std::size_t at = log.find(" loguj\t\tCreateFile : 3\t\t"); at != std::string::npos;
       at = log.find(" loguj\t\tCreateFile : 3\t\t", at + 1))
    ++entries;
  EXPECT_EQ(entries, 4u) << log;

  // Another reason is said again: a folder where the file should be.
  SetText(kSettingsKey, u"logpath", FromUtf8(logDir));
  // A directory with the log's own name makes the open fail with access denied, although the
  // folder itself exists.
  std::filesystem::create_directories(logDir + "#one.2006-05-17.txt");
  RIDodajLinie(tab, u"#one", u"fifth", 0);
  ASSERT_EQ(StatusTexts().size(), 3u);
  EXPECT_EQ(StatusTexts()[2], u"*** Cannot write log for #one: " + GetErrorMessageText(ERROR_ACCESS_DENIED));
  // A new session says it all again.
  ForgetLogFailures();
  SetText(kSettingsKey, u"logpath", FromUtf8(home.path() + "/no-such-folder/"));
  // Counting first keeps the check independent of how many warnings came earlier.
  const std::size_t before = StatusTexts().size();
  RIDodajLinie(tab, u"#one", u"sixth", 0);
  ASSERT_EQ(StatusTexts().size(), before + 1);
  EXPECT_EQ(StatusTexts().back(), u"*** Cannot write log for #one: " + reason);
}

TEST_F(PipelineLogsTest, AFailingStatusLogSaysSoOnceAndDoesNotLoop) {
  SetText(kSettingsKey, u"logpath", FromUtf8(home.path() + "/no-such-folder/"));
  ASSERT_GE(dodaj_zakladke(tab, u"#c"), 1);
  // Status logging stays on here, so this call yields two status lines: the warning for #c, then
  // the one for Status raised when logging the first warning fails.
  RIDodajLinie(tab, u"#c", u"a", 0);
  // The line is shown although its log fails, and adds no warning because Status was already
  // reported for this reason.
  RIDodajLinie(tab, u"", u"b", 0);
  RIDodajLinie(tab, u"#c", u"c", 0);
  const std::u16string reason = GetErrorMessageText(ERROR_PATH_NOT_FOUND);
  // The warning for #c is itself a status line whose log fails: said once.
  EXPECT_EQ(StatusTexts(),
            (std::vector<std::u16string>{u"*** Cannot write log for #c: " + reason,
                                         u"*** Cannot write log for Status: " + reason, u"b"}));
}

}  // namespace
