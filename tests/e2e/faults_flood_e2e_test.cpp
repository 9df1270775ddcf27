// A scripted server sends 100,000 lines as fast as the socket takes them:
// all reach the status view in order, and the window keeps taking typed
// input and firing timers while the burst drains.
#include <atomic>
#include <string>
#include <thread>

#include "e2e/faults_fixture.h"
#include "session/connection.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

#ifdef __SANITIZE_ADDRESS__
// A sanitizer build paints and stores lines some twenty times slower: a
// smaller burst keeps the test within its time (the full 100,000 still runs
// against the test window in connection_e2e_test there).
constexpr int kLines = 30000;
#else
constexpr int kLines = 100000;
#endif
// Room for a sanitizer build on a loaded machine.
constexpr auto kFloodBound = std::chrono::seconds(120);

std::atomic<int> g_ticks{0};
std::size_t g_linesAtTick = 0;
std::size_t g_ticksMidDrain = 0;
// The typed character: pushed once the burst has begun, and the lines shown
// when the input line first holds it, both seen from a timer, which runs
// between the drain's slices.
platform::HeadlessBackend* g_backend = nullptr;
bool g_typed = false;
std::size_t g_linesWhenTypedShown = 0;

std::size_t ShownLines() {
  ColorEditState* st = ColorEdit_State(App().hwndText, u"test");
  return st ? st->lines.LineCount() : 0;
}

class FaultsFloodTest : public FaultsTest {
 protected:
  void SetUp() override {
    FaultsTest::SetUp();
    // Real time: the drain's slices and the timers share one clock.
    backend = &InstallHeadlessBackend(240, 320, HeadlessBackend::Clock::Real);
    RegisterBuiltInResources();
    RegZapiszLONG(u"maxlines", 0);  // every line of the flood kept, to be checked
    g_ticks = 0;
    g_ticksMidDrain = 0;
  }
};

TEST_F(FaultsFloodTest, AFloodArrivesInOrderWhileTypingAndTimersAreHandled) {
  scripted::Server server;
  UsePort(server.port());
  Start();
  Command(kConnectCommand);
  ASSERT_TRUE(server.Accept(3000));
  server.ReadLines(3, 3000);
  const std::size_t before = StatusCount();
  std::string flood;
  for (int i = 0; i < kLines; ++i) flood += "NOTICE AUTH :*** flood " + std::to_string(i) + "\r\n";
  std::thread sender([&] { server.Send(flood); });

  constexpr UINT_PTR kWatchTimer = 9;
  g_backend = backend;
  g_typed = false;
  g_linesWhenTypedShown = 0;
  g_linesAtTick = ShownLines();
  ASSERT_NE(SetTimer(App().hwndMain, kWatchTimer, 1,
                     [](HWND, UINT, UINT_PTR, DWORD) {
                       const std::size_t n = ShownLines();
                       if (n > g_linesAtTick && n < kLines) ++g_ticksMidDrain;
                       if (!g_typed && n > g_linesAtTick) {
                         InputEvent text;
                         text.kind = InputEvent::Kind::Text;
                         text.text = u"x";
                         g_backend->Push(text);
                         g_typed = true;
                       } else if (g_typed && g_linesWhenTypedShown == 0 &&
                                  GetWindowTextLength(App().hwndEdit) == 1) {
                         g_linesWhenTypedShown = n;
                       }
                       g_linesAtTick = n;
                       ++g_ticks;
                     }),
            0u);
  SetFocus(App().hwndEdit);
  const std::size_t shownBefore = ShownLines();
  // Slices of 2 ms: the burst spans many of them however fast this machine
  // drains it, so what happens between slices is seen.
  SetReceiveSliceForTest(2);
  const bool all =
      RunUntil([&] { return StatusCount() - before == static_cast<std::size_t>(kLines); }, kFloodBound, 10);
  sender.join();
  KillTimer(App().hwndMain, kWatchTimer);
  ASSERT_TRUE(all) << StatusCount() - before;

  const auto lines = StatusTexts();
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(lines[before + i], u"flood " + Num(i));
  // The typed character was in the input line before the burst was through.
  EXPECT_EQ(EditText(), u"x");
  EXPECT_GT(g_linesWhenTypedShown, shownBefore);
  EXPECT_LT(g_linesWhenTypedShown, shownBefore + static_cast<std::size_t>(kLines));
  EXPECT_GT(g_ticksMidDrain, 0u);
  EXPECT_EQ(App().connected, 1);
}

}  // namespace
