// The documentation's picture of formatted talk: the real main window,
// connected to ngircd, in a channel where peers write in colours, bold,
// underline and reverse, post an address, emoji and Arabic.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "base/irc_format.h"
#include "doc_shot.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/commctrl.h"
#include "platform/textconv.h"
#include "src/services/png_writer.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

constexpr int kConnect = 40008;
constexpr char16_t kChannel[] = u"#colours";

class FormattedChannelShot : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"snd_enable", 0);
    RegZapiszLONG(u"mirc_colors", 1);
    UsePort(ircd.port());
    RegZapiszMsg(u"nick", u"zorby", 120);
  }

  scripted::Peer& Peer(const std::string& nick) {
    peers.push_back(std::make_unique<scripted::Peer>());
    scripted::Peer& p = *peers.back();
    EXPECT_TRUE(p.Connect(ircd.port()));
    p.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :" + nick + "\r\n");
    EXPECT_TRUE(p.WaitFor(" 001 ", 5000)) << nick;
    p.Send("JOIN #colours\r\n");
    EXPECT_TRUE(p.WaitFor("JOIN", 5000));
    return p;
  }

  HWND ChannelView() const {
    const int i = znajdz_zakladke(App().hwndTab, kChannel);
    return i < 0 ? nullptr : pobierz_lparam(App().hwndTab, i)->hwndTxt;
  }
  bool ChannelHas(const std::u16string& text) const {
    const HWND view = ChannelView();
    if (!view) return false;
    for (const auto& line : LinesOf(view))
      if (line.first == text) return true;
    return false;
  }
  template <typename Pred>
  bool RunUntil(Pred pred) {
    return e2e::RunUntil(pred, std::chrono::seconds(15), 100, 2);
  }
  // The peer's message (UTF-8 with its codes) and the plain line shown for it.
  void Says(scripted::Peer& p, const std::string& nick, const std::u16string& text) {
    p.Send("PRIVMSG #colours :" + ToUtf8(text) + "\r\n");
    const std::u16string shown =
        u"<" + std::u16string(nick.begin(), nick.end()) + u"> " + StripIrcFormatting(text);
    EXPECT_TRUE(RunUntil([&] { return ChannelHas(shown); })) << ToUtf8(shown);
  }

  e2e::Ngircd ircd;
  std::vector<std::unique_ptr<scripted::Peer>> peers;
};

int CountColour(const Surface& s, const RECT& r, COLORREF c) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += s.at(x, y) == PixelFromColorref(c);
  return n;
}

TEST_F(FormattedChannelShot, ColoursBoldALinkEmojiAndArabic) {
  scripted::Peer& alice = Peer("alice");
  Start();
  Command(kConnect);
  ASSERT_TRUE(RunUntil([] { return App().registeredNick == u"zorby"; })) << ircd.Output();
  TypeIntoInput(u"/join #colours");
  PressEnter();
  ASSERT_TRUE(RunUntil([&] { return ChannelHas(u"*** Now talking in #colours"); }));
  scripted::Peer& bob = Peer("bob");
  ASSERT_TRUE(RunUntil([&] { return ChannelHas(u"*** bob has joined #colours"); }));

  Says(alice, "alice",
       u"\x03"
       u"04red\x03, \x03"
       u"09green\x03 and \x03"
       u"12blue\x03 words");
  Says(bob, "bob",
       u"\x02"
       u"bold\x02, \x1D"
       u"italic\x1D, \x1Funderlined\x1F and \x1Estruck\x1E");
  Says(alice, "alice",
       u"\x03"
       u"00,02 white on blue \x03 \x16reversed\x16 \x03"
       u"52,88extended\x0F");
  Says(bob, "bob", u"notes at https://example.org/zorby/formatting (see #colours)");
  Says(alice, "alice",
       u"emoji \U0001F600 \U0001F44D\U0001F3FD \U0001F468\u200D\U0001F469\u200D\U0001F467 "
       u"\U0001F1F5\U0001F1F1");
  Says(bob, "bob",
       u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645 \x03"
       u"07123\x03");
  Says(alice, "alice",
       u"\x11monospace\x11 and \x04"
       u"FF8000hex orange\x04");

  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), znajdz_zakladke(App().hwndTab, kChannel));
  RunFor(200);
  PumpMessages();
  const Surface& screen = backend->LastPresented();
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(screen.height, 320);
  // The colours are on the screen, not as boxes or codes.
  const RECT view = ScreenRect(ChannelView());
  EXPECT_GT(CountColour(screen, view, kIrcColours[4]), 5);
  EXPECT_GT(CountColour(screen, view, kIrcColours[2]), 50);  // the blue background
  EXPECT_GT(CountColour(screen, view, kIrcColours[12]), 5);
  const std::string path = DocShotPath("formatted-channel.png");
  ASSERT_TRUE(WritePng(screen, path)) << path;
}

}  // namespace
