/*
 * Starts the browser through CreateProcess and checks what reaches the launcher, that the child is
 * reaped and which calls are refused. In the fixture a shell script takes the launcher's place and
 * records its arguments in a file, which the tests poll for because the script runs on its own.
 * The launcher name and PATH belong to the whole process, so they are put back afterwards.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/error.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A launcher that writes its arguments, one per line, and exits.
class FakeLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zorby-process-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    out_ = dir_ / "args.txt";
    fs::path script = dir_ / "fake-open";
    // The script writes under a .tmp name and then renames, so args.txt appears with its full
    // content and a poll cannot catch half of it. One argument per line also reveals whether the
    // command line was split.
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                          << out_.string() << ".tmp\"\nmv \"" << out_.string() << ".tmp\" \"" << out_.string()
                          << "\"\n";
    fs::permissions(script, fs::perms::owner_all);
    SetBrowserLauncher(script.string());
  }
  void TearDown() override {
    SetBrowserLauncher("xdg-open");
    fs::remove_all(dir_);
  }
  // What the launcher was given, once it has written it (at most 5 s).
  std::string WaitForArguments() {
    for (int i = 0; i < 500 && !fs::exists(out_); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // After a timeout the file cannot be opened and the result is empty, so the caller's
    // comparison fails instead of hanging.
    std::ifstream in(out_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  fs::path out_;
};

TEST_F(FakeLauncherTest, HandsTheCommandLineOverAsOneArgumentWithoutAShell) {
  PROCESS_INFORMATION info;
  // A shell would act on the semicolon, dollar sign, backticks and quotes; they have to arrive
  // unchanged. Backslashes become slashes, and U+00E9 becomes the UTF-8 bytes C3 A9.
  ASSERT_TRUE(CreateProcess(u"iexplore", u"/home/a b\\help\\help.html;rm -rf $HOME `x` 'q' \u00e9", nullptr,
                            nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  EXPECT_NE(info.dwProcessId, 0u);
  EXPECT_EQ(WaitForArguments(), "/home/a b/help/help.html;rm -rf $HOME `x` 'q' \xC3\xA9\n");
}

TEST_F(FakeLauncherTest, KnowsTheBrowserByAnyOfItsNames) {
  for (const char16_t* name : {u"IEXPLORE", u"iexplore.exe", u"\\Windows\\iexplore.exe"}) {
    // Without this, WaitForArguments would return at once with the text of the previous round.
    fs::remove(out_);
    ASSERT_TRUE(CreateProcess(name, u"\"quoted path\"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                              nullptr));
    EXPECT_EQ(WaitForArguments(), "quoted path\n");
  }
}

TEST_F(FakeLauncherTest, TheEndedChildIsReaped) {
  PROCESS_INFORMATION info;
  ASSERT_TRUE(CreateProcess(u"iexplore", u"x", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
  const pid_t pid = static_cast<pid_t>(info.dwProcessId);
  // A zombie still answers kill; a reaped child does not.
  bool gone = false;
  for (int i = 0; i < 500 && !gone; ++i) {
    // Signal 0 delivers nothing and just asks whether the process exists. ESRCH is required
    // because another error, such as EPERM, would mean that the id is still in use.
    gone = ::kill(pid, 0) != 0 && errno == ESRCH;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

TEST(ProcessTest, MissingLauncherFailsCleanly) {
  const char* old = std::getenv("PATH");
  std::string saved = old ? old : "";
  // A PATH that names just an empty folder hides any launcher installed on the machine.
  fs::path empty = fs::temp_directory_path() / ("zorby-empty-path-" + std::to_string(::getpid()));
  fs::create_directories(empty);
  ::setenv("PATH", empty.c_str(), 1);
  SetLastError(0);
  BOOL started = CreateProcess(u"iexplore", u"/tmp/help.html", nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               nullptr, nullptr);
  // Taken before the cleanup calls, so that nothing they do can alter it.
  DWORD error = GetLastError();
  ::setenv("PATH", saved.c_str(), 1);
  fs::remove_all(empty);
  EXPECT_FALSE(started);
  EXPECT_EQ(error, ERROR_FILE_NOT_FOUND);

  SetBrowserLauncher("zorby-no-such-launcher");
  EXPECT_FALSE(
      CreateProcess(u"iexplore", u"x", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  SetBrowserLauncher("xdg-open");
}

TEST(ProcessTest, OnlyTheBrowserIsKnown) {
  EXPECT_FALSE(
      CreateProcess(u"pword.exe", u"x", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // A null program name counts as a bad argument, whereas an unknown program counts as a file not
  // found.
  EXPECT_FALSE(CreateProcess(nullptr, u"x", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
}  // namespace platform
