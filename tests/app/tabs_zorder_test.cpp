// What the tab area shows is always the current tab's windows, whatever order
// tabs are added, removed and shown in: a tab nobody selected must never
// cover the conversation the user is typing into.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "commands/commands.h"
#include "platform/commctrl.h"
#include "platform/textconv.h"
#include "protocol/framing.h"
#include "support/scripted_server.h"

using namespace platform;

namespace {

class TabsZOrderTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartConnectedTo(server, 2000));
    server.ReadLines(3, 2000);  // the login
    Receive(":srv 001 tester :Welcome");
  }

  // A line as the receive path hands it to the framing.
  void Receive(const std::string& line) {
    AppState& app = App();
    std::u16string buffer = FromUtf8(line + "\r\n");
    przetwarzaj(app.hwndTab, app.hwndText, app.hwndEdit, app.socket, buffer);
    PumpMessages();
  }

  void Typed(const std::u16string& line) {
    AppState& app = App();
    ParsujKomende(app.hwndTab, line, pobierz_nazwebiez(app.hwndTab), app.socket);
    PumpMessages();
  }

  // A tap on tab i's item, as the user selects it.
  void TapTab(int i) {
    RECT item{};
    ASSERT_TRUE(TabCtrl_GetItemRect(App().hwndTab, i, &item));
    const int x = (item.left + item.right) / 2;
    const int y = (item.top + item.bottom) / 2;
    Stylus(App().hwndTab, InputEvent::Kind::StylusDown, x, y);
    Stylus(App().hwndTab, InputEvent::Kind::StylusUp, x, y);
    PumpMessages();
  }

  // Every window found topmost on a grid over the tab area below the strip.
  std::set<HWND> WindowsSeenInTabArea() const {
    HWND tab = App().hwndTab;
    RECT rc{};
    GetClientRect(tab, &rc);
    std::set<HWND> seen;
    for (int y = kTabStripHeight + 1; y < rc.bottom; y += 6) {
      for (int x = 1; x < rc.right; x += 6) {
        POINT p{x, y};
        ClientToScreen(tab, &p);
        seen.insert(WindowFromPoint(p));
      }
    }
    return seen;
  }

  // The windows that may show in the tab area while tab i is current: its
  // view, its list, and for a channel the slide button over their border.
  std::set<HWND> ExpectedFor(int i) const {
    const TabInfo* info = pobierz_lparam(App().hwndTab, i);
    std::set<HWND> want{info->hwndTxt};
    if (info->hwndList) {
      want.insert(info->hwndList);
      want.insert(GetDlgItem(main, ID_SLIDEBTN));
    }
    return want;
  }

  void ExpectOnlyCurrentTabShows(const std::string& step) {
    SCOPED_TRACE(step);
    const int current = TabCtrl_GetCurSel(App().hwndTab);
    ASSERT_GE(current, 0);
    EXPECT_EQ(WindowsSeenInTabArea(), ExpectedFor(current));
    HWND slide = GetDlgItem(main, ID_SLIDEBTN);
    EXPECT_EQ(IsWindowVisible(slide) != FALSE, pobierz_lparam(App().hwndTab, current)->hwndList != nullptr);
  }

  // The pixels of the tab area below the strip, as last presented.
  std::vector<std::uint32_t> TabAreaPixels() {
    RunFor(50);
    RECT area{};
    GetWindowRect(App().hwndTab, &area);
    area.top += kTabStripHeight;
    const Surface& screen = backend->LastPresented();
    std::vector<std::uint32_t> out;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) out.push_back(screen.at(x, y));
    return out;
  }

  scripted::Server server;
};

TEST_F(TabsZOrderTest, APrivateMessageWhileInAChannelLeavesTheChannelOnScreen) {
  Receive(":tester!t@h JOIN :#test");
  Receive(":bob!b@h PRIVMSG #test :hello channel");
  ASSERT_EQ(TabCtrl_GetCurSel(App().hwndTab), 1);
  const std::vector<std::uint32_t> channelShown = TabAreaPixels();

  Receive(":alice!a@h PRIVMSG tester :are you there?");
  ASSERT_EQ(znajdz_zakladke(App().hwndTab, u"alice"), 2);
  EXPECT_EQ(TabCtrl_GetCurSel(App().hwndTab), 1);
  ExpectOnlyCurrentTabShows("after the private message");
  EXPECT_TRUE(TabAreaPixels() == channelShown) << "the scrollback area changed";

  // What the user answers goes where they look: the channel.
  TypeIntoInput(u"this was meant for the channel");
  PressEnter();
  EXPECT_EQ(server.ReadLines(1, 2000), "PRIVMSG #test :this was meant for the channel\n");
}

TEST_F(TabsZOrderTest, AQueryOpenedByCommandStaysUnderTheChannel) {
  Receive(":tester!t@h JOIN :#test");
  Typed(u"/query alice");
  ExpectOnlyCurrentTabShows("after /query");
  Typed(u"/msg carol hi");
  ExpectOnlyCurrentTabShows("after /msg");
  Receive(":dave!d@h NOTICE tester :psst");
  ExpectOnlyCurrentTabShows("after a private notice");
}

// Random runs of everything that adds, removes, renames or shows a tab; after
// every step the tab area holds the current tab's windows and nothing else.
TEST_F(TabsZOrderTest, RandomSequencesAlwaysShowTheCurrentTab) {
  const char* const nicks[] = {"alice", "bob", "carol", "dave"};
  const char* const channels[] = {"#a", "#b", "&c"};
  std::mt19937 rng(20261221);
  auto pick = [&rng](auto& list) {
    return list[std::uniform_int_distribution<int>(0, std::size(list) - 1)(rng)];
  };
  std::string own = "tester";
  for (int step = 0; step < 300; ++step) {
    std::string what;
    switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
      case 0:
        what = ":" + own + "!t@h JOIN :" + std::string(pick(channels));
        Receive(what);
        break;
      case 1:
        what = ":" + own + "!t@h PART " + std::string(pick(channels));
        Receive(what);
        break;
      case 2:
        what = ":" + std::string(pick(nicks)) + "!u@h PRIVMSG " + own + " :hi";
        Receive(what);
        break;
      case 3:
        what = ":" + std::string(pick(nicks)) + "!u@h NOTICE " + own + " :note";
        Receive(what);
        break;
      case 4: {
        const std::string n = pick(nicks);
        what = ":" + n + "!u@h NICK :" + n + "_";
        Receive(what);
        break;
      }
      case 5:
        what = "/query " + std::string(pick(nicks));
        Typed(FromUtf8(what));
        break;
      case 6:
        what = "/msg " + std::string(pick(nicks)) + " hello";
        Typed(FromUtf8(what));
        break;
      case 7: {
        const int count = TabCtrl_GetItemCount(App().hwndTab);
        const int i = std::uniform_int_distribution<int>(0, count - 1)(rng);
        what = "tap tab " + std::to_string(i);
        ASSERT_NO_FATAL_FAILURE(TapTab(i));
        break;
      }
      case 8: {
        const bool left = rng() % 2 == 0;
        what = left ? "left arrow" : "right arrow";
        PrzelaczZakladke(App().hwndTab, left ? VK_LEFT : VK_RIGHT);
        PumpMessages();
        break;
      }
      default: {
        const std::string kicked = pick(channels);
        what = ":op!o@h KICK " + kicked + " " + own + " :out";
        Receive(what);
        break;
      }
    }
    ASSERT_NO_FATAL_FAILURE(ExpectOnlyCurrentTabShows("step " + std::to_string(step) + ": " + what));
    if (HasFailure()) break;
  }
}

}  // namespace
