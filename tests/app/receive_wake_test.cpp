// Received text is handled when it arrives, not at the next tick of timer 1:
// one message at once, a long burst in slices with a paint between them and
// no timer in the way, and nothing read again while a prompt opened by a
// handler runs inside the receive.
#include <algorithm>
#include <string>
#include <thread>

#include "app/mainwindow_fixture.h"
#include "platform/modal_script.h"
#include "platform/winsock.h"
#include "scrollback/color_edit_state.h"
#include "session/connection.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

class ReceiveWakeTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
    ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
    server.ReadLines(3, 2000);
    connectedAt = backend->NowMs();
  }
  // Waits in real time until the client's socket holds what the server sent.
  void Arrived() {
    platform::fd_set set;
    FD_ZERO(&set);
    FD_SET(App().socket, &set);
    const timeval wait{2, 0};
    ASSERT_EQ(select(0, &set, nullptr, nullptr, &wait), 1);
  }
  bool HasLine(const std::u16string& text) const {
    const auto lines = LinesOf(App().hwndText);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const auto& line) { return line.first.find(text) != std::u16string::npos; });
  }
  std::size_t Shown() const { return ColorEdit_State(App().hwndText, u"test")->lines.LineCount(); }

  scripted::Server server;
  std::uint64_t connectedAt = 0;
};

TEST_F(ReceiveWakeTest, OneMessageIsHandledBeforeTheNextTick) {
  ASSERT_TRUE(server.Send(":peer!u@h NOTICE tester :hello\r\nPING :now\r\n"));
  ASSERT_NO_FATAL_FAILURE(Arrived());
  const int presents = backend->PresentCount();
  RunFor(2);
  EXPECT_LT(backend->NowMs() - connectedAt, kReceiveTimerMs);
  const auto lines = LinesOf(App().hwndText);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const auto& line) {
    return line.first.find(u"hello") != std::u16string::npos;
  }));
  EXPECT_GT(backend->PresentCount(), presents);  // and on the screen
  EXPECT_EQ(server.ReadLines(1, 2000), "PONG :now\n");
}

TEST_F(ReceiveWakeTest, ABurstGoesOnInSlicesWithAPaintBetweenAndNoTimer) {
  std::string burst;
  constexpr int kLines = 40000;
  for (int i = 0; i < kLines; ++i) burst += ":s 372 tester :- line " + std::to_string(i) + " of the day\r\n";
  RegZapiszLONG(u"maxlines", 0);  // every line of the burst kept, to be checked
  const std::size_t before = Shown();
  // Slices of 2 ms: several of them however fast this machine drains.
  SetReceiveSliceForTest(2);
  std::thread sender([&] { server.Send(burst); });
  ASSERT_NO_FATAL_FAILURE(Arrived());
  const int presentsBefore = backend->PresentCount();
  const std::uint64_t start = backend->NowMs();
  // The virtual clock moves only when the loop has nothing left to do.
  while (Shown() < before + kLines && backend->NowMs() - start < 500) RunFor(1);
  sender.join();
  EXPECT_EQ(Shown(), before + kLines);
  EXPECT_GT(backend->PresentCount() - presentsBefore, 1);  // painted between slices
  EXPECT_FALSE(KillTimer(App().hwndMain, TIMER_CONTINUERECEIVE));
  // Never waiting for a tick: far fewer milliseconds passed than lines came.
  EXPECT_LT(backend->NowMs() - start, 200u);
  const auto lines = LinesOf(App().hwndText);
  EXPECT_EQ(lines[before].first, u"- line 0 of the day");
  EXPECT_EQ(lines.back().first, u"- line 39999 of the day");
}

TEST_F(ReceiveWakeTest, NothingIsReadWhileTheReceiveRunsAModalLoop) {
  // What a handler's prompt does: a loop of its own inside the receive.
  App().receiving = true;
  ASSERT_TRUE(server.Send(":s NOTICE tester :waits\r\n"));
  ASSERT_NO_FATAL_FAILURE(Arrived());
  const std::size_t before = Shown();
  RunFor(50);
  EXPECT_EQ(Shown(), before);
  App().receiving = false;
  // The pass that was running reads on when its prompt closes; here timer 1.
  RunFor(1000);
  EXPECT_EQ(Shown(), before + 1);
}

TEST_F(ReceiveWakeTest, APromptOpenedByAHandlerReadsNothingMoreUntilItCloses) {
  RegZapiszMsg(u"alternick", u"", 128);  // a refused nick goes straight to the prompt
  std::uint64_t waitUntil = 0;
  bool shownDuring = true;
  modaltest::ModalScript prompt(*backend);
  prompt
      .Do([&] {
        server.Send(":s NOTICE tester :during the prompt\r\n");
        Arrived();
        waitUntil = backend->NowMs() + 100;
      })
      .Until([&] { return backend->NowMs() >= waitUntil; })
      .Do([&] { shownDuring = HasLine(u"during the prompt"); })
      .Type(u"third")
      .KeyDown(VK_RETURN);
  prompt.Install();
  ASSERT_TRUE(server.Send(":s 433 * tester :in use\r\n"));
  ASSERT_NO_FATAL_FAILURE(Arrived());
  RunFor(5);
  EXPECT_TRUE(prompt.Finished());
  EXPECT_FALSE(shownDuring);
  EXPECT_EQ(server.ReadLines(1, 2000), "NICK third\n");
  // The pass that opened the prompt reads on once it closed.
  EXPECT_TRUE(HasLine(u"during the prompt"));
}

}  // namespace
