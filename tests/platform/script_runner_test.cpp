/*
 * Runs parsed scripts against a headless backend and checks the input events, timing and
 * screenshots that result. Load parses the text and attaches a ScriptRunner to the backend, after
 * which the test pulls events with WaitEvent, either directly or through RunToQuit. The clock is
 * virtual, so holds and waits of many milliseconds are measured with NowMs without depending on
 * real time. Events are noted as Seen records, which the tests compare with the expected order,
 * positions and times.
 */
#include "backend/headless/script_runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "backend/headless/headless_backend.h"
#include "services/png_writer.h"

namespace platform {
namespace {

using Kind = InputEvent::Kind;

struct Seen {
  Kind kind;
  int x = 0, y = 0;
  UINT code = 0;  // vk or command id
  std::u16string text;
  // Backend time in milliseconds, read just after the event was delivered.
  std::uint64_t at = 0;
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("zorby_runner_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The text has to parse, as runner_ is only set after that check. The name "t.txt" reappears in
  // the runner's error messages.
  void Load(const std::string& text) {
    std::istringstream in(text);
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript(in, "t.txt", steps, error)) << error;
    runner_ = std::make_unique<ScriptRunner>(backend_, std::move(steps), "t.txt");
    runner_->Attach();
  }

  // Pumps the backend as a message loop would, waiting at most timeoutMs per
  // call, until the first Quit (bounded in calls, so a fault cannot hang).
  std::vector<Seen> RunToQuit(int timeoutMs = 50) {
    // A false return from WaitEvent means the timeout passed without input. It is counted in
    // idleCalls_, which lets tests prove that control came back to the loop during a long step.
    std::vector<Seen> seen;
    for (int calls = 0; calls < 10000; ++calls) {
      InputEvent e;
      if (!backend_.WaitEvent(e, timeoutMs)) {
        ++idleCalls_;
        continue;
      }
      seen.push_back(Seen{e.kind, e.x, e.y, e.kind == Kind::Command ? e.id : e.vk, e.text, backend_.NowMs()});
      if (e.kind == Kind::Quit) return seen;
    }
    ADD_FAILURE() << "no Quit";
    return seen;
  }

  std::string Path(const char* name) const { return (dir_ / name).string(); }

  // Declared before runner_, which refers to it, so that it is destroyed after the runner.
  HeadlessBackend backend_{240, 320, HeadlessBackend::Clock::Virtual};
  std::unique_ptr<ScriptRunner> runner_;
  std::filesystem::path dir_;
  int idleCalls_ = 0;
};

TEST_F(ScriptRunnerTest, CommandsBecomeEventsInOrder) {
  Load("tap 10 20\nkey Enter\ntype hi\ncommand 40001\nkey z\n");
  const std::vector<Seen> seen = RunToQuit();
  // A tap or a key gives two events, while typed text arrives as one. The script has no quit line,
  // so the closing Quit shows that running out of steps ends the run too.
  const std::vector<std::pair<Kind, UINT>> expected = {
      {Kind::StylusDown, 0},  {Kind::StylusUp, 0},  {Kind::KeyDown, 13}, {Kind::KeyUp, 13}, {Kind::Text, 0},
      {Kind::Command, 40001}, {Kind::KeyDown, 'Z'}, {Kind::KeyUp, 'Z'},  {Kind::Quit, 0}};
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].first) << i;
    EXPECT_EQ(seen[i].code, expected[i].second) << i;
  }
  EXPECT_EQ(seen[0].x, 10);
  EXPECT_EQ(seen[1].y, 20);
  EXPECT_EQ(seen[4].text, u"hi");
  EXPECT_TRUE(runner_->Finished());
  EXPECT_FALSE(runner_->Failed());
}

TEST_F(ScriptRunnerTest, HoldKeepsTheStylusDownForTheGestureTime) {
  Load("hold 30 40\ntap 1 1\n");
  const std::vector<Seen> seen = RunToQuit();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0].kind, Kind::StylusDown);
  EXPECT_EQ(seen[1].kind, Kind::StylusUp);
  EXPECT_EQ(seen[1].x, 30);
  EXPECT_GE(seen[1].at - seen[0].at, static_cast<std::uint64_t>(ScriptRunner::kHoldMs));
  // The wait handed the clock back in slices no longer than the caller's timeout.
  EXPECT_GE(idleCalls_, ScriptRunner::kHoldMs / 50);
}

TEST_F(ScriptRunnerTest, DragMovesInSmallStepsToTheEnd) {
  Load("drag 0 10 10 10\n");
  const std::vector<Seen> seen = RunToQuit();
  ASSERT_EQ(seen.size(), 6u);  // down, 3 moves (ceil 10/4), up, quit
  EXPECT_EQ(seen[0].kind, Kind::StylusDown);
  // The 10 pixels are split into three equal parts and rounded to the nearest pixel: 3.33 gives 3,
  // 6.67 gives 7, and the last move lands exactly on 10.
  const int xs[] = {3, 7, 10};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(seen[1 + i].kind, Kind::StylusMove);
    EXPECT_EQ(seen[1 + i].x, xs[i]);
    EXPECT_EQ(seen[1 + i].y, 10);
    EXPECT_GT(seen[1 + i].at, seen[i].at);  // time passes between moves
  }
  EXPECT_EQ(seen[4].kind, Kind::StylusUp);
  EXPECT_EQ(seen[4].x, 10);
}

TEST_F(ScriptRunnerTest, WaitGivesNoInputForItsTimeButReturnsToTheCaller) {
  Load("key a\nwait 1000\nkey b\n");
  const std::vector<Seen> seen = RunToQuit(100);
  // The events are a down, a up, b down, b up and Quit, so the gap between entries 1 and 2 is the
  // wait. The upper bound allows less than one extra 100 ms slice.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_GE(seen[2].at - seen[1].at, 1000u);
  EXPECT_LT(seen[2].at - seen[1].at, 1100u);
  EXPECT_GE(idleCalls_, 10);  // timers get their turns
}

// A timeout of 0 is a poll: it can finish a step that has begun but cannot start one. Both 50 and
// -1 let the next step start. Without this, a caller peeking for more input during a tap would
// receive the following key too early.
TEST_F(ScriptRunnerTest, LookAheadPollsGetTheRestOfAStepButNeverTheNextStep) {
  Load("tap 10 20\nkey a\n");
  InputEvent e;
  EXPECT_FALSE(backend_.WaitEvent(e, 0));  // nothing begins on a poll
  ASSERT_TRUE(backend_.WaitEvent(e, 50));
  EXPECT_EQ(e.kind, Kind::StylusDown);
  ASSERT_TRUE(backend_.WaitEvent(e, 0));
  EXPECT_EQ(e.kind, Kind::StylusUp);
  EXPECT_FALSE(backend_.WaitEvent(e, 0));  // key a waits for the caller to be idle
  ASSERT_TRUE(backend_.WaitEvent(e, -1));
  EXPECT_EQ(e.kind, Kind::KeyDown);
  EXPECT_EQ(backend_.NowMs(), 0u);  // no time passed for any of it
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAndIsRepeatedIfIgnored) {
  Load("quit\nkey a\n");
  EXPECT_EQ(RunToQuit().size(), 1u);
  const std::uint64_t first = backend_.NowMs();
  // The second loop stands for a program that ignored Quit and went on pumping. It must get one
  // more Quit after the repeat delay, and no key event.
  const std::vector<Seen> again = RunToQuit();
  ASSERT_EQ(again.size(), 1u);  // the line after quit never runs
  EXPECT_GE(backend_.NowMs() - first, static_cast<std::uint64_t>(ScriptRunner::kQuitRepeatMs));
}

TEST_F(ScriptRunnerTest, ShotWritesTheLastPresentedScreen) {
  Load(std::string("shot ") + Path("blank.png") + "\nkey a\nshot " + Path("drawn.png") + "\n");
  InputEvent e;
  // This call returns the key press, so the first shot is already on disk before Present supplies
  // any picture. The second shot is taken later, inside RunToQuit.
  ASSERT_TRUE(backend_.WaitEvent(e, 50));  // the blank shot is taken on the way to key a
  Surface screen(240, 320, 0xFFFFFF);
  screen.at(5, 7) = 0x00FF00;
  backend_.Present(screen);
  RunToQuit();
  Surface blank, drawn;
  ASSERT_TRUE(ReadPng(Path("blank.png"), blank));
  EXPECT_EQ(blank.width, 240);
  EXPECT_EQ(blank.height, 320);
  // Before the first Present, a shot has the full screen size and zero pixels.
  EXPECT_EQ(blank.at(5, 7), 0u);
  ASSERT_TRUE(ReadPng(Path("drawn.png"), drawn));
  EXPECT_EQ(drawn.pixels, screen.pixels);
}

TEST_F(ScriptRunnerTest, ShotThatCannotBeWrittenStopsTheRun) {
  Load("key a\nshot /nonexistent/zorby/x.png\nkey b\n");
  const std::vector<Seen> seen = RunToQuit();
  ASSERT_EQ(seen.size(), 3u);  // key a down/up, then quit: key b never runs
  EXPECT_EQ(seen[2].kind, Kind::Quit);
  EXPECT_TRUE(runner_->Failed());
  // rfind with position 0 tests only whether the message starts with this text, so the system's
  // reason after the colon may vary.
  EXPECT_EQ(runner_->Error().rfind("script t.txt:2: cannot write /nonexistent/zorby/x.png: ", 0), 0u)
      << runner_->Error();
}

}  // namespace
}  // namespace platform
