// The real main window against a real ngircd, with scripted peers in one
// channel, for the documentation's pictures: no timestamps and no sounds, the
// server the only one on the list. A picture goes to docs/ with
// ZORBY_UPDATE_DOCS=1, else to the temporary folder (see doc_shot.h).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "base/irc_format.h"
#include "doc_shot.h"
#include "e2e/ngircd_fixture.h"
#include "e2e/run_until.h"
#include "platform/textconv.h"
#include "src/services/png_writer.h"
#include "support/list_view_points.h"
#include "support/scripted_server.h"

class ScreenshotTest : public MainWindowTest {
 protected:
  // The channel the pictures show, and the client's nick on the server.
  ScreenshotTest(std::u16string channel, std::u16string nick = u"zorby")
      : channel_(std::move(channel)), nick_(std::move(nick)) {}

  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_TRUE(ircd.ok()) << ircd.Output();
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszLONG(u"snd_enable", 0);
    UsePort(ircd.port());
    RegZapiszMsg(u"nick", nick_, 120);
  }

  // A peer registered with the server as `nick`.
  scripted::Peer& Peer(const std::string& nick) {
    peers.push_back(std::make_unique<scripted::Peer>());
    scripted::Peer& p = *peers.back();
    EXPECT_TRUE(p.Connect(ircd.port()));
    p.Send("NICK " + nick + "\r\nUSER " + nick + " 0 * :" + nick + "\r\n");
    EXPECT_TRUE(p.WaitFor(" 001 ", 5000)) << nick;
    return p;
  }
  // True once the server has the peer in the channel.
  bool Joins(scripted::Peer& p) {
    p.Send("JOIN " + platform::ToUtf8(channel_) + "\r\n");
    return p.WaitFor("JOIN", 5000);
  }
  scripted::Peer& PeerInChannel(const std::string& nick) {
    scripted::Peer& p = Peer(nick);
    EXPECT_TRUE(Joins(p)) << nick;
    return p;
  }

  // File -> Connect, until the server has welcomed the client.
  void Connect() {
    Start();
    Command(IDM_CONNECT);
    ASSERT_TRUE(RunUntil([&] { return App().registeredNick == nick_; })) << ircd.Output();
  }
  // "/join" typed, until the channel's view says the client is in.
  void Join() {
    TypeIntoInput(u"/join " + channel_);
    PressEnter();
    ASSERT_TRUE(RunUntil([&] { return ChannelHas(u"*** Now talking in " + channel_); }));
  }

  template <typename Pred>
  bool RunUntil(Pred pred, std::chrono::seconds bound = std::chrono::seconds(15)) {
    return e2e::RunUntil(pred, bound, 100, 2);
  }

  int ChannelIndex() const { return znajdz_zakladke(App().hwndTab, channel_); }
  platform::HWND ChannelView() const {
    const int i = ChannelIndex();
    return i < 0 ? nullptr : pobierz_lparam(App().hwndTab, i)->hwndTxt;
  }
  bool ChannelHas(const std::u16string& text) const {
    const platform::HWND view = ChannelView();
    if (!view) return false;
    for (const auto& line : LinesOf(view))
      if (line.first == text) return true;
    return false;
  }
  std::vector<std::u16string> ListItems() const {
    return support::ListTexts(pobierz_hwndlisty(App().hwndTab, channel_));
  }

  // The peer's message (UTF-8 with its codes), until the channel shows its
  // plain line.
  void Says(scripted::Peer& p, const std::string& nick, const std::u16string& text) {
    p.Send("PRIVMSG " + platform::ToUtf8(channel_) + " :" + platform::ToUtf8(text) + "\r\n");
    const std::u16string shown =
        u"<" + std::u16string(nick.begin(), nick.end()) + u"> " + StripIrcFormatting(text);
    EXPECT_TRUE(RunUntil([&] { return ChannelHas(shown); })) << platform::ToUtf8(shown);
  }

  // What the screen shows once the window has painted everything it was told.
  const platform::Surface& SettledScreen() {
    platform::RunFor(200);
    platform::PumpMessages();
    return backend->LastPresented();
  }
  static ::testing::AssertionResult WroteDocShot(const platform::Surface& screen,
                                                 const std::string& fileName) {
    const std::string path = DocShotPath(fileName);
    if (platform::WritePng(screen, path)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not written: " << path;
  }
  static int CountColour(const platform::Surface& s, const platform::RECT& r, platform::COLORREF c) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += s.at(x, y) == platform::PixelFromColorref(c);
    return n;
  }

  e2e::Ngircd ircd;
  std::vector<std::unique_ptr<scripted::Peer>> peers;

 private:
  std::u16string channel_;
  std::u16string nick_;
};
