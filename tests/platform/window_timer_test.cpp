/*
 * Checks timers against the backend's own clock: RunFor and a blocking GetMessage move it forward,
 * so each expected time is exact. Most tests share one path: SetTimer arms a timer, the loop
 * delivers WM_TIMER, and the Timers fixture records the id with the clock reading at that moment.
 * Callback timers go through OnTimer into g_callbacks instead, and the filter tests read messages
 * straight from GetMessage. Expected times count from a clock that stands at 0 when a test starts.
 */
#include "window_fixture.h"

namespace wintest {
namespace {

class Timers : public WindowTest {
 protected:
  // (id, time) of every WM_TIMER the windows got.
  std::vector<std::pair<UINT_PTR, std::uint64_t>> ticks;
  void SetUp() override {
    WindowTest::SetUp();
    // The hook only watches: it returns nullopt for each message, so it never supplies a result of
    // its own. It has to follow the base SetUp.
    Rec().forAll = [this](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      if (m == WM_TIMER) ticks.emplace_back(wp, backend_->NowMs());
      return std::nullopt;
    };
  }
};

TEST_F(Timers, FireOnTimeInDueOrder) {
  HWND w = Top();
  ASSERT_NE(SetTimer(w, 1, 1000, nullptr), 0u);
  ASSERT_NE(SetTimer(w, 2, 300, nullptr), 0u);
  // The end of the span is included: timer 1, due at exactly 1000, must still fire within this
  // call.
  RunFor(1000);
  std::vector<std::pair<UINT_PTR, std::uint64_t>> expected = {{2, 300}, {2, 600}, {2, 900}, {1, 1000}};
  EXPECT_EQ(ticks, expected);
  EXPECT_EQ(backend_->NowMs(), 1000u);
}

TEST_F(Timers, TimersDueAtTheSameTimeFireInTheOrderTheyWereSet) {
  HWND w = Top();
  // The larger id is set first, so an implementation that sorted equal due times by id would fail
  // here.
  SetTimer(w, 5, 100, nullptr);
  SetTimer(w, 3, 100, nullptr);
  RunFor(100);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].first, 5u);
  EXPECT_EQ(ticks[1].first, 3u);
}

TEST_F(Timers, KillTimerStopsIt) {
  HWND w = Top();
  SetTimer(w, 1, 100, nullptr);
  // 250 ms covers the ticks at 100 and 200. The next one, due at 300, is still ahead when the
  // timer is killed.
  RunFor(250);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_TRUE(KillTimer(w, 1));
  RunFor(1000);
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_FALSE(KillTimer(w, 1));  // already gone
}

TEST_F(Timers, SettingTheSameIdAgainRestartsIt) {
  HWND w = Top();
  SetTimer(w, 1, 100, nullptr);
  RunFor(50);
  // Replaces the timer due at 100 and counts from now: 50 + 500 = 550. The run ends at 650, before
  // a second tick at 1050.
  SetTimer(w, 1, 500, nullptr);
  RunFor(600);
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].second, 550u);
}

TEST_F(Timers, AClockJumpFiresOnceNotOncePerInterval) {
  HWND w = Top();
  SetTimer(w, 1, 100, nullptr);
  // Jumps over ten intervals without handling messages in between. The pump then delivers one
  // WM_TIMER, and the following 100 ms bring just one more, so missed ticks are not made up later.
  backend_->AdvanceClock(1000);
  PumpMessages();
  EXPECT_EQ(ticks.size(), 1u);
  RunFor(100);
  EXPECT_EQ(ticks.size(), 2u);
}

TEST_F(Timers, DestroyedWindowLosesItsTimers) {
  HWND w = Top();
  SetTimer(w, 1, 100, nullptr);
  DestroyWindow(w);
  RunFor(500);
  EXPECT_TRUE(ticks.empty());
}

// At namespace scope because OnTimer is a plain function and can capture nothing. The test clears
// it before use.
std::vector<std::pair<UINT_PTR, DWORD>> g_callbacks;
void OnTimer(HWND, UINT msg, UINT_PTR id, DWORD time) {
  EXPECT_EQ(msg, WM_TIMER);
  g_callbacks.emplace_back(id, time);
}

TEST_F(Timers, CallbackTimersCallTheCallbackNotTheWindow) {
  g_callbacks.clear();
  HWND w = Top();
  SetTimer(w, 4, 200, OnTimer);
  // Without a window the id is chosen by the call, so the returned value is the one to compare and
  // to kill.
  UINT_PTR threadId = SetTimer(nullptr, 0, 300, OnTimer);
  ASSERT_NE(threadId, 0u);
  RunFor(600);
  // Both timers are due at 600, and timer 4 comes first because it was set first.
  std::vector<std::pair<UINT_PTR, DWORD>> expected = {
      {4, 200}, {threadId, 300}, {4, 400}, {4, 600}, {threadId, 600}};
  EXPECT_EQ(g_callbacks, expected);
  EXPECT_TRUE(ticks.empty());
  EXPECT_TRUE(KillTimer(nullptr, threadId));
}

// A modal loop, as a dialog runs it, ended by a timer: timers of other
// windows keep firing inside it.
TEST_F(Timers, TimersKeepFiringInsideAModalLoop) {
  // The WM_APP handler stays on the stack while the modal loop runs, so main's handler is entered
  // again from inside it. Main ticks at 100, 200 and so on up to 1000. Both timers are due at
  // 1000, but main's was set first, so its tenth tick is counted before timer 9 sets done.
  HWND main = Top();
  HWND dialog = Top();
  bool done = false;
  int mainTicksInside = 0;
  bool inside = false;
  Rec().handlers[main] = [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && inside) ++mainTicksInside;
    if (m == WM_APP) {
      inside = true;
      SetTimer(dialog, 9, 1000, nullptr);
      RunModalLoop([](void* d) { return *static_cast<bool*>(d); }, &done);
      inside = false;
    }
    return std::nullopt;
  };
  Rec().handlers[dialog] = [&](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER && wp == 9) {
      KillTimer(h, 9);
      done = true;
    }
    return std::nullopt;
  };
  SetTimer(main, 1, 100, nullptr);
  PostMessage(main, WM_APP, 0, 0);
  PumpMessages();
  EXPECT_TRUE(done);
  EXPECT_EQ(mainTicksInside, 10);
  EXPECT_EQ(backend_->NowMs(), 1000u);
}

TEST_F(Timers, RunForStopsAtQuitAndLeavesIt) {
  HWND w = Top();
  Rec().handlers[w] = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) PostQuitMessage(4);
    return std::nullopt;
  };
  SetTimer(w, 1, 200, nullptr);
  // True means a quit ended the run early, at 200 instead of 1000. The quit message stays queued,
  // so the GetMessage below still returns false with exit code 4.
  EXPECT_TRUE(RunFor(1000));
  EXPECT_EQ(backend_->NowMs(), 200u);
  MSG m;
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 4u);
}

TEST_F(Timers, GetMessageWaitsForTheNextTimerWithoutSpinning) {
  HWND w = Top();
  SetTimer(w, 1, 5000, nullptr);
  // Clears pending work first, so the present count is settled and the timer is all GetMessage has
  // to wait for.
  PumpMessages();
  int presentsBefore = backend_->PresentCount();
  MSG m;
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(backend_->NowMs(), 5000u);                  // one wait of exactly the time left
  EXPECT_EQ(backend_->PresentCount(), presentsBefore);  // nothing changed, nothing presented
}

}  // namespace
}  // namespace wintest

namespace wintest {
namespace {

class TimerFilters : public WindowTest {};

TEST_F(TimerFilters, AFilteredLoopWaitsForItsOwnTimersOnly) {
  HWND a = Top();
  HWND b = Top();
  PumpMessages();
  SetTimer(a, 1, 100, nullptr);
  SetTimer(b, 2, 300, nullptr);
  MSG m;
  // Timer 1 of a comes due first but a loop for b must not spin on it.
  ASSERT_TRUE(GetMessage(&m, b, 0, 0));
  EXPECT_EQ(m.hwnd, b);
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(backend_->NowMs(), 300u);
}

}  // namespace
}  // namespace wintest
