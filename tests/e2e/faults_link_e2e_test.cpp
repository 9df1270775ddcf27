// Links that fail under the client: a server that accepts and never speaks,
// and one that resets the connection while the client is sending.
#include <string>

#include "e2e/faults_fixture.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr char16_t kAbortEnd[] = u"] Software caused connection abort";

bool IsAbortLine(const std::u16string& text) {
  return text.rfind(u"*** [", 0) == 0 && text.size() > 5 + std::size(kAbortEnd) - 1 &&
         text.compare(text.size() - (std::size(kAbortEnd) - 1), std::u16string::npos, kAbortEnd) == 0;
}

TEST_F(FaultsTest, AServerThatNeverSpeaksLeavesTheClientConnectedAndResponsive) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 3000));
  EXPECT_EQ(server.ReadLines(3, 3000),
            "CAP LS 302\nnick tester\nuser alice example.org zorby :Alice Tester\n");
  const std::vector<std::u16string> before = StatusTexts();
  RunFor(60000);  // a minute of receive ticks with nothing to read
  EXPECT_EQ(StatusTexts(), before);
  EXPECT_EQ(App().connected, 1);
  TypeIntoInput(u"still here");
  EXPECT_EQ(EditText(), u"still here");
  Command(kConnectCommand);  // now "Disconnect"
  ASSERT_TRUE(RunUntil([&] { return App().socket == -1; }));
  EXPECT_EQ(StatusTexts().back(), u"*** Disconnected");
  EXPECT_TRUE(server.ClientClosed(3000));
}

TEST_F(FaultsTest, AConnectionResetWhileSendingShowsTheAbortLineAndDisconnects) {
  scripted::Server server;
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 3000));
  server.ReadLines(3, 3000);
  ASSERT_TRUE(server.Send(":s 001 tester :before the reset\r\n"));
  ASSERT_TRUE(RunUntil([&] { return HasStatus(u"before the reset"); }));
  const std::vector<std::u16string> before = StatusTexts();

  wyslij_linie(App().socket, u"PRIVMSG #zorby :first");
  ASSERT_EQ(server.ReadLines(1, 3000), "PRIVMSG #zorby :first\n");
  server.ResetClient();
  // The client goes on sending, as a user typing, until the reset reaches it.
  int sent = 0;
  while (App().connected && sent < 200) {
    wyslij_linie(App().socket, u"PRIVMSG #zorby :" + std::u16string(2000, u'x'));
    ++sent;
  }
  ASSERT_EQ(App().connected, 0) << sent;
  ASSERT_TRUE(RunUntil([&] { return App().socket == -1; }));
  const auto after = StatusTexts();
  EXPECT_TRUE(KeptAsPrefix(before));
  ASSERT_GE(after.size(), before.size() + 2);
  EXPECT_TRUE(IsAbortLine(after[before.size()])) << ToUtf8(after[before.size()]);
  EXPECT_EQ(after.back(), u"*** Disconnected");
  RunFor(10000);  // nothing more happens: "reconnect" is 0
  EXPECT_EQ(StatusTexts().size(), after.size());
}

}  // namespace
