// The documentation's picture of a busy channel: the real main window,
// connected to ngircd through File -> Connect, in a channel of a dozen
// scripted peers (operators, voiced users, a topic, talk, an action, a join
// and a part), its user list widened with the slide button.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "display/userlist.h"
#include "doc_shot.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/commctrl.h"
#include "platform/menu.h"
#include "platform/modal_script.h"
#include "platform/textconv.h"
#include "src/services/png_writer.h"
#include "support/list_view_points.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr int kConnect = 40008;
constexpr char16_t kChannel[] = u"#zorby";
// Widened from the default so that "@" + a nick reads whole.
constexpr int kListWidth = 72;

class BusyChannelShot : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"snd_enable", 0);
    UsePort(ircd.port());
    RegZapiszMsg(u"nick", u"zorby", 120);
  }

  scripted::Peer& Peer(const std::string& nick) {
    peers.push_back(std::make_unique<scripted::Peer>());
    scripted::Peer& p = *peers.back();
    EXPECT_TRUE(p.Connect(ircd.port()));
    p.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :" + nick + "\r\n");
    EXPECT_TRUE(p.WaitFor(" 001 ", 5000)) << nick;
    return p;
  }
  void Joins(scripted::Peer& p) {
    p.Send("JOIN #zorby\r\n");
    EXPECT_TRUE(p.WaitFor("JOIN", 5000));
  }

  int ChannelIndex() const { return znajdz_zakladke(App().hwndTab, kChannel); }
  HWND ChannelView() const {
    const int i = ChannelIndex();
    return i < 0 ? nullptr : pobierz_lparam(App().hwndTab, i)->hwndTxt;
  }
  bool ChannelHas(const std::u16string& text) const {
    const HWND view = ChannelView();
    if (!view) return false;
    for (const auto& line : LinesOf(view)) {
      if (line.first == text) return true;
    }
    return false;
  }
  std::vector<std::u16string> ListItems() const {
    return support::ListTexts(pobierz_hwndlisty(App().hwndTab, kChannel));
  }

  template <typename Pred>
  bool RunUntil(Pred pred, std::chrono::seconds bound = std::chrono::seconds(15)) {
    return e2e::RunUntil(pred, bound, 100, 2);
  }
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

  e2e::Ngircd ircd;
  std::vector<std::unique_ptr<scripted::Peer>> peers;
};

TEST_F(BusyChannelShot, ALivelyChannelWithItsUserList) {
  // The channel exists before the client comes: alice made it, set the topic
  // and gave out operator and voice.
  scripted::Peer& alice = Peer("alice");
  Joins(alice);
  alice.Send("TOPIC #zorby :Zorby 0.5 is out | be nice\r\n");
  std::vector<scripted::Peer*> crowd;
  for (const char* nick :
       {"bob", "carol", "dave", "erin", "frank", "grace", "heidi", "ivan", "judy", "oscar", "peggy"}) {
    crowd.push_back(&Peer(nick));
    Joins(*crowd.back());
  }
  scripted::Peer& bob = *crowd[0];
  scripted::Peer& carol = *crowd[1];
  scripted::Peer& dave = *crowd[2];
  scripted::Peer& erin = *crowd[3];
  scripted::Peer& frank = *crowd[4];
  scripted::Peer& grace = *crowd[5];
  alice.Send("MODE #zorby +oovvv bob heidi carol dave ivan\r\n");
  ASSERT_TRUE(alice.WaitFor("MODE #zorby +oovvv", 5000));

  Start();
  Command(kConnect);
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"zorby"; })) << ircd.Output();
  TypeLine(u"/join #zorby");
  ASSERT_TRUE(RunUntil([&] { return ChannelHas(u"*** Now talking in #zorby"); }));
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

  RunFor(200);
  PumpMessages();
  const Surface& screen = backend->LastPresented();
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(screen.height, 320);
  const std::string path = DocShotPath("busy-channel.png");
  ASSERT_TRUE(WritePng(screen, path)) << path;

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
  const std::string menuPath = DocShotPath("user-menu.png");
  ASSERT_TRUE(WritePng(menuShot, menuPath)) << menuPath;
}

}  // namespace
