// One client per home across processes: a second start asks the first to
// come to the front and ends with status 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/mainwindow_fixture.h"
#include "core/single_instance.h"

using namespace platform;

namespace {

constexpr int kChildRunning = 0;  // the child found a running client
constexpr int kChildFirst = 1;    // the child became the running client

// Runs a second start of the same home in a child process; its exit status,
// or -1 when it did not end within five seconds.
int SecondStart(const std::string& folder) {
  const pid_t child = fork();
  if (child == 0) {
    const InstanceClaim claim = ClaimInstance(folder);
    _exit(claim == InstanceClaim::AlreadyRunning ? kChildRunning : kChildFirst);
  }
  if (child < 0) return -1;
  for (int i = 0; i < 500; ++i) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  return -1;
}

// The fixture's reset gives the lock and the FIFO back.
using MainWindowInstanceTest = MainWindowTest;

TEST_F(MainWindowInstanceTest, SecondProcessOfTheSameHomeAsksTheFirstAndEnds) {
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  EXPECT_FALSE(TakeFrontRequest());
  EXPECT_EQ(SecondStart(ConfigDir()), kChildRunning);
  EXPECT_TRUE(TakeFrontRequest());
  EXPECT_FALSE(TakeFrontRequest());
}

TEST_F(MainWindowInstanceTest, AfterTheFirstEndsTheNextStartRunsItself) {
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  ReleaseInstance();
  EXPECT_EQ(SecondStart(ConfigDir()), kChildFirst);
  EXPECT_FALSE(TakeFrontRequest());
}

TEST_F(MainWindowInstanceTest, AnotherHomeIsAnotherClient) {
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  TempDir other;
  EXPECT_EQ(SecondStart(other.path()), kChildFirst);
  EXPECT_FALSE(TakeFrontRequest());
}

TEST_F(MainWindowInstanceTest, TheRunningWindowComesToTheFront) {
  ASSERT_EQ(ClaimInstance(ConfigDir()), InstanceClaim::First);
  Start();
  HWND other = CreateWindowEx(0, WC_STATIC, u"other", WS_VISIBLE | WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  ASSERT_EQ(GetForegroundWindow(), other);
  RunFor(kInstanceTimerMs);
  EXPECT_EQ(GetForegroundWindow(), other);  // nobody asked
  ASSERT_EQ(SecondStart(ConfigDir()), kChildRunning);
  RunFor(kInstanceTimerMs);
  EXPECT_EQ(GetForegroundWindow(), main);
}

}  // namespace
