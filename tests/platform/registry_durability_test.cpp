/*
 * Checks that the store file survives a killed writer, a leftover temporary file, a file size
 * limit and a read-only folder, and that a store which cannot be read is left alone. Saves go
 * through a .tmp file beside the store; when one fails, the old file stays and memory has to agree
 * with it. Two tests fork, so that the kill or the loss of privileges hits a child while the
 * parent inspects the result.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/textconv.h"
#include "registry_fixture.h"

using namespace platform;

namespace {

constexpr std::size_t kBlobBytes = 32 * 1024;

// One whole version: the counter in the first four bytes, then that counter
// repeated as a byte. A torn file cannot pass for one.
std::vector<BYTE> Blob(DWORD counter) {
  // Counter 10001, for example, gives a fill byte of 10001 % 251 = 212 behind the four counter
  // bytes. A mix of two neighbouring versions therefore differs from the blob its counter calls
  // for.
  std::vector<BYTE> blob(kBlobBytes, static_cast<BYTE>(counter % 251));
  std::memcpy(blob.data(), &counter, 4);
  return blob;
}

// Rebuilds the blob from the counter found in the data, so the parent need not know how far the
// child got. The size check comes first because memcpy reads four bytes.
bool IsWholeBlob(const std::vector<BYTE>& blob) {
  if (blob.size() != kBlobBytes) return false;
  DWORD counter = 0;
  std::memcpy(&counter, blob.data(), 4);
  return blob == Blob(counter);
}

TEST_F(RegistryTest, AStaleTemporaryFileIsIgnored) {
  HKEY key = Key(u"SOFTWARE\\Z");
  ASSERT_EQ(SetDword(key, u"server", 1), 0);
  RegCloseKey(key);
  // Ends in the middle of a line, as a writer that died would leave it. Loading must not look at
  // it, and the next save must get past it.
  std::ofstream(StorePath() + ".tmp") << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Z]\n\"server\"=dwo";
  ReloadRegistryForTests();
  key = Key(u"SOFTWARE\\Z");
  EXPECT_EQ(GetDword(key, u"server"), 1u);
  ASSERT_EQ(SetDword(key, u"server", 2), 0);
  RegCloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(StorePath() + ".tmp"));
  EXPECT_TRUE(reports.empty());
}

TEST_F(RegistryTest, AWriterKilledAtAnyMomentLeavesOneWholeVersion) {
  for (int round = 0; round < 4; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      HKEY key = Key(u"SOFTWARE\\Z");
      for (DWORD i = 1; i <= 5000; ++i) {
        // The rounds use separate counter ranges, 1 to 5000, then 10001 to 15000 and so on, so a
        // blob shows which round wrote it.
        const auto blob = Blob(i + 10000 * static_cast<DWORD>(round));
        if (RegSetValueEx(key, u"blob", 0, REG_BINARY, blob.data(), kBlobBytes) != 0) _exit(2);
      }
      // _exit skips the cleanup of the copied test process, such as destructors and exit handlers,
      // which is the parent's business.
      _exit(0);
    }
    // Let the child write a few versions, then kill it wherever it is.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FileText(StorePath()).find("\"blob\"") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (round % 2 == 0) {
      // Catch it with a half-written temporary file.
      while (!std::filesystem::exists(StorePath() + ".tmp") && std::chrono::steady_clock::now() < deadline) {
      }
    } else {
      // Rounds 1 and 3 wait 7 and 17 ms, so the kill falls at different points of the child's
      // work.
      std::this_thread::sleep_for(std::chrono::milliseconds(2 + 5 * round));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that finished all its writes before the signal is accepted too, but exit code 2, a
    // failed write, is not.
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

    // The parent's memory knows nothing of the child's writes, so it has to load the file again.
    ReloadRegistryForTests();
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Z", 0, 0, &key), 0) << "round " << round;
    EXPECT_TRUE(IsWholeBlob(Get(key, u"blob"))) << "round " << round;
    RegCloseKey(key);
    EXPECT_TRUE(reports.empty()) << ToUtf8(reports.empty() ? u"" : reports[0]);
  }
}

TEST_F(RegistryTest, AFullDiskRefusesTheChangeAndKeepsTheFile) {
  HKEY key = Key(u"SOFTWARE\\Z");
  ASSERT_EQ(SetDword(key, u"server", 1), 0);
  const std::string before = FileText(StorePath());
  // The kernel stops the temporary file at the size limit, as a full disk would.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // By default SIGXFSZ would end the test process; when it is ignored, the write fails with an
  // error the registry can handle.
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Changing "server" from 1 to 2 keeps the file's length and fits. The 4096 bytes do not, since
  // as hex with commas they take 12287 characters.
  small.rlim_cur = before.size() + 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<BYTE> big(4096, 0xAB);
  const LONG code = RegSetValueEx(key, u"kolory", 0, REG_BINARY, big.data(), 4096);
  const LONG second = SetDword(key, u"server", 2);
  // The limit covers the whole process, including any file the test output goes to, so it is
  // lifted before the checks.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(code, static_cast<LONG>(ERROR_CANTWRITE));
  EXPECT_EQ(second, 0);  // small enough to fit under the limit
  LONG missing = 0;
  Get(key, u"kolory", nullptr, &missing);
  EXPECT_EQ(missing, static_cast<LONG>(ERROR_FILE_NOT_FOUND));  // memory agrees with the disk
  EXPECT_EQ(GetDword(key, u"server"), 2u);
  RegCloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(StorePath() + ".tmp"));
  ASSERT_FALSE(reports.empty());
  EXPECT_NE(ToUtf8(reports[0]).find("cannot be written"), std::string::npos);
  ReloadRegistryForTests();
  key = Key(u"SOFTWARE\\Z");
  EXPECT_EQ(GetDword(key, u"server"), 2u);
  RegCloseKey(key);
}

// Runs body in a child without root's power to ignore permissions; the
// child's exit code is body's result.
int RunUnprivileged(const std::string& folder, const std::function<int()>& body) {
  constexpr uid_t kNobody = 65534;
  // Root can write to a folder despite its mode, which would defeat the test. As root, the folder
  // is therefore handed to another user and the child switches to that user; otherwise the child
  // runs as it is.
  if (geteuid() == 0) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
      if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return 90;
    }
    if (chown(folder.c_str(), kNobody, kNobody) != 0) return 91;
  }
  const pid_t child = fork();
  if (child < 0) return 92;
  if (child == 0) {
    // The group has to change first, because after setuid the process no longer has the right to
    // do so.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(93);
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Codes 90 to 94 belong to this helper, 94 meaning that the child did not exit normally. A body
  // should return other values, as the test below does with 0 to 7.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 94;
}

TEST_F(RegistryTest, AReadOnlyFolderRefusesTheChangeAndKeepsTheFile) {
  // Creates the config folder now, so that RunUnprivileged hands it over along with the rest and
  // the child can write its first value.
  ConfigDir();
  const std::string config = home / "config";
  const int result = RunUnprivileged(home.path(), [&]() -> int {
    ReloadRegistryForTests();
    HKEY key = Key(u"SOFTWARE\\Z");
    if (SetDword(key, u"server", 1) != 0) return 1;
    // Mode 0500 still allows reading the store but not creating a temporary file beside it.
    if (chmod(config.c_str(), 0500) != 0) return 2;
    if (SetDword(key, u"server", 2) != static_cast<LONG>(ERROR_CANTWRITE)) return 3;
    if (GetDword(key, u"server") != 1) return 4;
    HKEY created = nullptr;
    // Creating a key is a change that must be saved as well. When that fails, the key may not
    // linger in memory, which the open below verifies.
    if (RegCreateKeyEx(key, u"new", 0, nullptr, 0, 0, nullptr, &created, nullptr) !=
        static_cast<LONG>(ERROR_CANTWRITE)) {
      return 5;
    }
    if (RegOpenKeyEx(key, u"new", 0, 0, &created) != static_cast<LONG>(ERROR_FILE_NOT_FOUND)) return 6;
    if (RegDeleteValue(key, u"server") != static_cast<LONG>(ERROR_CANTWRITE)) return 7;
    return 0;
  });
  // A result other than 0 names the step in the child that went wrong.
  EXPECT_EQ(result, 0);
  EXPECT_NE(FileText(StorePath()).find("\"server\"=dword:00000001"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RegistryTest, AnUnreadableFileIsNeverOverwritten) {
  // A folder where the file should be: it cannot be read, so saving over it
  // could destroy settings the user still has.
  std::filesystem::create_directories(StorePath() + "/keep");
  ReloadRegistryForTests();
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Z", 0, nullptr, 0, 0, nullptr, &key, nullptr),
            static_cast<LONG>(ERROR_CANTWRITE));
  EXPECT_EQ(key, nullptr);
  EXPECT_TRUE(std::filesystem::is_directory(StorePath() + "/keep"));
  // The first report has to give the cause, the failed read, before anything about the refused
  // save.
  ASSERT_GE(reports.size(), 2u);
  EXPECT_NE(ToUtf8(reports[0]).find("cannot be read"), std::string::npos);
}

}  // namespace
