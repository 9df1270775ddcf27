// The notify poll on the real main window: the first ISON on the tick after
// registration, then every 21 ticks; none while the options dialog is open,
// a typed /ison waits or polling is off; the nicks announced again after a
// reconnection.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/mainwindow_fixture.h"
#include "commands/notify_list.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr char kPoll[] = "ISON alice bob \n";

class NotifyPollTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"en_notify", 1);
    RegZapiszLONG(u"not_whois", 0);
    RegZapiszMsg(u"notify", u"alice bob ", 2002);
  }

  // Connected, and the welcome handled in the first tick.
  void Registered() {
    ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
    Welcome();
  }
  void Welcome() {
    server.ReadLines(3, 2000);  // the login
    server.Send(":irc.example 001 tester :Welcome\r\n");
    // Handled when it arrives, before the next tick of timer 1.
    for (int ms = 0; ms < 1000 && App().registeredNick.empty(); ++ms) RunFor(1);
    ASSERT_EQ(App().registeredNick, u"tester");
  }

  // Notify polls the server got since the last call.
  int Polls() {
    const std::string sent = server.ReadFor(50);
    int n = 0;
    for (std::size_t at = sent.find(kPoll); at != std::string::npos; at = sent.find(kPoll, at + 1)) ++n;
    return n;
  }

  static void DeleteSetting(const char16_t* name) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &key), 0);
    RegDeleteValue(key, name);
    RegCloseKey(key);
  }

 public:
  // For the cases' hold and release.
  using MainWindowTest::CountStatus;
  using MainWindowTest::PressEnter;
  using MainWindowTest::TypeIntoInput;
  scripted::Server server;
};

TEST_F(NotifyPollTest, TheFirstPollFollowsRegistrationThenOneEvery21Ticks) {
  ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
  RunFor(30000);  // no nick accepted yet: no poll, no count
  EXPECT_EQ(Polls(), 0);
  ASSERT_NO_FATAL_FAILURE(Welcome());
  EXPECT_EQ(Polls(), 0);
  RunFor(1000);
  EXPECT_EQ(Polls(), 1);
  for (int round = 0; round < 2; ++round) {
    RunFor(20000);
    EXPECT_EQ(Polls(), 0) << round;
    RunFor(1000);
    EXPECT_EQ(Polls(), 1) << round;
  }
}

TEST_F(NotifyPollTest, AMissingSwitchCountsAsOn) {
  DeleteSetting(u"en_notify");
  ASSERT_NO_FATAL_FAILURE(Registered());
  RunFor(1000);
  EXPECT_EQ(Polls(), 1);
}

struct HoldCase {
  const char* name;
  std::function<void(NotifyPollTest&)> hold;
  std::function<void(NotifyPollTest&)> release;
};

const HoldCase kHolds[] = {
    {"OptionsOpen", [](NotifyPollTest&) { App().optionsOpen = 1; },
     [](NotifyPollTest&) { App().optionsOpen = 0; }},
    {"PollingOff", [](NotifyPollTest&) { RegZapiszLONG(u"en_notify", 0); },
     [](NotifyPollTest&) { RegZapiszLONG(u"en_notify", 1); }},
    {"TypedIsonWaits",
     [](NotifyPollTest& t) {
       t.TypeIntoInput(u"/ison carol");
       t.PressEnter();
     },
     [](NotifyPollTest& t) {
       t.server.Send(":irc.example 303 tester :carol\r\n");
       RunFor(1000);
       EXPECT_EQ(t.CountStatus(u"ison: carol"), 1);
     }},
};

class NotifyHoldTest : public NotifyPollTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(NotifyHoldTest, NoPollWhileHeldBackAndPollsAgainAfter) {
  ASSERT_NO_FATAL_FAILURE(Registered());
  GetParam().hold(*this);
  RunFor(43000);  // two polls' time
  EXPECT_EQ(Polls(), 0);
  GetParam().release(*this);
  RunFor(21000);
  EXPECT_EQ(Polls(), 1);
  EXPECT_EQ(CountStatus(u"*** alice is on IRC"), 0);
}

INSTANTIATE_TEST_SUITE_P(Holds, NotifyHoldTest, ::testing::ValuesIn(kHolds),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(NotifyPollTest, AReconnectionAnnouncesTheNicksStillOnlineAgain) {
  RegZapiszLONG(u"reconnect", 1);
  ASSERT_NO_FATAL_FAILURE(Registered());
  RunFor(1000);
  ASSERT_EQ(Polls(), 1);
  server.Send(":irc.example 303 tester :Alice\r\n");
  RunFor(1000);
  EXPECT_EQ(CountStatus(u"*** Alice is on IRC"), 1);

  server.CloseClient();
  RunFor(1000);  // dropped, and connected again in the same tick
  ASSERT_TRUE(server.Accept(2000));
  ASSERT_NO_FATAL_FAILURE(Welcome());
  EXPECT_EQ(CountStatus(u"*** Alice has left IRC"), 0);  // the drop itself says nothing
  RunFor(21000);
  EXPECT_EQ(Polls(), 1);
  server.Send(":irc.example 303 tester :Alice\r\n");
  RunFor(1000);
  EXPECT_EQ(CountStatus(u"*** Alice is on IRC"), 2);
}

TEST_F(NotifyPollTest, ADropEndsTheWaitForATypedIson) {
  RegZapiszLONG(u"reconnect", 1);
  ASSERT_NO_FATAL_FAILURE(Registered());
  TypeIntoInput(u"/ison carol");
  PressEnter();
  server.CloseClient();  // the reply never comes
  RunFor(1000);
  ASSERT_TRUE(server.Accept(2000));
  ASSERT_NO_FATAL_FAILURE(Welcome());
  RunFor(21000);
  EXPECT_EQ(Polls(), 1);
}

TEST_F(NotifyPollTest, ATypedIsonWithoutANickHoldsNothingBack) {
  ASSERT_NO_FATAL_FAILURE(Registered());
  TypeIntoInput(u"/ison");
  PressEnter();
  server.Send(":irc.example 461 tester ISON :Syntax error\r\n");  // no 303 follows
  RunFor(1000);
  EXPECT_EQ(Polls(), 1);
}

TEST_F(NotifyPollTest, TheListLivesFromCreationToDestruction) {
  Start();
  ASSERT_EQ(NotifyState().size(), 2u);
  EXPECT_EQ(NotifyState()[1].nick, u"bob");
  DestroyWindow(main);
  PumpMessages();
  EXPECT_TRUE(NotifyState().empty());
}

}  // namespace
