// The diagnostic log: stamps, the bytes of an entry, when nothing is written.
#include "app_home_fixture.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Checks the text of log entries and the conditions under which one is written. An entry is date
// stamp, caller, call, error code and system text, appended to errors.log in scrambled form, and
// ErrorLog() gives it back readable. Tests that expect entries call InstallWithDebug() first; the
// others show that no file appears. The clock is fixed, so stamps can be compared literally.
constexpr char16_t kSettings[] = u"\\SOFTWARE\\Larkspire\\Zorby\\";
constexpr char16_t kApp[] = u"\\SOFTWARE\\Apps\\Larkspire Zorby\\";

// The seconds are 59, so a stamp that rounded up to the next minute would be noticed.
SYSTEMTIME At(WORD year, WORD month, WORD day, WORD hour, WORD minute) {
  SYSTEMTIME t;
  t.wYear = year;
  t.wMonth = month;
  t.wDay = day;
  t.wHour = hour;
  t.wMinute = minute;
  t.wSecond = 59;
  return t;
}

TEST(StampTest, TimeAndDateStamps) {
  struct Case {
    SYSTEMTIME time;
    const char16_t* timeStamp;
    const char16_t* dateStamp;
  };
  // Hours and minutes have two digits, while month and day have no leading zero: 5 March 2006,
  // 9:07 gives "[2006.3.5][09:07] ".
  const Case cases[] = {
      {At(2006, 3, 5, 9, 7), u"[09:07] ", u"[2006.3.5][09:07] "},
      {At(2006, 3, 5, 9, 5), u"[09:05] ", u"[2006.3.5][09:05] "},
      {At(2007, 1, 1, 23, 59), u"[23:59] ", u"[2007.1.1][23:59] "},
      {At(2026, 12, 31, 0, 0), u"[00:00] ", u"[2026.12.31][00:00] "},
      {At(2010, 10, 10, 10, 10), u"[10:10] ", u"[2010.10.10][10:10] "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.dateStamp));
    EXPECT_EQ(CzasStempel(c.time), c.timeStamp);
    EXPECT_EQ(DataStempel(c.time), c.dateStamp);
  }
}

class DiagLogTest : public AppHomeTest {
 protected:
  void SetUp() override {
    AppHomeTest::SetUp();
    FixClock(2006, 3, 5, 9, 7);
  }
};

TEST_F(DiagLogTest, StampsReadTheLocalClock) {
  EXPECT_EQ(CzasStempel(), u"[09:07] ");
  EXPECT_EQ(DataStempel(), u"[2006.3.5][09:07] ");
}

TEST_F(DiagLogTest, AnEntryIsTheStampCallerCallCodeAndSystemText) {
  InstallWithDebug();
  SetLastError(ERROR_INVALID_HANDLE);
  EXPECT_EQ(LogError(u"GetDC", u"WndProc"), 1);
  // Two blanks follow the stamp: one belongs to it and one is added before the caller.
  EXPECT_EQ(ErrorLog(), "[2006.3.5][09:07]  WndProc\t\tGetDC : 6\t\tThe handle is invalid.\r\n");
  // Logging uses the error up, so a later report does not repeat it.
  EXPECT_EQ(GetLastError(), 0u);
}

TEST_F(DiagLogTest, EveryByteIsScrambledWithTheSameByte) {
  InstallWithDebug();
  SetLastError(ERROR_INVALID_HANDLE);
  LogError(u"GetDC", u"WndProc");
  const std::string raw = FileText(DataPath("errors.log"));
  ASSERT_FALSE(raw.empty());
  // '[' is 0x5B, so the first byte in the file is 0x01.
  EXPECT_EQ(static_cast<unsigned char>(raw[0]), '[' ^ 0x5A);
  EXPECT_EQ(raw.find('['), std::string::npos);
  EXPECT_EQ(raw.find("WndProc"), std::string::npos);
}

TEST_F(DiagLogTest, EntriesAreAppendedInOrder) {
  InstallWithDebug();
  SetLastError(ERROR_INVALID_HANDLE);
  LogError(u"KillTimer", u"WndProc WM_TIMER");
  // Registry functions return their error, so the code comes as an argument here and not from
  // GetLastError().
  LogRegistryError(ERROR_FILE_NOT_FOUND, u"RegQueryValueEx", u"RegCzytajMsg");
  EXPECT_EQ(ErrorLog(),
            "[2006.3.5][09:07]  WndProc WM_TIMER\t\tKillTimer : 6\t\tThe handle is invalid.\r\n"
            "[2006.3.5][09:07]  RegCzytajMsg\t\tRegQueryValueEx : 2\t\tThe system cannot find the file "
            "specified.\r\n");
}

TEST_F(DiagLogTest, ACodeWithoutSystemTextEndsWithTheLineEnd) {
  InstallWithDebug();
  LogErrorCode(4242, u"Odd", u"Caller");
  // Both tabs after the code stay even when no text follows.
  EXPECT_EQ(ErrorLog(), "[2006.3.5][09:07]  Caller\t\tOdd : 4242\t\t\r\n");
}

TEST_F(DiagLogTest, NothingIsWrittenUnlessDebugIsExactlyOne) {
  // The folder is valid, so a missing log can be put down to "debug" alone.
  SetText(kApp, u"InstallDir", InstallDir());
  for (DWORD debug : {0u, 2u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(debug);
    SetDword(kSettings, u"debug", debug);
    SetLastError(ERROR_INVALID_HANDLE);
    LogError(u"GetDC", u"WndProc");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));  // returned at once
    LogRegistryError(2, u"RegOpenKeyEx", u"RegCzytajMsg");
    LogErrorCode(5, u"CreateFile", u"SrvCzytajPlik");
  }
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettings, 0, 0, &key), 0);
  // A missing value counts as off, too.
  RegDeleteValue(key, u"debug");
  RegCloseKey(key);
  LogError(u"GetDC", u"WndProc");
  EXPECT_FALSE(Exists(DataPath("errors.log")));
}

TEST_F(DiagLogTest, ASuccessfulRegistryResultIsNeverLogged) {
  InstallWithDebug();
  LogRegistryError(0, u"RegQueryValueEx", u"RegCzytajMsg");
  EXPECT_FALSE(Exists(DataPath("errors.log")));
}

TEST_F(DiagLogTest, ASuccessfulReadLogsNothingAndAFailedOneLogsOneEntry) {
  InstallWithDebug();
  SetText(kSettings, u"nick", u"zorby7", 128);
  std::u16string buffer;
  RegCzytajMsg(u"nick", buffer, 128);
  // Looked at before the failing read, which creates the file.
  EXPECT_FALSE(Exists(DataPath("errors.log")));
  RegCzytajMsg(u"notthere", buffer, 128);
  EXPECT_EQ(ErrorLog(),
            "[2006.3.5][09:07]  RegCzytajMsg\t\tRegQueryValueEx : 2\t\tThe system cannot find the file "
            "specified.\r\n");
}

TEST_F(DiagLogTest, AFailedRegistryWriteIsLoggedWithItsCallAndCaller) {
  InstallWithDebug();
  // A folder with content where the store's temporary file goes: every save fails.
  std::filesystem::create_directories(home / "config/registry.txt.tmp/blocker");
  // The blocking folder is made after InstallWithDebug(), whose own settings still had to be
  // saved.
  RegZapiszMsg(u"nick", u"abc", 128);
  RegZapiszLONG(u"tstamps", 1);
  EXPECT_EQ(
      ErrorLog(),
      "[2006.3.5][09:07]  RegZapiszMsg\t\tRegSetValueEx : 1013\t\tThe configuration registry key could not "
      "be written.\r\n"
      "[2006.3.5][09:07]  RegZapiszLONG\t\tRegSetValueEx : 1013\t\tThe configuration registry key could not "
      "be written.\r\n");
}

TEST_F(DiagLogTest, TheHeadIsCutAtItsRoomButUtf8IsNeverCut) {
  InstallWithDebug();
  const std::u16string longCaller(300, u'x');
  LogErrorCode(ERROR_INVALID_HANDLE, u"GetDC", longCaller);
  std::string log = ErrorLog();
  // 255 characters of head: 19 of stamp and blank, 236 of the caller.
  EXPECT_EQ(log, "[2006.3.5][09:07]  " + std::string(236, 'x') + "The handle is invalid.\r\n");

  std::filesystem::remove(DataPath("errors.log"));
  // The head is 232 characters here, below the limit of 255, so nothing is cut although the bytes
  // are far more.
  const std::u16string polish(200, u'ł');  // 400 bytes of UTF-8, more than 320
  LogErrorCode(ERROR_INVALID_HANDLE, u"GetDC", polish);
  log = ErrorLog();
  EXPECT_EQ(FromUtf8(log), u"[2006.3.5][09:07]  " + polish + u"\t\tGetDC : 6\t\tThe handle is invalid.\r\n");

  // A pair of surrogates across the cut is dropped whole.
  std::filesystem::remove(DataPath("errors.log"));
  // 19 and 235 make 254, so just the first half of the emoji would fit. It is left out, and the
  // head ends one character short.
  std::u16string pairAtCut(235, u'y');
  pairAtCut += u"\U0001F600";
  LogErrorCode(ERROR_INVALID_HANDLE, u"GetDC", pairAtCut);
  log = ErrorLog();
  EXPECT_EQ(log, "[2006.3.5][09:07]  " + std::string(235, 'y') + "The handle is invalid.\r\n");
}

TEST_F(DiagLogTest, AnUnwritableLogLosesTheEntryQuietly) {
  SetText(kApp, u"InstallDir", InstallDir() + u"missing/folder/");
  SetDword(kSettings, u"debug", 1);
  SetLastError(ERROR_INVALID_HANDLE);
  // The result is 1 even though the entry is lost, and the missing folder is not created.
  EXPECT_EQ(LogError(u"GetDC", u"WndProc"), 1);
  EXPECT_FALSE(Exists(DataPath("missing")));
}

TEST_F(DiagLogTest, TheStoresOwnReportsReachTheLog) {
  InstallWithDebug();
  ReloadRegistryForTests();
  // A line the store cannot read, beside the ones it needs.
  const std::string store = FileText(home / "config/registry.txt");
  // The old content stays in front: without its "debug" and folder values the report would have
  // nowhere to go.
  WriteFile(home / "config/registry.txt", store + "this is not a settings line\n");
  ReloadRegistryForTests();
  ConnectRegistryDiagnostics();
  EXPECT_EQ(RegCzytajLONG(u"debug"), 1u);
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("  registry\t\tregistry.txt"), std::string::npos) << log;
  EXPECT_NE(log.find(" : 1009\t\tThe configuration registry database is corrupt.\r\n"), std::string::npos)
      << log;
}

}  // namespace
