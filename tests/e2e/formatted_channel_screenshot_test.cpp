// The documentation's picture of formatted talk: the real main window,
// connected to ngircd, in a channel where peers write in colours, bold,
// underline and reverse, post an address, emoji and Arabic.
#include <string>
#include <vector>

#include "base/irc_format.h"
#include "e2e/screenshot_fixture.h"
#include "platform/commctrl.h"

using namespace platform;

namespace {

constexpr char16_t kChannel[] = u"#colours";

class FormattedChannelShot : public ScreenshotTest {
 protected:
  FormattedChannelShot() : ScreenshotTest(kChannel) {}

  void SetUp() override {
    ScreenshotTest::SetUp();
    RegZapiszLONG(u"mirc_colors", 1);
  }
};

TEST_F(FormattedChannelShot, ColoursBoldALinkEmojiAndArabic) {
  scripted::Peer& alice = PeerInChannel("alice");
  ASSERT_NO_FATAL_FAILURE(Connect());
  ASSERT_NO_FATAL_FAILURE(Join());
  scripted::Peer& bob = PeerInChannel("bob");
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

  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), ChannelIndex());
  const Surface& screen = SettledScreen();
  ASSERT_EQ(screen.width, 240);
  ASSERT_EQ(screen.height, 320);
  // The colours are on the screen, not as boxes or codes.
  const RECT view = ScreenRect(ChannelView());
  EXPECT_GT(CountColour(screen, view, kIrcColours[4]), 5);
  EXPECT_GT(CountColour(screen, view, kIrcColours[2]), 50);  // the blue background
  EXPECT_GT(CountColour(screen, view, kIrcColours[12]), 5);
  ASSERT_TRUE(WroteDocShot(screen, "formatted-channel.png"));
}

}  // namespace
