// Tap-and-hold: held still for the hold time, lifted or moved early, a
// secondary click, timers during the hold, and the feedback ring.
#include <optional>
#include <sstream>

#include "backend/headless/script_parser.h"
#include "backend/headless/script_runner.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using Kind = InputEvent::Kind;

// The window under test calls SHRecognizeGesture from inside its own WM_LBUTTONDOWN handler, so
// the hold runs nested in the test's message pump. The handler leaves the return value and the
// clock readings in the fields below, and the tests check them once the pump is back.
class GestureTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    win_ = Solid(u"w", 20, 40, 200, 200);
    ASSERT_NE(win_, nullptr);
    // Creating the window queues messages of its own. They are pumped before the handler goes in,
    // and the Clear at the end of SetUp empties the record, so Count starts from zero in the test
    // body.
    PumpMessages();
    wintest::Rec().handlers[win_] = [this](HWND hwnd, UINT msg, WPARAM,
                                           LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != WM_LBUTTONDOWN) return std::nullopt;
      SHRGINFO info;
      info.cbSize = kShRgInfoSize;
      info.hwndClient = hwnd;
      info.ptDown = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Read when the press arrives, not when the handler is installed, so a test may change
      // flags_ after SetUp, as ALongDelayWaitsLonger does.
      info.dwFlags = flags_;
      downAt_ = backend_->NowMs();
      results_.push_back(SHRecognizeGesture(&info));
      returnedAt_ = backend_->NowMs();
      // Taken right after the recogniser returns, so ticks delivered later by the outer pump are
      // not counted.
      timersDuringHold_ = static_cast<int>(WindowsThatGot(WM_TIMER).size());
      return 0;
    };
    Clear();
  }

  int Count(UINT msg) const { return static_cast<int>(WindowsThatGot(msg).size()); }

  HWND win_ = nullptr;
  DWORD flags_ = SHRG_RETURNCMD;
  std::vector<DWORD> results_;
  std::uint64_t downAt_ = 0;
  std::uint64_t returnedAt_ = 0;
  int timersDuringHold_ = 0;
};

TEST_F(GestureTest, HeldStillIsRecognisedAfterTheHoldTimeAndTheContextMenuFollows) {
  Timeline({{0, Stylus(Kind::StylusDown, 60, 90)}, {2000, Stylus(Kind::StylusUp, 60, 90)}});
  PumpMessages();
  ASSERT_EQ(results_, std::vector<DWORD>{GN_CONTEXTMENU});
  // The lift comes at 2000 ms, so a return after at least kHoldMs but before 2000 shows that the
  // hold time ended the wait and not the lift.
  EXPECT_GE(returnedAt_ - downAt_, static_cast<std::uint64_t>(kHoldMs));
  EXPECT_LT(returnedAt_ - downAt_, 2000u);
  auto menus = Only({WM_CONTEXTMENU});
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0].hwnd, win_);
  EXPECT_EQ(menus[0].wParam, reinterpret_cast<WPARAM>(win_));
  // The window stands at 20, 40, so values relative to its corner would be 40 and 50 here.
  EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), 60);  // screen coordinates
  EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), 90);
}

TEST_F(GestureTest, LiftedBeforeTheHoldTimeIsNoGestureAndTheLiftReachesTheWindow) {
  Timeline({{0, Stylus(Kind::StylusDown, 60, 90)}, {300, Stylus(Kind::StylusUp, 60, 90)}});
  RunFor(1000);
  ASSERT_EQ(results_, std::vector<DWORD>{0});
  // Exact equality works because both readings come from the backend's clock: the recogniser has
  // to return at the very time of the lift, 300, without waiting out the rest of the hold.
  EXPECT_EQ(returnedAt_ - downAt_, 300u);
  EXPECT_EQ(Count(WM_CONTEXTMENU), 0);
  auto ups = Only({WM_LBUTTONUP});
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0].hwnd, win_);
}

// Both events are queued before the pump starts, so the lift is already waiting when the press is
// handled. The clock must not advance at all, and the lift must still reach the window afterwards.
TEST_F(GestureTest, AQuickTapReturnsAtOnce) {
  backend_->Push(Stylus(Kind::StylusDown, 60, 90));
  backend_->Push(Stylus(Kind::StylusUp, 60, 90));
  PumpMessages();
  ASSERT_EQ(results_, std::vector<DWORD>{0});
  EXPECT_EQ(returnedAt_, downAt_);
  EXPECT_EQ(Count(WM_LBUTTONUP), 1);
}

// An offset from the press point 60, 90 and the value the recogniser should return. The expected
// value also picks the message counts: nonzero means one context menu and no move left over, zero
// the reverse.
struct MoveCase {
  const char* name;
  int dx;
  int dy;
  DWORD expected;
};

class GestureMoveTest : public GestureTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GestureMoveTest, MovingFurtherThanTheSlopCancels) {
  const MoveCase c = GetParam();
  // The move comes at 200 ms, inside the hold time. For UpwardMoveCancels the stylus goes from 60,
  // 90 to 60, 78 and stays there until 1500.
  Timeline({{0, Stylus(Kind::StylusDown, 60, 90)},
            {200, Stylus(Kind::StylusMove, 60 + c.dx, 90 + c.dy)},
            {1500, Stylus(Kind::StylusUp, 60 + c.dx, 90 + c.dy)}});
  RunFor(2000);
  ASSERT_EQ(results_, std::vector<DWORD>{c.expected});
  EXPECT_EQ(Count(WM_CONTEXTMENU), c.expected ? 1 : 0);
  // A move that cancels stays queued for the window.
  EXPECT_EQ(Count(WM_MOUSEMOVE), c.expected ? 0 : 1);
}

// The pair around kHoldSlopPixels fixes the comparison: a move of exactly the slop still holds,
// one pixel more cancels. The negative offsets catch a comparison that forgets the absolute value,
// since -12 is less than any positive slop. The names become test names, so they must be unique
// and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Moves, GestureMoveTest,
    ::testing::Values(MoveCase{"SmallMoveStillHolds", 3, -2, GN_CONTEXTMENU},
                      MoveCase{"MoveOfTheSlopStillHolds", kHoldSlopPixels, 0, GN_CONTEXTMENU},
                      MoveCase{"OnePixelPastTheSlopCancels", kHoldSlopPixels + 1, 0, 0},
                      MoveCase{"UpwardMoveCancels", 0, -12, 0}, MoveCase{"DiagonalMoveCancels", -30, 30, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// One event stands for the whole click. results_ is filled only on WM_LBUTTONDOWN, so the click
// has to arrive as a left press, and the recogniser must then answer without the clock moving.
TEST_F(GestureTest, ASecondaryClickIsTheGestureAtOnce) {
  InputEvent right = Stylus(Kind::SecondaryClick, 70, 100);
  backend_->Push(right);
  PumpMessages();
  ASSERT_EQ(results_, std::vector<DWORD>{GN_CONTEXTMENU});
  EXPECT_EQ(returnedAt_, downAt_);
  auto menus = Only({WM_CONTEXTMENU});
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), 70);
  EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), 100);
}

TEST_F(GestureTest, TimersKeepFiringWhileTheStylusIsHeld) {
  // Set before the press, so ticks fall due while the handler is still inside the recogniser. They
  // reach the window only if the recogniser's own wait dispatches messages.
  ASSERT_NE(SetTimer(win_, 7, 100, nullptr), 0u);
  Timeline({{0, Stylus(Kind::StylusDown, 60, 90)}, {5000, Stylus(Kind::StylusUp, 60, 90)}});
  PumpMessages();
  ASSERT_EQ(results_, std::vector<DWORD>{GN_CONTEXTMENU});
  // One tick fewer than the whole 100 ms periods in the hold is accepted, so the check does not
  // hang on where the hold starts and ends between two ticks.
  EXPECT_GE(timersDuringHold_, kHoldMs / 100 - 1);
}

TEST_F(GestureTest, ALongDelayWaitsLonger) {
  // A lift at 800 ms must still be too early with SHRG_LONGDELAY. The case tells the two delays
  // apart only while kHoldMs stays below 800.
  flags_ = SHRG_RETURNCMD | SHRG_LONGDELAY;
  Timeline({{0, Stylus(Kind::StylusDown, 60, 90)}, {800, Stylus(Kind::StylusUp, 60, 90)}});
  RunFor(1500);
  EXPECT_EQ(results_, std::vector<DWORD>{0});
}

TEST_F(GestureTest, NoStylusDownMeansNoGesture) {
  // The message is sent directly, with no stylus event behind it. The recogniser must look at the
  // real stylus state and return at once, not trust the message and wait for the hold time.
  EXPECT_EQ(SendMessage(win_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)), 0);
  EXPECT_EQ(results_, std::vector<DWORD>{0});
  EXPECT_EQ(returnedAt_, downAt_);
}

TEST_F(GestureTest, RefusesABadRecord) {
  // Called directly, outside any handler. The wrong size comes with a good window and the bad
  // window with a good size, so each error code has a single cause.
  SHRGINFO info;
  info.cbSize = 8;
  info.hwndClient = win_;
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  info.cbSize = kShRgInfoSize;
  info.hwndClient = reinterpret_cast<HWND>(0x10);
  EXPECT_EQ(SHRecognizeGesture(&info), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(SHRecognizeGesture(nullptr), 0u);
}

TEST_F(GestureTest, TheRingFillsWhileHeldAndIsGoneAfterwards) {
  // The ring's top dot is 14 pixels above the point.
  COLORREF during = 0;
  // Replaces the handler from SetUp, so downAt_, returnedAt_ and timersDuringHold_ stay zero in
  // this test.
  wintest::Rec().handlers[win_] = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (msg == WM_TIMER) {
      // Samples the screen from a tick that runs during the hold. The 450 is compared with the
      // backend's clock itself, not with the time since the press, and each later tick overwrites
      // the sample.
      if (backend_->NowMs() >= 450) during = ScreenPixel(100, 120 - 14);
      return 0;
    }
    if (msg != WM_LBUTTONDOWN) return std::nullopt;
    SHRGINFO info;
    info.cbSize = kShRgInfoSize;
    info.hwndClient = hwnd;
    info.ptDown = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    info.dwFlags = SHRG_RETURNCMD;
    results_.push_back(SHRecognizeGesture(&info));
    return 0;
  };
  UpdateWindow(win_);
  // The baseline: the pixel at 120 - 14 = 106 shows the window's own colour before the press, so a
  // different colour during the hold must come from the ring.
  ASSERT_EQ(ScreenPixel(100, 106), kSolid);
  ASSERT_NE(SetTimer(win_, 3, 50, nullptr), 0u);
  Timeline({{0, Stylus(Kind::StylusDown, 100, 120)}, {3000, Stylus(Kind::StylusUp, 100, 120)}});
  PumpMessages();
  ASSERT_EQ(results_, std::vector<DWORD>{GN_CONTEXTMENU});
  EXPECT_NE(during, kSolid);
  // The timer is stopped first, then the pump lets pending painting finish before the pixel is
  // compared with the baseline.
  KillTimer(win_, 3);
  PumpMessages();
  EXPECT_EQ(ScreenPixel(100, 106), kSolid);
}

TEST_F(GestureTest, AScriptedHoldIsTheGestureAndATapIsNot) {
  std::istringstream in("tap 60 90\nhold 80 120\nquit\n");
  std::vector<ScriptStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScript(in, "hold.txt", steps, error)) << error;
  ScriptRunner runner(*backend_, std::move(steps), "hold.txt");
  runner.Attach();
  auto& handler = wintest::Rec().handlers[win_];
  // handler refers to the map slot that is about to be overwritten, so the old function is copied
  // out first. Capturing the reference instead would make the new handler call itself without end.
  auto gesture = handler;
  handler = [gesture](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // The loop below ends only when GetMessage meets WM_QUIT, which this posts when the window is
    // destroyed.
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return gesture(hwnd, msg, wParam, lParam);
  };
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
  // Two presses give two results in script order: 0 for the tap, then the gesture for the hold.
  // The single context menu carries the hold's point, 80, 120.
  EXPECT_EQ(results_, (std::vector<DWORD>{0, GN_CONTEXTMENU}));
  auto menus = Only({WM_CONTEXTMENU});
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(menus[0].lParam), 80);
  EXPECT_EQ(GET_Y_LPARAM(menus[0].lParam), 120);
}

}  // namespace
}  // namespace shelltest
