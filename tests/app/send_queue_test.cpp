// The send queue: what the user causes goes out five lines at once, then one
// every two seconds of the backend's clock; what the server must have at
// once passes it; a lost link drops what waits and says how many.
#include "session/send_queue.h"

#include <string>
#include <vector>

#include "app/link_fixture.h"
#include "commands/commands.h"

using namespace platform;
using linktest::LinkTest;

namespace {

std::string Numbered(int i) {
  return "PRIVMSG #c :line " + std::to_string(i);
}

class SendQueueTest : public LinkTest {
 protected:
  // Lines as the user pastes them into the input line, all in one moment.
  void Paste(int count) {
    for (int i = 1; i <= count; ++i)
      ParsujKomende(App().hwndTab, u"/msg #c line " + FromUtf8(std::to_string(i)), u"", App().socket);
  }
};

TEST_F(SendQueueTest, TwentyPastedLinesGoOutFiveAtOnceThenOneEveryTwoSeconds) {
  ConnectAndLogIn();
  Paste(20);
  std::vector<std::string> burst;
  for (int i = 1; i <= 5; ++i) burst.push_back(Numbered(i));
  EXPECT_EQ(LinesFor(200), burst);
  EXPECT_EQ(QueuedLineCount(), 15u);
  for (int i = 6; i <= 20; ++i) {
    SCOPED_TRACE(i);
    Run(1990);
    EXPECT_EQ(LinesFor(20), std::vector<std::string>{});
    Run(10);
    EXPECT_EQ(NextLine(), Numbered(i));
  }
  EXPECT_EQ(QueuedLineCount(), 0u);
  // Quiet for long enough, the next paste has its whole burst again.
  Run(10000);
  Paste(6);
  EXPECT_EQ(LinesFor(200).size(), 5u);
  EXPECT_EQ(QueuedLineCount(), 1u);
}

TEST_F(SendQueueTest, AServerPingDuringTheBacklogIsAnsweredAtOnce) {
  ConnectAndLogIn();
  Paste(20);
  ASSERT_EQ(LinesFor(200).size(), 5u);
  Deliver("PING :srv.example\r\n");
  EXPECT_EQ(LinesFor(200), std::vector<std::string>{"PONG :srv.example"});
  EXPECT_EQ(QueuedLineCount(), 15u);
  Run(1000);
  EXPECT_EQ(NextLine(), Numbered(6));
}

TEST_F(SendQueueTest, LinesTheServerMustHaveAtOncePassTheQueue) {
  struct Case {
    std::u16string line;
    bool direct;
  } cases[] = {
      {u"PING :x", true},        {u"PONG :x", true},
      {u"QUIT :bye", true},      {u"quit", true},
      {u"CAP END", true},        {u"PASS secret", true},
      {u"NICK other", true},     {u"user a b c :d", true},
      {u"AUTHENTICATE +", true}, {u"PRIVMSG #c :hi", false},
      {u"JOIN #c", false},       {u"WHOIS bob", false},
      {u"PINGX", false},         {u"NOTICE bob :QUIT", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BypassesSendQueue(c.line), c.direct) << ToUtf8(c.line);
  }
  ConnectAndLogIn();
  Paste(7);
  ASSERT_EQ(LinesFor(200).size(), 5u);
  ParsujKomende(App().hwndTab, u"/quit bye", u"", App().socket);
  EXPECT_EQ(LinesFor(200), std::vector<std::string>{"quit :bye"});
  EXPECT_EQ(QueuedLineCount(), 2u);
}

TEST_F(SendQueueTest, ALostLinkDropsTheWaitingLinesAndSaysHowMany) {
  ConnectAndLogIn();
  Paste(20);
  ASSERT_EQ(LinesFor(200).size(), 5u);
  Run(2000);
  ASSERT_EQ(LinesFor(100).size(), 1u);
  server.CloseClient();
  Tick();
  EXPECT_EQ(App().socket, -1);
  EXPECT_EQ(QueuedLineCount(), 0u);
  const std::vector<std::u16string> texts = StatusTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], u"*** 14 queued lines dropped");
  EXPECT_EQ(texts.back(), u"*** Disconnected");
  // Nothing of the old queue reaches a later connection.
  ConnectAndLogIn();
  Run(10000);
  EXPECT_EQ(LinesFor(100), std::vector<std::string>{});
}

TEST_F(SendQueueTest, AnEmptyQueueLosesNothingAndSaysNothing) {
  ConnectAndLogIn();
  Paste(3);
  ASSERT_EQ(LinesFor(200).size(), 3u);
  server.CloseClient();
  Tick();
  EXPECT_EQ(StatusTexts().back(), u"*** Disconnected");
  for (const std::u16string& t : StatusTexts()) EXPECT_EQ(t.find(u"queued"), std::u16string::npos);
}

}  // namespace
