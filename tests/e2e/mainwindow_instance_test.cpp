// Two starts of the real client with the same home: the second hands over
// to the first (with its irc:// link, if any) and ends with status 0 without
// running.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "e2e/child_process.h"
#include "support/scripted_server.h"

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

TEST(SingleInstance, SecondStartHandsItsLinkToTheFirst) {
  scripted::Server server;
  ASSERT_TRUE(server.ok());
  const fs::path dir = fs::temp_directory_path() / ("zorby_instance_link_" + std::to_string(getpid()));
  fs::create_directories(dir / "home" / "data");
  const fs::path home = dir / "home";
  // Listed already, so that no box asks to keep it; no splash screen in the way.
  std::ofstream(home / "data" / "servers.txt") << "Local\t127.0.0.1\t" << server.port() << "\t\r\n";
  Process set({ZORBY_BINARY, "--home", home.string(), "--set", "splashscr=0", "--set", "nick=tester"});
  ASSERT_EQ(set.Wait(5000), 0);
  std::ofstream(dir / "first.txt") << "wait 3000\nquit\n";
  std::ofstream(dir / "second.txt") << "quit\n";

  Process first({ZORBY_BINARY, "--home", home.string(), "--script", (dir / "first.txt").string()});
  ASSERT_TRUE(AppearsWithin(home / "config" / "zorby.fifo", 10000));
  const std::string link = "irc://127.0.0.1:" + std::to_string(server.port()) + "/zorby";
  Process second({ZORBY_BINARY, "--home", home.string(), "--script", (dir / "second.txt").string(), link});
  EXPECT_EQ(second.Wait(5000), 0);
  ASSERT_TRUE(server.Accept(3000)) << "the running client did not connect to the handed link";
  EXPECT_NE(server.ReadLines(3, 2000).find("tester"), std::string::npos);
  server.Send(":srv 001 tester :Welcome\r\n");
  EXPECT_NE(server.ReadLines(1, 2000).find("JOIN #zorby"), std::string::npos);
  EXPECT_EQ(first.Wait(15000), 0);
  fs::remove_all(dir);
}

}  // namespace
