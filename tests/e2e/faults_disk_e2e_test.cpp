// Files that cannot be written: a chat log or the settings on a full disk
// (a file size limit in a child process) or in a read-only folder (a child
// without root's power over permissions). The line is still shown, the
// settings file stays one whole version, the failure is reported.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "base/diag_entry.h"
#include "e2e/faults_fixture.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr rlim_t kFileLimit = 2048;

// Runs body in a forked child and gives its exit code (0: every check held).
int InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child < 0) return 100;
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// No file may grow past kFileLimit; a write beyond it fails instead of
// raising SIGXFSZ.
bool LimitFileSize() {
  signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{kFileLimit, kFileLimit};
  return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Hands the folder to nobody and drops root, so that permissions hold.
bool DropToNobody(const std::string& folder) {
  constexpr uid_t kNobody = 65534;
  if (geteuid() != 0) return true;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec)) {
    if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return false;
  }
  return chown(folder.c_str(), kNobody, kNobody) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0;
}

std::uintmax_t SizeOf(const std::string& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  return ec ? 0 : size;
}

class FaultsDiskTest : public FaultsTest {
 protected:
  void SetUp() override {
    FaultsTest::SetUp();
    logs = home.path() + "/logs";
    std::filesystem::create_directories(logs);
    RegZapiszMsg(u"logpath", FromUtf8(logs + "/"), 250);
    RegZapiszLONG(u"logstat", 1);
    RegZapiszLONG(u"debug", 1);
    UsePort(server.port());
    Start();
    Command(kConnectCommand);
    ASSERT_TRUE(server.Accept(3000));
    server.ReadLines(3, 3000);
    ASSERT_TRUE(server.Send(":s 001 tester :logged while the disk has room\r\n"));
    ASSERT_TRUE(Shown(u"logged while the disk has room"));
    for (const auto& entry : std::filesystem::directory_iterator(logs)) statusLog = entry.path().string();
    ASSERT_FALSE(statusLog.empty());
    ASSERT_NE(FileText(statusLog).find("logged while the disk has room"), std::string::npos);
  }

  // In the child: one line from the server, shown in the status view.
  int ReceiveOneLine(const std::string& text) {
    if (!server.Send(":s 001 tester :" + text + "\r\n")) return 10;
    if (!Shown(FromUtf8(text))) return 11;
    if (App().connected != 1) return 12;
    return 0;
  }

  // errors.log as text (its bytes are scrambled on disk).
  std::string ErrorsLog() const {
    std::string text = FileText(DataPath("errors.log"));
    for (char& b : text) b = static_cast<char>(static_cast<unsigned char>(b) ^ kErrorLogScramble);
    return text;
  }
  std::string SettingsFile() const { return ConfigDir() + "/registry.txt"; }

  scripted::Server server;
  std::string logs;
  std::string statusLog;
};

TEST_F(FaultsDiskTest, AFullDiskRefusesTheChatLogButTheLineIsShownAndTheFailureLogged) {
  // The log is already past the limit, errors.log is not.
  WriteFile(statusLog, FileText(statusLog) + std::string(kFileLimit * 2, '.') + "\r\n");
  const std::string logBefore = FileText(statusLog);
  const int result = InChild([&] {
    if (!LimitFileSize()) return 1;
    return ReceiveOneLine("shown on a full disk");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileText(statusLog), logBefore);
  const std::string errors = ErrorsLog();
  EXPECT_NE(errors.find("loguj\t\tWriteFile"), std::string::npos) << errors;
}

TEST_F(FaultsDiskTest, AReadOnlyLogFolderRefusesTheChatLogButTheLineIsShownAndTheFailureLogged) {
  const std::string logBefore = FileText(statusLog);
  const std::string folder = home.path();
  const int result = InChild([&] {
    if (!DropToNobody(folder)) return 1;
    if (chmod(logs.c_str(), 0500) != 0 || chmod(statusLog.c_str(), 0400) != 0) return 2;
    return ReceiveOneLine("shown with a read-only log folder");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileText(statusLog), logBefore);
  const std::string errors = ErrorsLog();
  EXPECT_NE(errors.find("loguj\t\tCreateFile"), std::string::npos) << errors;
}

TEST_F(FaultsDiskTest, AReadOnlyDataFolderLosesTheDiagnosticEntryOnlyAndTheLineIsShown) {
  // errors.log lives in the installation folder: with it read-only nothing
  // can be logged, and the client goes on showing what it receives.
  const std::string logBefore = FileText(statusLog);
  const std::string folder = home.path();
  const std::string data = DataDir();
  const int result = InChild([&] {
    if (!DropToNobody(folder)) return 1;
    if (chmod(logs.c_str(), 0500) != 0 || chmod(statusLog.c_str(), 0400) != 0 ||
        chmod(data.c_str(), 0500) != 0)
      return 2;
    if (int r = ReceiveOneLine("shown with nowhere to write"); r != 0) return r;
    return ReceiveOneLine("and the next one too");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileText(statusLog), logBefore);
  EXPECT_FALSE(Exists(DataPath("errors.log")));
}

TEST_F(FaultsDiskTest, AFullDiskKeepsTheSettingsFileOneWholeVersionAndLogsTheFailure) {
  RegZapiszMsg(u"quitmsg", u"the old message", 500);
  const std::string settingsBefore = FileText(SettingsFile());
  ASSERT_LT(SizeOf(SettingsFile()) + 200, kFileLimit * 4);
  const int result = InChild([&] {
    // Room for errors.log, none for a settings file grown by the new text.
    const rlim_t room = static_cast<rlim_t>(SizeOf(SettingsFile())) + 16;
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{room, room};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
    RegZapiszMsg(u"quitmsg", std::u16string(200, u'n'), 500);
    std::u16string now;
    RegCzytajMsg(u"quitmsg", now, 500);
    if (now != u"the old message") return 2;  // memory agrees with the disk
    return ReceiveOneLine("shown after the failed save");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileText(SettingsFile()), settingsBefore);
  EXPECT_FALSE(Exists(SettingsFile() + ".tmp"));
  const std::string errors = ErrorsLog();
  EXPECT_NE(errors.find("RegZapiszMsg\t\tRegSetValueEx"), std::string::npos) << errors;
}

TEST_F(FaultsDiskTest, AReadOnlySettingsFolderKeepsTheFileAndReportsTheFailure) {
  RegZapiszLONG(u"reconnect", 0);
  const std::string settingsBefore = FileText(SettingsFile());
  const std::string folder = home.path();
  const std::string config = ConfigDir();
  const std::string stderrFile = folder + "/stderr.txt";
  const int result = InChild([&] {
    if (!DropToNobody(folder)) return 1;
    if (chmod(config.c_str(), 0500) != 0) return 2;
    if (!std::freopen(stderrFile.c_str(), "w", stderr)) return 3;
    RegZapiszLONG(u"reconnect", 1);
    std::fflush(stderr);
    if (RegCzytajLONG(u"reconnect") != 0) return 4;  // memory agrees with the disk
    return ReceiveOneLine("shown after the refused save");
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(FileText(SettingsFile()), settingsBefore);
  const std::string errors = ErrorsLog();
  EXPECT_NE(errors.find("RegZapiszLONG\t\tRegSetValueEx"), std::string::npos) << errors;
  // The store's own words go to the error stream and the diagnostic log.
  EXPECT_NE(FileText(stderrFile).find("registry.txt cannot be written (Permission denied)"),
            std::string::npos);
  EXPECT_NE(errors.find("registry\t\tregistry.txt cannot be written"), std::string::npos) << errors;
}

}  // namespace
