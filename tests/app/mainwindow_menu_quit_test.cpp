// The "Quit" item of the menu bar on the real main window: confirmed, the
// loss of the connection counts as asked for; cancelled, nothing changes.
#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow_fixture.h"
#include "base/prompt_answers.h"
#include "platform/modal_script.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr int kQuitItem = 40109;

class MenuQuitTest : public MainWindowTest {
 protected:
  // The base SetUp comes first because it creates the home and the settings that are written here.
  // Reconnect is on, so a lost connection comes back unless Quit prevents it.
  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"reconnect", 1);
    RegZapiszMsg(u"quitmsg", u"gone", 500);
  }
  // The caller adds the answer to the prompt beforehand: Command returns after the prompt has
  // closed, so the script must be in place by then.
  void Choose(modaltest::ModalScript& s) {
    s.Install();
    Command(kQuitItem);
    EXPECT_TRUE(s.Finished());
  }
};

TEST_F(MenuQuitTest, CancelledTheConnectionIsStillRecoveredWhenLost) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  server.ReadLines(3, 2000);  // the login
  // Starts from a known 0, so that a 1 left behind by the cancelled prompt would show.
  App().userDisconnect = 0;
  modaltest::ModalScript s(*backend);
  s.KeyDown(VK_ESCAPE);
  Choose(s);
  EXPECT_EQ(App().userDisconnect, 0);
  EXPECT_EQ(server.ReadFor(200), "");
  server.CloseClient();
  RunFor(1000);
  EXPECT_NE(App().socket, -1);  // connected again
  EXPECT_TRUE(server.Accept(2000));
}

TEST_F(MenuQuitTest, CancelledAnEarlierRequestToDisconnectStands) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  // Cancelling must keep the earlier value, not simply reset it to 0.
  App().userDisconnect = 1;
  modaltest::ModalScript s(*backend);
  s.KeyDown(VK_ESCAPE);
  Choose(s);
  EXPECT_EQ(App().userDisconnect, 1);
}

TEST_F(MenuQuitTest, ConfirmedTheQuitGoesOutAndTheClientStaysOff) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  server.ReadLines(3, 2000);
  modaltest::ModalScript s(*backend);
  s.KeyDown(VK_RETURN);
  Choose(s);
  EXPECT_EQ(App().userDisconnect, 1);
  // The text after the colon is the quit message stored in SetUp.
  EXPECT_EQ(server.ReadLines(1, 2000), "QUIT :gone\n");
  // The server closes first. Although reconnect is on, userDisconnect marks the loss as wanted, so
  // no new connection follows.
  server.CloseClient();
  RunFor(1000);
  EXPECT_EQ(App().socket, -1);
  EXPECT_FALSE(server.Accept(200));
}

}  // namespace
