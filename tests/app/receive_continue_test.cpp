// The continuation of a drained burst on a socket the loop does not watch:
// at once when nothing else waits, after the waiting input, timers and
// paints otherwise.
#include <string>

#include "app/client_fixture.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

class ReceiveContinueTest : public clienttest::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
    UsePort(server.port());
    ASSERT_NE(Connect(), -1);
    ASSERT_TRUE(server.Accept(3000));
    server.ReadLines(3, 3000);
    UnwatchReceive(App().socket);
    ASSERT_TRUE(server.Send(":s 001 me :waiting\r\n"));
    PumpMessages();  // whatever creation left to paint
  }
  bool Shown() const { return StatusTexts().back() == u"waiting"; }
  scripted::Server server;
};

TEST_F(ReceiveContinueTest, WithNothingElseWaitingTheDrainGoesOnAtOnce) {
  ContinueReceive(App(), przetwarzaj);
  EXPECT_TRUE(Shown());
}

TEST_F(ReceiveContinueTest, WaitingInputGoesFirstAndTheDrainFollowsRightAfter) {
  InputEvent key;
  key.kind = InputEvent::Kind::KeyDown;
  key.vk = 'A';
  backend_->Push(key);
  ContinueReceive(App(), przetwarzaj);
  EXPECT_FALSE(Shown());
  RunFor(USER_TIMER_MINIMUM);
  EXPECT_TRUE(Shown());
  // A one-shot: nothing more is read later by the continuation timer.
  ASSERT_TRUE(server.Send(":s 002 me :later\r\n"));
  RunFor(500);
  EXPECT_TRUE(Shown());
}

TEST_F(ReceiveContinueTest, NothingIsReadWhileTheReceiveIsRunning) {
  App().receiving = true;
  ContinueReceive(App(), przetwarzaj);
  ReceiveTick(App(), przetwarzaj);
  App().receiving = false;
  EXPECT_FALSE(Shown());
  ReceiveTick(App(), przetwarzaj);
  EXPECT_TRUE(Shown());
}

}  // namespace
