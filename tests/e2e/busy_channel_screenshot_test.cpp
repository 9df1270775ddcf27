// The documentation's picture of a busy channel: the real main window,
// connected to ngircd through File -> Connect, in a channel of a dozen
// scripted peers (operators, voiced users, a topic, talk, an action, a join
// and a part), its user list widened with the slide button.
#include <string>
#include <vector>

#include "display/userlist.h"
#include "e2e/screenshot_fixture.h"
#include "platform/commctrl.h"
#include "platform/menu.h"
#include "platform/modal_script.h"
#include "support/list_view_points.h"

using namespace platform;

namespace {

constexpr char16_t kChannel[] = u"#zorby";
// Widened from the default so that "@" + a nick reads whole.
constexpr int kListWidth = 72;

class BusyChannelShot : public ScreenshotTest {
 protected:
  BusyChannelShot() : ScreenshotTest(kChannel) {}

  // What the peer sends, and the line the client shows for it in the channel.
  void Event(scripted::Peer& p, const std::string& line, const std::u16string& shown) {
    p.Send(line + "\r\n");
    EXPECT_TRUE(RunUntil([&] { return ChannelHas(shown); })) << ToUtf8(shown);
  }
  void TypeLine(const std::u16string& text) {
    TypeIntoInput(text);
    PressEnter();
  }
  // The slide button dragged so that the list gets the width.
  void WidenList(int width) {
    const HWND slide = App().hwndSlideBtn;
    const RECT r = ScreenRect(slide);
    const int y = kButtonSize / 2;
    // Held at its middle: the list's left edge follows the button's left edge.
    const int toX = 240 - width - r.left + kButtonSize / 2;
    Stylus(slide, InputEvent::Kind::StylusDown, kButtonSize / 2, y);
    PumpMessages();
    Stylus(slide, InputEvent::Kind::StylusMove, toX, y);
    PumpMessages();
    Stylus(slide, InputEvent::Kind::StylusUp, toX, y);
    PumpMessages();
  }
};

TEST_F(BusyChannelShot, ALivelyChannelWithItsUserList) {
  // The channel exists before the client comes: alice made it, set the topic
  // and gave out operator and voice.
  scripted::Peer& alice = PeerInChannel("alice");
  alice.Send("TOPIC #zorby :Zorby 0.5 is out | be nice\r\n");
  std::vector<scripted::Peer*> crowd;
  for (const char* nick :
       {"bob", "carol", "dave", "erin", "frank", "grace", "heidi", "ivan", "judy", "oscar", "peggy"}) {
    crowd.push_back(&PeerInChannel(nick));
  }
  scripted::Peer& bob = *crowd[0];
  scripted::Peer& carol = *crowd[1];
  scripted::Peer& dave = *crowd[2];
  scripted::Peer& erin = *crowd[3];
  scripted::Peer& frank = *crowd[4];
  scripted::Peer& grace = *crowd[5];
  alice.Send("MODE #zorby +oovvv bob heidi carol dave ivan\r\n");
  ASSERT_TRUE(alice.WaitFor("MODE #zorby +oovvv", 5000));

  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Join());
  ASSERT_TRUE(RunUntil([&] { return ListItems().size() == 13; }));
  EXPECT_TRUE(RunUntil([&] { return ChannelHas(u"Topic is 'Zorby 0.5 is out | be nice'"); }));

  Event(alice, "PRIVMSG #zorby :morning all", u"<alice> morning all");
  Event(bob, "PRIVMSG #zorby :hi alice, hi zorby", u"<bob> hi alice, hi zorby");
  scripted::Peer& trent = Peer("trent");
  Event(trent, "JOIN #zorby", u"*** trent has joined #zorby");
  Event(trent, "PRIVMSG #zorby :is this the zorby channel?", u"<trent> is this the zorby channel?");
  Event(dave,
        "PRIVMSG #zorby :\x01"
        "ACTION waves at trent\x01",
        u"* dave waves at trent");
  Event(alice, "MODE #zorby +v trent", u"*** alice sets mode: +v trent");
  Event(alice, "TOPIC #zorby :Zorby 0.6 is out!", u"alice changes topic to 'Zorby 0.6 is out!'");
  TypeLine(u"hi everyone!");
  ASSERT_TRUE(RunUntil([&] { return ChannelHas(u"<zorby> hi everyone!"); }));
  Event(carol, "PRIVMSG #zorby :trying it now", u"<carol> trying it now");
  Event(erin, "PRIVMSG #zorby :gotta go, bye", u"<erin> gotta go, bye");
  erin.Send("PART #zorby :bye\r\n");
  ASSERT_TRUE(RunUntil([&] { return ListItems().size() == 13; }));
  Event(frank, "PRIVMSG #zorby :on a phone too?", u"<frank> on a phone too?");
  Event(grace, "PRIVMSG #zorby :yes, mine", u"<grace> yes, mine");

  // Operators first, then voiced, then the others, each group by name.
  EXPECT_EQ(ListItems(), (std::vector<std::u16string>{u"@alice", u"@bob", u"@heidi", u"+carol", u"+dave",
                                                      u"+ivan", u"+trent", u"frank", u"grace", u"judy",
                                                      u"oscar", u"peggy", u"zorby"}));
  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), ChannelIndex());
  WidenList(kListWidth);
  const HWND list = pobierz_hwndlisty(App().hwndTab, kChannel);
  EXPECT_TRUE(IsWindowVisible(list));
  const RECT listRect = ScreenRect(list);
  EXPECT_EQ(listRect.right, 240);
  EXPECT_EQ(listRect.right - listRect.left, kListWidth);
  EXPECT_EQ(ScreenRect(ChannelView()).right, listRect.left);

  const Surface& screen = SettledScreen();
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(screen.height, 320);
  ASSERT_TRUE(WroteDocShot(screen, "busy-channel.png"));

  // The same channel with the user list's tap-and-hold menu open on trent.
  const int trentAt = znajdz_na_liscie(App().hwndTab, kChannel, u"trent");
  ASSERT_GE(trentAt, 0);
  const POINT at = support::ListItemCentre(list, trentAt);
  const InputEvent down = support::StylusAt(InputEvent::Kind::StylusDown, at);
  const InputEvent up = support::StylusAt(InputEvent::Kind::StylusUp, at);
  Surface menuShot;
  modaltest::ModalScript hold(*backend);
  hold.Add(down);
  // The first item highlighted, so that the menu has been painted.
  hold.Until([] { return IsMenuTracking(); });
  hold.Key(VK_DOWN);
  hold.Do([&] { menuShot = backend->LastPresented(); });
  hold.KeyDown(VK_ESCAPE);
  hold.Add(up);
  hold.Install();
  RunFor(2000);
  EXPECT_TRUE(hold.Finished());
  ASSERT_EQ(menuShot.width, 240);
  ASSERT_TRUE(WroteDocShot(menuShot, "user-menu.png"));
}

}  // namespace
