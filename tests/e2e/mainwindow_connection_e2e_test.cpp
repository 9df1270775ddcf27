// The real main window against a real ngircd and a flooding scripted server:
// File -> Connect, the status tab's view, Disconnect, and a burst drained
// while the window keeps painting and its timers keep firing.
#include <chrono>
#include <string>
#include <thread>

#include "app/mainwindow_fixture.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/textconv.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr int kConnect = 40008;
#ifdef __SANITIZE_ADDRESS__
// A sanitizer build paints and stores lines far slower; the full flood of
// 100,000 lines runs there against the test window (connection_e2e_test).
constexpr int kFloodLines = 20000;
#else
constexpr int kFloodLines = 100000;
#endif

class MainWindowE2ETest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
  }
  bool HasStatus(const std::u16string& part) const {
    for (const auto& line : StatusLines()) {
      if (line.first.find(part) != std::u16string::npos) return true;
    }
    return false;
  }
  std::size_t StatusCount() const {
    ColorEditState* st = ColorEdit_State(App().hwndText, u"test");
    return st ? st->lines.LineCount() : 0;
  }
  // Runs the window until pred holds or the bound passes.
  template <typename Pred>
  bool RunUntil(Pred pred, std::chrono::seconds bound = std::chrono::seconds(20)) {
    return e2e::RunUntil(pred, bound);
  }
};

TEST_F(MainWindowE2ETest, FileConnectRegistersWithNgircdAndDisconnectEndsIt) {
  e2e::Ngircd ircd;
  ASSERT_TRUE(ircd.ok()) << ircd.Output();
  UsePort(ircd.port());
  Start();
  Command(kConnect);
  ASSERT_NE(App().socket, -1);
  ASSERT_TRUE(RunUntil([&] { return HasStatus(u"Welcome to the Internet Relay Network tester!"); }))
      << ircd.Output();
  EXPECT_TRUE(HasStatus(u"*** Connecting to 127.0.0.1 (" + FromUtf8(std::to_string(ircd.port())) + u")"));
  Command(kConnect);  // now "Disconnect"
  ASSERT_TRUE(RunUntil([&] { return App().socket == -1; }));
  EXPECT_EQ(StatusLines().back().first, u"*** Disconnected");
}

class MainWindowFloodE2ETest : public MainWindowE2ETest {
 protected:
  void SetUp() override {
    MainWindowE2ETest::SetUp();
    // Real time: the drain's slices and the window's timers share the clock.
    backend = &InstallHeadlessBackend(240, 320, HeadlessBackend::Clock::Real);
    RegisterBuiltInResources();
    RegZapiszLONG(u"maxlines", 0);  // every line of the flood kept, to be checked
  }
};

TEST_F(MainWindowFloodE2ETest, AFloodIsDrainedWithoutLossWhileTheWindowPaints) {
  constexpr int kLines = kFloodLines;
  scripted::Server server;
  UsePort(server.port());
  Start();
  Command(kConnect);
  ASSERT_TRUE(server.Accept(3000));
  server.ReadLines(3, 3000);
  const std::size_t before = StatusCount();
  std::string flood;
  for (int i = 0; i < kLines; ++i) flood += "NOTICE AUTH :*** line " + std::to_string(i) + "\r\n";
  std::thread sender([&] { server.Send(flood); });
  int presentsMidDrain = 0;
  int lastPresents = backend->PresentCount();
  // Looked at every few milliseconds: a fast machine drains it all in a
  // fraction of a second.
  const bool all = e2e::RunUntil(
      [&] {
        const std::size_t n = StatusCount() - before;
        if (n > 0 && n < static_cast<std::size_t>(kLines) && backend->PresentCount() != lastPresents)
          ++presentsMidDrain;
        lastPresents = backend->PresentCount();
        return n == static_cast<std::size_t>(kLines);
      },
      std::chrono::seconds(100), 2, 0);
  sender.join();
  ASSERT_TRUE(all) << StatusCount() - before;
  const auto lines = StatusLines();
  for (int i = 0; i < kLines; ++i) {
    ASSERT_EQ(lines[before + i].first, u"line " + FromUtf8(std::to_string(i)));
  }
  EXPECT_GT(presentsMidDrain, 0);
  EXPECT_EQ(App().connected, 1);
}

}  // namespace
