// Two starts of the real client with the same home: the second hands over
// to the first and ends with status 0 without running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/child_process.h"

namespace {

namespace fs = std::filesystem;
using e2e::Process;

bool AppearsWithin(const fs::path& p, int limitMs) {
  for (int waited = 0; waited <= limitMs; waited += 10) {
    if (fs::exists(p)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(SingleInstance, SecondStartOfTheSameHomeEndsAtOnce) {
  const fs::path dir = fs::temp_directory_path() / ("zorby_instance_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path home = dir / "home";
  std::ofstream(dir / "first.txt") << "wait 3000\nquit\n";
  std::ofstream(dir / "second.txt") << "shot " << (dir / "second.png").string() << "\nquit\n";

  Process first({ZORBY_BINARY, "--home", home.string(), "--script", (dir / "first.txt").string()});
  ASSERT_TRUE(AppearsWithin(home / "config" / "zorby.fifo", 10000));
  Process second({ZORBY_BINARY, "--home", home.string(), "--script", (dir / "second.txt").string()});
  EXPECT_EQ(second.Wait(5000), 0);
  EXPECT_FALSE(fs::exists(dir / "second.png"));  // it never ran its own window
  EXPECT_EQ(first.Wait(15000), 0);

  // With the first gone, a start runs by itself.
  Process third({ZORBY_BINARY, "--home", home.string(), "--script", (dir / "second.txt").string()});
  EXPECT_EQ(third.Wait(15000), 0);
  EXPECT_TRUE(fs::exists(dir / "second.png"));
  fs::remove_all(dir);
}

}  // namespace
