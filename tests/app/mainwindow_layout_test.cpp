// The main window's layout: tab control over the input row, the resize
// button at its right end, the full-screen toggle, the input panel.
#include <gtest/gtest.h>

#include "app/mainwindow_fixture.h"

using namespace platform;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class MainWindowLayoutTest : public MainWindowTest {};

// RECT is a plain struct without a comparison operator, so the four edges are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A mismatch prints both rectangles as "left,top right,bottom". It does not stop the test, and
// gtest reports it at the line in here, not at the caller's.
void ExpectRect(const RECT& actual, const RECT& expected) {
  EXPECT_TRUE(SameRect(actual, expected))
      << actual.left << "," << actual.top << " " << actual.right << "," << actual.bottom << " instead of "
      << expected.left << "," << expected.top << " " << expected.right << "," << expected.bottom;
}

TEST_F(MainWindowLayoutTest, BetweenTheTaskBarAndTheMenuBarWithThePanelDown) {
  Start();
  SIPINFO sip;
  // The structure's size must be filled in before the call, as is usual for Win32 structures that
  // carry it.
  sip.cbSize = sizeof sip;
  ASSERT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &sip, 0));
  ASSERT_EQ(sip.fdwFlags & SIPF_ON, 0u);  // a desktop has no input panel
  // The menu bar's height comes off the work area below the task bar.
  ExpectRect(ScreenRect(main), RECT{0, kTaskBarHeight, 240, 320 - kMenuBarHeight});
  // The client height is the screen less both bars. They take 52 pixels together, so h is 268, the
  // input row spans 248 to 268 and the tab control ends at 248.
  const int h = 320 - kMenuBarHeight - kTaskBarHeight;
  ExpectRect(RectIn(App().hwndResizeBtn, main), RECT{240 - kButtonSize, h - kButtonSize, 240, h});
  ExpectRect(RectIn(App().hwndInput, main), RECT{0, h - 20, 240 - kButtonSize, h});
  ExpectRect(RectIn(App().hwndTab, main), RECT{0, 0, 240, h - 20});
  EXPECT_TRUE(IsWindowVisible(App().hwndMenuBar));
}

TEST_F(MainWindowLayoutTest, FullScreenToggleGrowsBy52AndBack) {
  Start();
  // Kept so that the second toggle can be checked against the exact starting rectangle.
  const RECT normal = ScreenRect(main);
  Command(ID_RESIZEBTN);
  EXPECT_EQ(App().fullScreen, 1);
  // Full screen covers both bars, so the client height becomes 320 and the input row moves down by
  // 52, from 248 to 300.
  ExpectRect(ScreenRect(main), RECT{0, 0, 240, 320});
  EXPECT_FALSE(IsWindowVisible(App().hwndMenuBar));
  ExpectRect(RectIn(App().hwndInput, main), RECT{0, 300, 220, 320});
  ExpectRect(RectIn(App().hwndResizeBtn, main), RECT{220, 300, 240, 320});
  ExpectRect(RectIn(App().hwndTab, main), RECT{0, 0, 240, 300});

  Command(ID_RESIZEBTN);
  EXPECT_EQ(App().fullScreen, 0);
  ExpectRect(ScreenRect(main), normal);
  EXPECT_TRUE(IsWindowVisible(App().hwndMenuBar));
  ExpectRect(RectIn(App().hwndInput, main), RECT{0, 248, 220, 268});
}

TEST_F(MainWindowLayoutTest, ResizeButtonShowsOutwardArrowsThenInward) {
  Start();
  // The glyphs differ: the button's pixels change with the full-screen state.
  auto buttonPixels = [&] {
    // Painting still pending has to be done and presented first, or the pixels would show the
    // state before the last command.
    UpdateWindow(main);
    PumpMessages();
    // The presented surface is the whole screen, hence screen coordinates; right and bottom are
    // exclusive in a RECT.
    const RECT r = ScreenRect(App().hwndResizeBtn);
    std::vector<std::uint32_t> out;
    const Surface& screen = backend->LastPresented();
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(screen.at(x, y));
    return out;
  };
  const auto outward = buttonPixels();
  Command(ID_RESIZEBTN);
  const auto inward = buttonPixels();
  EXPECT_NE(outward, inward);
  Command(ID_RESIZEBTN);
  // Going back must give the very same pixels, which ties the difference above to the full-screen
  // state.
  EXPECT_EQ(buttonPixels(), outward);
}

TEST_F(MainWindowLayoutTest, InputPanelButtonOverTheResizeButtonPushesTheRowLeft) {
  Start();
  WNDCLASS wc;
  // The window class is registered by the test itself, since the panel button created below needs
  // it.
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"MS_SIPBUTTON";
  ASSERT_NE(RegisterClass(&wc), 0);
  const RECT resize = ScreenRect(App().hwndResizeBtn);
  // A 30-pixel button reaching over the resize button's place.
  HWND sip = CreateWindowEx(0, u"MS_SIPBUTTON", u"", WS_POPUP | WS_VISIBLE, resize.left - 10, resize.top + 5,
                            30, 20, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(sip, nullptr);
  // The message does not name the new window; it just reports a change of the panel settings, and
  // the main window has to find the button on its own.
  SendMessage(main, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  const int h = 320 - kMenuBarHeight - kTaskBarHeight;
  // The resize button was at 220 to 240 and the panel button now covers 210 to 240. The resize
  // button moves to end at 210, so it starts at 190, where the input line stops.
  ExpectRect(RectIn(App().hwndResizeBtn, main), RECT{240 - 50, h - 20, 240 - 30, h});
  ExpectRect(RectIn(App().hwndInput, main), RECT{0, h - 20, 240 - 50, h});

  // Away from the row it takes nothing.
  MoveWindow(sip, 0, 0, 30, 20, FALSE);
  // The layout is worked out again on this message, so it is sent once more after the move.
  SendMessage(main, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
  ExpectRect(RectIn(App().hwndResizeBtn, main), RECT{220, h - 20, 240, h});
  ExpectRect(RectIn(App().hwndInput, main), RECT{0, h - 20, 220, h});
}

}  // namespace
