// Start-up of the main window: the chrome it creates, the splash, the banner.
#include <gtest/gtest.h>

#include "app/mainwindow_fixture.h"

using namespace platform;

namespace {

// Deletes the value and then reads it back through RegCzytajLONG, so the caller knows that the
// program sees it as missing. The value has to exist beforehand, because a failed RegDeleteValue
// counts as a test failure.
void DeleteSetting(const char16_t* name) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, kSettingsKey, 0, 0, &key), 0);
  EXPECT_EQ(RegDeleteValue(key, name), 0);
  RegCloseKey(key);
  EXPECT_EQ(RegCzytajLONG(name), kMissingNumber);
}

// A COLORREF is laid out as 0x00BBGGRR: 0x4000FF is red 0xFF with blue 0x40, and 0xC00080 is red
// 0x80 with blue 0xC0. StatusLines() must give the same texts and colours in the same order.
const std::vector<std::pair<std::u16string, COLORREF>> kBannerLines = {
    {u"===================", 0x4000FF},
    {u"Welcome to Zorby, version 1.0", 0x8000C0},
    {u"Internet Relay Chat client for Pocket PC", 0xA000A0},
    {u"-------------------", 0xC00080},
};

std::u16string MenuText(HMENU menu, int position) {
  char16_t text[64] = {};
  GetMenuString(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
  return text;
}

TEST_F(MainWindowTest, CreatesTheChromeInOrderAndStartsIdle) {
  Start();
  AppState& app = App();
  EXPECT_EQ(app.hwndMain, main);
  ASSERT_NE(app.hMenu, nullptr);
  ASSERT_EQ(GetMenuItemCount(app.hMenu), 4);
  EXPECT_EQ(MenuText(app.hMenu, 0), u"File");
  EXPECT_EQ(MenuText(app.hMenu, 1), u"Commands");
  EXPECT_EQ(MenuText(app.hMenu, 2), u"Favorites");
  EXPECT_EQ(MenuText(app.hMenu, 3), u"Help");
  EXPECT_EQ(GetDlgItem(main, ID_INPUTBOX), app.hwndInput);
  EXPECT_EQ(GetDlgItem(app.hwndInput, ID_INPUTEDIT), app.hwndEdit);
  EXPECT_EQ(GetDlgItem(main, ID_TABCONTROL), app.hwndTab);
  EXPECT_EQ(GetDlgItem(main, ID_RESIZEBTN), app.hwndResizeBtn);
  ASSERT_EQ(GetDlgItem(main, ID_SLIDEBTN), app.hwndSlideBtn);
  EXPECT_FALSE(IsWindowVisible(app.hwndSlideBtn));  // the status tab has no user list
  EXPECT_EQ(app.hwndText, pobierz_hwndtxtbiez(app.hwndTab, 0));
  EXPECT_NE(app.memDC, nullptr);
  EXPECT_EQ(app.socket, -1);
  EXPECT_EQ(app.connected, 0);
  EXPECT_EQ(app.timerReceive, 0u);
  EXPECT_EQ(app.timerReconnect, 0u);
  EXPECT_EQ(app.notifyCounter, 20);
  EXPECT_EQ(GetFocus(), app.hwndEdit);
  // The caller has to fill in cbSize before SHSipInfo looks at the structure.
  SIPINFO sip;
  sip.cbSize = sizeof sip;
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
  EXPECT_NE(sip.fdwFlags & SIPF_DISABLECOMPLETION, 0u);
}

TEST_F(MainWindowTest, BannerGoesToTheStatusTabInItsOwnColours) {
  Start();
  EXPECT_EQ(StatusLines(), kBannerLines);
}

TEST_F(MainWindowTest, SplashOnlyWhenTheSettingIsExactlyOne) {
  struct Case {
    const char* name;
    bool set;
    DWORD value;
    bool splash;
  };
  const Case cases[] = {{"zero", true, 0, false},
                        {"missing", false, 0, false},
                        {"two", true, 2, false},
                        {"one", true, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.set)
      RegZapiszLONG(u"splashscr", c.value);
    else
      DeleteSetting(u"splashscr");
    // The splash is modal: when its loop waits for input, the active window
    // is looked at and tapped.
    int splashSeen = 0;
    // Called when the loop wants input. Odd calls press the stylus and even ones lift it at the
    // same point, so calls 1 and 2 make one tap, 20 pixels inside the dialog's corner. Without a
    // dialog there is nothing to send.
    backend->SetEventSource([&](InputEvent& out, int) {
      HWND dialog = GetActiveWindow();
      if (!dialog || dialog == main) return false;
      ++splashSeen;
      RECT r;
      GetWindowRect(dialog, &r);
      EXPECT_EQ(r.right - r.left, kSplashWidth);
      EXPECT_EQ(r.bottom - r.top, kSplashHeight);
      out.kind = splashSeen % 2 ? InputEvent::Kind::StylusDown : InputEvent::Kind::StylusUp;
      out.x = r.left + 20;
      out.y = r.top + 20;
      return true;
    });
    Start();
    // The source holds a reference to splashSeen, a local of this pass, so it is removed before
    // the pass ends.
    backend->SetEventSource({});
    EXPECT_EQ(splashSeen > 0, c.splash);
    EXPECT_EQ(StatusLines(), kBannerLines);
    // Each pass starts a new main window. The old one goes first and its messages are pumped, and
    // only then are the window system and the application state reset.
    DestroyWindow(main);
    PumpMessages();
    ResetWindowSystem();
    ResetApplicationState();
  }
}

TEST_F(MainWindowTest, ShutdownGivesBackThePanelCompletionAndQuits) {
  Start();
  ASSERT_TRUE(DestroyWindow(main));
  MSG msg;
  // One PeekMessage must already yield WM_QUIT, so no other message may be queued ahead of it.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(App().memDC, nullptr);
  EXPECT_EQ(App().hwndMenuBar, nullptr);
  SIPINFO sip;
  sip.cbSize = sizeof sip;
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
  EXPECT_EQ(sip.fdwFlags & SIPF_DISABLECOMPLETION, 0u);
}

}  // namespace
