// The display pipeline: stamps, the destination tab, chat logs and their
// switches, the new-text marks, the day change.
#include <filesystem>

#include "display_fixture.h"

using namespace platform;

namespace {

// Sends lines through RIDodajLinie and checks both ends, the text and colour held by a tab and the
// bytes in its log file. The target picks the tab first, with the status tab as fallback, and the
// settings then decide about the stamp and the log. Each test starts from a fixed clock and its
// own log folder, so stamps and dated file names are known in advance. Settings are changed
// between calls without any reload step, so they must take effect on the next line.
constexpr COLORREF kBlue = 0x00FF0000;

// The clock set here gives the "[09:07] " stamp and the 2006-05-17 in file names. logDir keeps its
// trailing slash because file names are appended to it directly.
class PipelineTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    FixClock(2006, 5, 17, 9, 7);
    logDir = home.path() + "/logs/";
    std::filesystem::create_directories(logDir);
    SetText(kSettingsKey, u"logpath", FromUtf8(logDir));
  }
  // The name goes into the path unchanged, so this suits only names that need no escaping.
  std::string LogFile(const std::string& name, const std::string& date = "2006-05-17") {
    return FileText(logDir + name + "." + date + ".txt");
  }
  std::string logDir;
};

TEST_F(PipelineTest, StampsOnlyWhenTheSettingIsNotZero) {
  SetSetting(u"logstat", 1);
  struct Case {
    bool set;
    DWORD value;
    const char16_t* shown;
  };
  const Case cases[] = {
      {true, 0, u"hello"},
      {true, 1, u"[09:07] hello"},
      {true, 7, u"[09:07] hello"},
      {false, 0, u"[09:07] hello"},  // a missing value counts as set
  };
  std::string expectedLog;
  for (const Case& c : cases) {
    if (c.set) {
      SetSetting(u"tstamps", c.value);
    } else {
      SetValue(kSettingsKey, u"tstamps", REG_SZ, {0, 0});  // not a number: unreadable
    }
    RIDodajLinie(tab, u"", u"hello", kBlue);
    ASSERT_FALSE(LinesOf(0).empty());
    EXPECT_EQ(LinesOf(0).back().text, c.shown);
    EXPECT_EQ(LinesOf(0).back().colour, kBlue);
    // The log holds the stamp exactly as shown. The cases share one file, so the expected text
    // grows with each of them.
    expectedLog += ToUtf8(c.shown) + "\r\n";
  }
  EXPECT_EQ(LogFile("Status"), expectedLog);
}

TEST_F(PipelineTest, UnknownAndEmptyTargetsGoToTheStatusTab) {
  SetSetting(u"tstamps", 0);
  dodaj_zakladke(tab, u"#here");
  RIDodajLinie(tab, u"", u"one", 1);
  // No tab has this name, so the line goes to the status tab and keeps its own colour.
  RIDodajLinie(tab, u"#gone", u"two", 2);
  // Tab names match without regard to case, so this reaches #here and leaves the status tab at two
  // lines.
  RIDodajLinie(tab, u"#HERE", u"three", 3);
  ASSERT_EQ(LinesOf(0).size(), 2u);
  EXPECT_EQ(LinesOf(0)[0].text, u"one");
  EXPECT_EQ(LinesOf(0)[1].text, u"two");
  EXPECT_EQ(LinesOf(0)[1].colour, 2u);
  ASSERT_EQ(LinesOf(1).size(), 1u);
  EXPECT_EQ(LinesOf(1)[0].text, u"three");
}

TEST_F(PipelineTest, LogFilesAndTheirSwitches) {
  SetSetting(u"tstamps", 0);
  dodaj_zakladke(tab, u"#test");
  dodaj_zakladke(tab, u"&local");
  dodaj_zakladke(tab, u"alice");
  struct Target {
    const char16_t* target;
    const char16_t* setting;
    const char* file;
  };
  // Of these targets only the # name follows logchan; &local shares logpriv with the private chat.
  const Target targets[] = {
      {u"#test", u"logchan", "#test"},
      {u"&local", u"logpriv", "&local"},
      {u"alice", u"logpriv", "alice"},
      {u"", u"logstat", "Status"},
  };
  // Exactly 1 logs; anything else, a missing value too, writes nothing.
  const std::pair<bool, DWORD> switches[] = {{true, 1}, {true, 0}, {true, 2}, {true, 0xFFFFFFFF}, {false, 0}};
  for (const Target& t : targets) {
    for (const auto& [set, value] : switches) {
      SCOPED_TRACE(ToUtf8(t.target) + " " + std::to_string(value) + (set ? "" : " missing"));
      // All three switches are turned on before one is changed, so a target that consulted the
      // wrong switch would still write its file and be caught.
      for (const char16_t* name : {u"logchan", u"logpriv", u"logstat"}) SetSetting(name, 1);
      if (set) {
        SetSetting(t.setting, value);
      } else {
        SetValue(kSettingsKey, t.setting, REG_SZ, {0, 0});
      }
      // A file left by the round with value 1 would make the later rounds look as if they had
      // logged. Removing a file that does not exist is no error.
      std::filesystem::remove(logDir + t.file + ".2006-05-17.txt");
      RIDodajLinie(tab, t.target, u"line", 0);
      const bool logs = set && value == 1;
      EXPECT_EQ(Exists(logDir + t.file + ".2006-05-17.txt"), logs);
      if (logs) {
        EXPECT_EQ(LogFile(t.file), "line\r\n");
      }
    }
  }
}

TEST_F(PipelineTest, AChannelWithoutATabIsLoggedAsStatus) {
  SetSetting(u"tstamps", 0);
  SetSetting(u"logchan", 1);
  SetSetting(u"logstat", 1);
  // The fallback to the status tab comes before the log is chosen, so the line goes to the Status
  // file. logchan is on as well, so the absent #closed file is not the work of a switch.
  RIDodajLinie(tab, u"#closed", u"late line", 0);
  EXPECT_EQ(LogFile("Status"), "late line\r\n");
  EXPECT_FALSE(Exists(logDir + "#closed.2006-05-17.txt"));
}

TEST_F(PipelineTest, TheLogNameFollowsTheCallersSpelling) {
  SetSetting(u"tstamps", 0);
  SetSetting(u"logchan", 1);
  dodaj_zakladke(tab, u"#Zorby");
  RIDodajLinie(tab, u"#zorby", u"a", 0);
  // Both spellings reach one tab but write two files. Reading them back separately needs a file
  // system that tells upper from lower case.
  RIDodajLinie(tab, u"#ZORBY", u"b", 0);
  EXPECT_EQ(LinesOf(1).size(), 2u);
  EXPECT_EQ(LogFile("#zorby"), "a\r\n");
  EXPECT_EQ(LogFile("#ZORBY"), "b\r\n");
}

TEST_F(PipelineTest, RecordsAreAppendedWholeInUtf8) {
  SetSetting(u"tstamps", 1);
  SetSetting(u"logpriv", 1);
  dodaj_zakladke(tab, u"ola");
  // Every character needs more than one byte: nothing may be cut.
  const std::u16string text = u"zażółć gęślą jaźń ✓ \U0001D11E";
  RIDodajLinie(tab, u"ola", u"first", 0);
  RIDodajLinie(tab, u"ola", text, 0);
  // A byte count taken from the UTF-16 length would cut the record: U+1D11E is two UTF-16 units
  // but four bytes in UTF-8.
  EXPECT_EQ(LogFile("ola"), "[09:07] first\r\n[09:07] " + ToUtf8(text) + "\r\n");
  EXPECT_EQ(LinesOf(1).back().text, u"[09:07] " + text);
}

TEST_F(PipelineTest, AtMidnightTheNextLineStartsANewFile) {
  SetSetting(u"tstamps", 1);
  SetSetting(u"logchan", 1);
  dodaj_zakladke(tab, u"#night");
  FixClock(2006, 12, 31, 23, 59);
  RIDodajLinie(tab, u"#night", u"old year", 0);
  // Only the clock moves, by one minute. Nothing tells the pipeline about the new day, so it has
  // to take the date afresh for the line.
  FixClock(2007, 1, 1, 0, 0);
  RIDodajLinie(tab, u"#night", u"new year", 0);
  EXPECT_EQ(LogFile("#night", "2006-12-31"), "[23:59] old year\r\n");
  EXPECT_EQ(LogFile("#night", "2007-01-01"), "[00:00] new year\r\n");
  EXPECT_EQ(pobierz_date(), u"2007-01-01");
}

TEST_F(PipelineTest, AMissingLogFolderIsReportedAndTheLineStillShown) {
  InstallWithDebug();
  // Failures already reported are remembered, so they are cleared here for the warning to appear
  // and again below so that none is left over.
  ForgetLogFailures();
  SetSetting(u"tstamps", 0);
  SetSetting(u"logstat", 1);
  SetText(kSettingsKey, u"logpath", FromUtf8(home.path() + "/no-such-folder/"));
  RIDodajLinie(tab, u"", u"still shown", 0);
  // The user is told too, once.
  ASSERT_EQ(LinesOf(0).size(), 2u);
  // The line itself comes first and the warning after it.
  EXPECT_EQ(LinesOf(0)[0].text, u"still shown");
  EXPECT_EQ(LinesOf(0)[1].text,
            u"*** Cannot write log for Status: " + GetErrorMessageText(ERROR_PATH_NOT_FOUND));
  ForgetLogFailures();
  const std::string log = ErrorLog();
  EXPECT_NE(log.find(" loguj\t\tCreateFile : 3\t\t"), std::string::npos) << log;
  // The failed write must not create the folder.
  EXPECT_FALSE(Exists(home.path() + "/no-such-folder"));
}

TEST_F(PipelineTest, NewTextMarksTabsThatAreNotShown) {
  SetSetting(u"tstamps", 0);
  dodaj_zakladke(tab, u"#a");
  dodaj_zakladke(tab, u"b");
  Select(1);
  RIDodajLinie(tab, u"#a", u"shown tab", 0x123456);
  // The selected tab gets no mark, although the line has a colour.
  EXPECT_EQ(pobierz_lparam(tab, 1)->captionColour, 0u);
  RIDodajLinie(tab, u"b", u"black line", 0);
  // Black is 0, the same value as no mark, so a black line is marked in grey instead.
  EXPECT_EQ(pobierz_lparam(tab, 2)->captionColour, kGreyMark);
  RIDodajLinie(tab, u"b", u"blue line", kBlue);
  // The mark follows the latest line, so blue replaces the grey.
  EXPECT_EQ(pobierz_lparam(tab, 2)->captionColour, kBlue);
  RIDodajLinie(tab, u"", u"status line", 0x00ABCDEF);
  EXPECT_EQ(pobierz_lparam(tab, 0)->captionColour, 0x00ABCDEFu);
  EXPECT_EQ(pobierz_lparam(tab, 1)->captionColour, 0u);
}

}  // namespace
