// The zorby binary's own command line: options, scripted headless runs, screenshots.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "storage/config.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 stands for a run that did not exit normally; the other values are exit codes.
struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test an empty working folder and runs the binary there through the shell, collecting
// its exit code and both output streams.
class ProcessEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart. Tests within one process
    // reuse the name, which works because TearDown removes the folder.
    dir_ = fs::temp_directory_path() / ("zorby_entry_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string Slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Runs the binary in dir_ with a time limit, so that a hang fails instead of blocking.
  RunResult Zorby(const std::string& args, const std::string& env = "", int limitSeconds = 30) {
    const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
    // The shell splits args, so "--scale 9" arrives as two arguments, and relative names such as
    // "home" or "s.txt" resolve inside dir_. The env assignment stands before timeout, which hands
    // its environment on to the binary.
    const std::string command = "cd '" + dir_.string() + "' && " + env + " timeout " +
                                std::to_string(limitSeconds) + " " + ZORBY_BINARY + " " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
    const int raw = std::system(command.c_str());
    RunResult r;
    // system() returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512 and
    // is unpacked here.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
  }

  fs::path Write(const char* name, const std::string& text) {
    // The temporary stream closes with this statement, so the text is on disk before a run reads
    // it.
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }

  fs::path dir_;
};

TEST_F(ProcessEntry, HelpListsEveryOption) {
  const RunResult r = Zorby("--help");
  EXPECT_EQ(r.status, 0);
  for (const char* option :
       {"--help", "--home DIR", "--scale N", "--size WxH", "--headless", "--script FILE"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(ProcessEntry, BadOptionGivesMessageUsageAndStatus2) {
  // An unknown option, two values that are refused, and an option whose value is missing.
  for (const char* args : {"--bogus", "--scale 9", "--size 10x10", "--scale"}) {
    const RunResult r = Zorby(args);
    EXPECT_EQ(r.status, 2) << args;
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(r.err.rfind("zorby: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("usage: zorby"), std::string::npos) << args;
  }
}

TEST_F(ProcessEntry, ScreenThatCannotStartGivesStatus1) {
  // Without --headless a video driver is needed, and SDL has none of this name.
  const RunResult r = Zorby("--home home", "SDL_VIDEODRIVER=zorby-no-such-driver");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("zorby: cannot start SDL: ", 0), 0u) << r.err;
}

TEST_F(ProcessEntry, HeadlessWithoutScriptIdlesUntilStopped) {
  // The limit of one second is also how long this test takes.
  const RunResult r = Zorby("--home home --headless", "", 1);
  EXPECT_EQ(r.status, 124);  // still running when timeout stopped it
  EXPECT_EQ(r.err, "");
}

TEST_F(ProcessEntry, MalformedScriptStopsBeforeAnythingRuns) {
  // The bad line is the third, so the comment line counts in the reported number. The first shot
  // is valid by itself: a missing before.png shows that the script is checked as a whole before
  // its first step.
  Write("s.txt", "shot before.png\n# fine\ntap 1\nshot after.png\n");
  const RunResult r = Zorby("--home home --script s.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "script s.txt:3: tap takes 2 arguments (X Y), got 1\n");
  EXPECT_FALSE(fs::exists(dir_ / "before.png"));
}

TEST_F(ProcessEntry, ScriptedShotShowsTheClientsStatusTab) {
  // This run stores the setting in "home", and the run below reads it because it names the same
  // folder. Unlike plain --headless, it ends by itself.
  ASSERT_EQ(Zorby("--home home --headless --set splashscr=0").status, 0);
  Write("s.txt", "wait 50\nshot screen.png\n");
  const RunResult r = Zorby("--home home --size 200x260 --script s.txt");
  ASSERT_EQ(r.status, 0) << r.err;

  png_image image{};
  // libpng needs the version before the first call. The format is set after the header is read and
  // before the buffer is sized, as the size depends on it: 200 x 260 x 3 = 156000 bytes.
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir_ / "screen.png").c_str())) << image.message;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << image.message;
  EXPECT_EQ(image.width, 200u);
  EXPECT_EQ(image.height, 260u);
  // The status tab's scrollback fills the middle of the screen in its colour.
  ColourTable colours{};
  // The expected colour comes from the client's own table, so a changed default does not break the
  // test.
  DomyslneKolory(colours);
  const platform::COLORREF back = colours[COL_TEXT_BK];
  // Byte offset of the middle pixel: row 130, column 100 gives (130 * 200 + 100) * 3 = 78300, with
  // red, green and blue in that order.
  const std::size_t middle = (static_cast<std::size_t>(image.height / 2) * image.width + image.width / 2) * 3;
  EXPECT_EQ(rgb[middle], platform::GetRValue(back));
  EXPECT_EQ(rgb[middle + 1], platform::GetGValue(back));
  EXPECT_EQ(rgb[middle + 2], platform::GetBValue(back));
}

}  // namespace
