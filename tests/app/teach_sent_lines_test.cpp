// What the user sends teaches the dictionary when "whspteach" is on: a typed
// message's text and a whole command line; nothing when it is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "platform/commctrl.h"
#include "support/scripted_server.h"
#include "whisper/dictionary.h"

using namespace platform;

namespace {

class TeachSentLinesTest : public MainWindowTest {
 protected:
  void StartConnected(DWORD teach) {
    RegZapiszLONG(u"whspteach", teach);
    ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
    server.ReadLines(3, 2000);  // the login
    // Messages go to a channel: the user's own join opens and shows it.
    server.Send(":srv 001 tester :Welcome\r\n:tester!t@h JOIN :#c\r\n");
    RunFor(1000);
    ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), 1);
  }
  void Send(const std::u16string& line) {
    TypeIntoInput(line);
    PressEnter();
    server.ReadLines(1, 2000);
  }
  static std::vector<std::u16string> Completions(std::u16string_view typed) {
    CompletionList list;
    DbLookup(list, typed, 10, u"test");
    return list.words;
  }

  scripted::Server server;
};

TEST_F(TeachSentLinesTest, AMessageAndACommandLineAreLearntWhenTeachingIsOn) {
  ASSERT_NO_FATAL_FAILURE(StartConnected(1));
  ASSERT_TRUE(Completions(u"zebr").empty());
  Send(u"zebras quickly");
  EXPECT_EQ(Completions(u"zebr"), std::vector<std::u16string>{u"zebras"});
  EXPECT_EQ(Completions(u"quick"), std::vector<std::u16string>{u"quickly"});
  Send(u"/join #yakshaving");
  EXPECT_EQ(Completions(u"#yak"), std::vector<std::u16string>{u"#yakshaving"});
}

TEST_F(TeachSentLinesTest, NothingIsLearntWhenTeachingIsOff) {
  ASSERT_NO_FATAL_FAILURE(StartConnected(0));
  Send(u"zebras quickly");
  Send(u"/join #yakshaving");
  EXPECT_TRUE(Completions(u"zebr").empty());
  EXPECT_TRUE(Completions(u"#yak").empty());
}

}  // namespace
