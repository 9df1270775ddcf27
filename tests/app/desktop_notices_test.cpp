// Desktop notifications from the inbound handlers: which events raise one,
// their title and body, the rate limit on the virtual clock, a client
// without a bus, and the real libnotify path against a private session bus
// with a recording notification server, a tap included.
#include "display/desktop_notices.h"

#include <cstdlib>
#include <thread>

#include "handlers_fixture.h"
#include "platform/commctrl.h"
#include "platform/notify.h"
#include "session_bus.h"

using namespace platform;

namespace handlertest {
namespace {

// A bus address nobody listens on: the service cannot be reached.
constexpr char kNoBus[] = "unix:path=/nonexistent/zorby-test-bus";

class DesktopNoticeTest : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    UseBus(kNoBus);
    App().hwndTab = tab;  // where a tap looks for the tab
    Channel(u"#c", {u"me", u"bob"});
    SetSetting(u"en_hlights", 1);
    SetText(kSettingsKey, u"hlights", u"me ");
    SetSetting(u"notify_desktop", 1);
    SetHeadlessScreenInFront(false);
  }
  void TearDown() override {
    ResetDesktopNotices();
    ForgetDesktopNotices();
    ClearShownNotices();
    SetHeadlessScreenInFront(true);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    HandlerTest::TearDown();
  }
  static void UseBus(const std::string& address) {
    ResetDesktopNotices();
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }
  static std::vector<std::pair<std::u16string, std::u16string>> Shown() {
    std::vector<std::pair<std::u16string, std::u16string>> out;
    for (const DesktopNotice& n : ShownNotices()) out.emplace_back(n.title, n.body);
    return out;
  }
  using Notes = std::vector<std::pair<std::u16string, std::u16string>>;
};

struct EventCase {
  const char* name;
  std::u16string received;
  std::vector<std::pair<std::u16string, std::u16string>> raised;
};

const EventCase kEvents[] = {
    {"HighlightInChannel", u":bob!b@h PRIVMSG #c :hey me look", {{u"bob in #c", u"hey me look"}}},
    {"CodesLeaveTheBody",
     u":bob!b@h PRIVMSG #c :\x02hey\x02 \x03"
     u"4,1me\x03 \x1Fnow",
     {{u"bob in #c", u"hey me now"}}},
    {"PlainChannelLine", u":bob!b@h PRIVMSG #c :nothing here", {}},
    {"PrivateMessage", u":bob!b@h PRIVMSG me :psst", {{u"bob (private)", u"psst"}}},
    {"PrivateAction",
     u":bob!b@h PRIVMSG me :\x01"
     u"ACTION waves\x01",
     {{u"bob (private)", u"* bob waves"}}},
    {"HighlightInAction",
     u":bob!b@h PRIVMSG #c :\x01"
     u"ACTION pokes me\x01",
     {{u"bob in #c", u"* bob pokes me"}}},
    {"Invitation", u":bob!b@h INVITE me :#secret", {{u"bob (private)", u"invites you to join #secret"}}},
    {"NoticeIsNone", u":bob!b@h NOTICE me :me me", {}},
    {"IgnoredSender", u":troll!t@h PRIVMSG me :me", {}},
};

TEST_F(DesktopNoticeTest, EventsRaiseTheirNotification) {
  SetSetting(u"en_ignore", 1);
  SetText(kSettingsKey, u"ignore", u"troll ");
  for (const EventCase& c : kEvents) {
    SCOPED_TRACE(c.name);
    ForgetDesktopNotices();
    ClearShownNotices();
    Receive(c.received);
    EXPECT_EQ(Shown(), c.raised);
  }
}

TEST_F(DesktopNoticeTest, NothingWhileTheClientIsInFront) {
  SetHeadlessScreenInFront(true);
  ASSERT_NE(GetActiveWindow(), nullptr);
  Receive(u":bob!b@h PRIVMSG #c :hey me");  // another tab than the one shown
  Select(0);
  Receive(u":bob!b@h PRIVMSG me :psst");
  EXPECT_EQ(Shown(), Notes{});
  // The screen going off is enough.
  SetHeadlessScreenInFront(false);
  Receive(u":bob!b@h PRIVMSG me :again");
  EXPECT_EQ(Shown(), (Notes{{u"bob (private)", u"again"}}));
}

TEST_F(DesktopNoticeTest, TheSettingTurnsThemOff) {
  SetSetting(u"notify_desktop", 0);
  Receive(u":bob!b@h PRIVMSG me :psst");
  EXPECT_EQ(Shown(), Notes{});
}

TEST_F(DesktopNoticeTest, ABodyIsBoundedAndHasNoControlCharacters) {
  Receive(
      u":bob!b@h PRIVMSG me :a\x07"
      u"b\x1B[2J" +
      std::u16string(5000, u'x'));
  ASSERT_EQ(ShownNotices().size(), 1u);
  const std::u16string& body = ShownNotices()[0].body;
  EXPECT_EQ(body.substr(0, 5), u"a b [");
  EXPECT_LE(body.size(), kNoticeBodyMax + 1);
  for (char16_t c : body) EXPECT_GE(c, 0x20);
}

TEST_F(DesktopNoticeTest, ABurstIsOneNotificationASecond) {
  for (int i = 0; i < 5; ++i) Receive(u":bob!b@h PRIVMSG #c :me " + std::u16string(1, u'0' + i));
  EXPECT_EQ(Shown(), (Notes{{u"bob in #c", u"me 0"}}));
  RunFor(kNoticeGapMs - 10);
  EXPECT_EQ(Shown().size(), 1u);
  RunFor(20);
  EXPECT_EQ(Shown(), (Notes{{u"bob in #c", u"me 0"}, {u"bob in #c", u"4 new messages"}}));
  // From several places the burst has no one title.
  Receive(u":bob!b@h PRIVMSG #c :me again");
  Receive(u":eve!e@h PRIVMSG me :hello");
  RunFor(kNoticeGapMs);
  ASSERT_EQ(Shown().size(), 3u);
  EXPECT_EQ(Shown()[2], (std::pair<std::u16string, std::u16string>{u"Zorby", u"2 new messages"}));
  // One alone within the gap is shown as itself, when the gap is over.
  Receive(u":eve!e@h PRIVMSG me :later");
  EXPECT_EQ(Shown().size(), 3u);
  RunFor(kNoticeGapMs);
  ASSERT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Shown()[3], (std::pair<std::u16string, std::u16string>{u"eve (private)", u"later"}));
  // After a quiet second the next is raised at once.
  RunFor(kNoticeGapMs);
  Receive(u":eve!e@h PRIVMSG me :now");
  EXPECT_EQ(Shown().size(), 5u);
  // A burst the user came back to before its turn is not raised.
  Receive(u":eve!e@h PRIVMSG me :and");
  SetHeadlessScreenInFront(true);
  RunFor(kNoticeGapMs);
  EXPECT_EQ(Shown().size(), 5u);
}

TEST_F(DesktopNoticeTest, WithoutABusTheFailureIsLoggedOnceAndTheClientGoesOn) {
  InstallWithDebug();
  for (int i = 0; i < 3; ++i) {
    Receive(u":bob!b@h PRIVMSG me :psst");
    RunFor(kNoticeGapMs + 10);
  }
  EXPECT_EQ(ShownNotices().size(), 3u);
  const std::string log = ErrorLog();
  const std::size_t first = log.find("ShowDesktopNotice");
  ASSERT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find("ShowDesktopNotice", first + 1), std::string::npos) << log;
  const int query = znajdz_zakladke(tab, u"bob");
  ASSERT_GT(query, 0);
  EXPECT_EQ(LinesOf(query).size(), 3u);
}

TEST_F(DesktopNoticeTest, TheNotificationServerIsToldAndATapShowsTheTab) {
  bustest::SessionBus bus;
  if (bus.address().empty()) GTEST_SKIP() << bus.why();
  bustest::NotificationServer notices(bus.address());
  ASSERT_TRUE(notices.ok());
  UseBus(bus.address());
  Select(0);
  Receive(u":bob!b@h PRIVMSG #c :\x02me\x02, look");
  const auto calls = notices.Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].summary, "bob in #c");
  EXPECT_EQ(calls[0].body, "me, look");
  ASSERT_EQ(calls[0].actions.size(), 2u);  // key and label
  EXPECT_EQ(calls[0].actions[0], "default");

  const int channel = znajdz_zakladke(tab, u"#c");
  ASSERT_NE(TabCtrl_GetCurSel(tab), channel);
  notices.Tap(calls[0].id);
  // The signal crosses the bus in real time; the loop's pump takes it.
  for (int i = 0; i < 100 && TabCtrl_GetCurSel(tab) != channel; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    RunFor(300);
  }
  EXPECT_EQ(TabCtrl_GetCurSel(tab), channel);
  EXPECT_TRUE(ScreenInFront());
  EXPECT_EQ(GetForegroundWindow(), main);
  ResetDesktopNotices();  // before the bus goes
}

}  // namespace
}  // namespace handlertest
