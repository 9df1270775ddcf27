// The connection states as the main window drives them: Connect, Disconnect,
// Exit, and the reconnect after a failed attempt or a closed connection.
#include <gtest/gtest.h>

#include <cctype>

#include "app/mainwindow_fixture.h"
#include "session/menu_items.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

// CountStatus compares whole lines, so these texts must match the status tab's lines exactly.
constexpr char16_t kDisconnected[] = u"*** Disconnected";
constexpr char16_t kUnable[] = u"*** Unable to connect (Connection refused)";

class MainWindowConnectionTest : public MainWindowTest {
 protected:
  // The File menu's first item, as the menu bar shows it.
  std::u16string ConnectItem() {
    // Room for 64 characters and the terminating zero.
    char16_t text[65] = {};
    GetMenuString(App().hMenu, IDM_CONNECT, text, 65, MF_BYCOMMAND);
    return text;
  }
};

TEST_F(MainWindowConnectionTest, ConnectWhileAReconnectIsPendingCancelsIt) {
  RegZapiszLONG(u"reconnect", 1);
  UsePort(scripted::RefusedPort());
  Start();
  Command(IDM_CONNECT);
  ASSERT_EQ(CountStatus(kUnable), 1);
  ASSERT_NE(App().timerReconnect, 0u);
  EXPECT_EQ(App().socket, -1);
  // The failed attempt may have left such lines already, so the count is taken here and just the
  // increase is checked.
  const int disconnected = CountStatus(kDisconnected);

  // While the reconnect timer runs, the same menu command cancels it instead of connecting: one
  // more "Disconnected" line and no second failed attempt.
  Command(IDM_CONNECT);
  EXPECT_EQ(App().timerReconnect, 0u);
  EXPECT_EQ(CountStatus(kDisconnected), disconnected + 1);
  EXPECT_EQ(CountStatus(kUnable), 1);
  // Back to idle: the cancelled delay never tries again.
  RunFor(12000);
  // The 12 seconds cover two delays of 5 s, so a timer that survived would have added lines by
  // now.
  EXPECT_EQ(CountStatus(kUnable), 1);
  EXPECT_EQ(App().socket, -1);
}

TEST_F(MainWindowConnectionTest, DisconnectClosesAtTheNextTickAndDoesNotReconnect) {
  RegZapiszLONG(u"reconnect", 1);
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  EXPECT_EQ(App().connected, 1);
  EXPECT_EQ(ConnectItem(), u"Disconnect");

  Command(IDM_CONNECT);  // now "Disconnect"
  // The command itself just marks the connection as down. The socket stays open and the status
  // line is still missing until the tick within the next second does the closing.
  EXPECT_NE(App().socket, -1);
  EXPECT_EQ(App().connected, 0);
  EXPECT_EQ(CountStatus(kDisconnected), 0);

  RunFor(1000);
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(CountStatus(kDisconnected), 1);
  EXPECT_EQ(ConnectItem(), u"Connect");
  EXPECT_TRUE(server.ClientClosed(2000));
  // The mark of a wanted disconnect is cleared once the close is done, so it does not carry over
  // to a later connection.
  EXPECT_EQ(App().userDisconnect, 0);
  EXPECT_EQ(App().timerReconnect, 0u);
  // Longer than the 5 s reconnect delay, so a wrongly started retry would show up.
  RunFor(6000);
  EXPECT_EQ(App().socket, -1);
  EXPECT_FALSE(server.Accept(100));
}

TEST_F(MainWindowConnectionTest, ServerClosingReconnectsInTheSameTickThenEveryFiveSeconds) {
  RegZapiszLONG(u"reconnect", 1);
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));

  server.CloseClient();
  RunFor(1000);
  EXPECT_EQ(CountStatus(kDisconnected), 1);
  EXPECT_NE(App().socket, -1);  // connected again in the same tick
  // Takes the new connection, so that the CloseClient below ends this one and not the first.
  ASSERT_TRUE(server.Accept(2000));

  // Now nobody listens: each attempt fails, the next comes 5 s later.
  server.StopListening();
  server.CloseClient();
  RunFor(1000);
  EXPECT_EQ(CountStatus(kUnable), 1);
  EXPECT_NE(App().timerReconnect, 0u);
  // The first failure falls at the end of the 1000 ms just run. After 4900 ms more the retry is
  // not yet due; the next 100 ms complete the 5 s and the count goes from 1 to 2.
  RunFor(4900);
  EXPECT_EQ(CountStatus(kUnable), 1);
  RunFor(100);
  EXPECT_EQ(CountStatus(kUnable), 2);
  RunFor(5000);
  EXPECT_EQ(CountStatus(kUnable), 3);
}

TEST_F(MainWindowConnectionTest, ServerClosingWithoutReconnectStaysIdle) {
  RegZapiszLONG(u"reconnect", 0);
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  server.CloseClient();
  RunFor(1000);
  EXPECT_EQ(CountStatus(kDisconnected), 1);
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(App().timerReconnect, 0u);
  EXPECT_FALSE(server.Accept(100));
}

TEST_F(MainWindowConnectionTest, ExitClosesTheSocketWithoutQuit) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  // The three login lines are read off first, so that the text read after the exit holds nothing
  // from before it.
  const std::string login = server.ReadLines(3, 2000);
  EXPECT_NE(login.find("nick tester"), std::string::npos);

  SendMessage(main, WM_COMMAND, IDM_EXIT, 0);
  PumpMessages();
  EXPECT_FALSE(IsWindow(main));
  MSG msg;
  // PM_NOREMOVE looks at the quit message and leaves it in the queue.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
  std::string after = server.ReadFor(300);
  // The text is lowered so that QUIT is found in any case; the cast to unsigned char is needed
  // because tolower is undefined for negative values.
  for (char& c : after) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(after.find("quit"), std::string::npos);
  EXPECT_TRUE(server.ClientClosed(2000));
}

}  // namespace
