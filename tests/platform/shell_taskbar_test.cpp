// The task bar: created with the shell, hidden and shown by SHFullScreen with
// the work area following, the title of the window in front, the clock
// refreshed by its timer, and the "ok" button of full-screen dialogs.
#include <optional>

#include "shell_fixture.h"

namespace shelltest {
namespace {

class TaskBarTest : public ShellTest {
 protected:
  HWND TaskBar() const { return FindWindow(u"shell_taskbar", nullptr); }
  static RECT WorkArea() {
    RECT r;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0));
    return r;
  }
  // The task bar's pixels as presented.
  std::vector<std::uint32_t> BarPixels(int left, int right) {
    PumpMessages();
    const Surface& s = backend_->LastPresented();
    std::vector<std::uint32_t> out;
    for (int y = 0; y < kTaskBarHeight; ++y) {
      for (int x = left; x < right; ++x) out.push_back(s.at(x, y));
    }
    return out;
  }
  static int BrightPixels(const std::vector<std::uint32_t>& px) {
    int n = 0;
    for (auto p : px) {
      if (((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0) ++n;
    }
    return n;
  }
};

TEST_F(TaskBarTest, SpansTheTopOfTheScreenOnceTheShellIsUsed) {
  HWND main = Solid(u"Zorby");
  EXPECT_EQ(TaskBar(), nullptr);
  ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
  HWND bar = TaskBar();
  ASSERT_NE(bar, nullptr);
  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(r, (RECT{0, 0, 240, kTaskBarHeight}));
  EXPECT_TRUE(IsWindowVisible(bar));
  // It neither becomes the main window nor takes the activation.
  EXPECT_EQ(GetForegroundWindow(), main);
  EXPECT_EQ(WorkArea(), (RECT{0, kTaskBarHeight, 240, 320}));
}

TEST_F(TaskBarTest, FullScreenHidesItAndTheWorkAreaFollows) {
  HWND main = Solid(u"Zorby");
  ASSERT_TRUE(SHFullScreen(main, SHFS_HIDETASKBAR));
  EXPECT_FALSE(IsWindowVisible(TaskBar()));
  EXPECT_EQ(WorkArea(), (RECT{0, 0, 240, 320}));
  // The program moves its own window; the shell does not.
  RECT r;
  GetWindowRect(main, &r);
  EXPECT_EQ(r.top, 26);

  ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
  EXPECT_TRUE(IsWindowVisible(TaskBar()));
  EXPECT_EQ(WorkArea(), (RECT{0, kTaskBarHeight, 240, 320}));
  // Shown again, it is painted over whatever the window showed there.
  MoveWindow(main, 0, 0, 240, 320, TRUE);
  PumpMessages();
  EXPECT_NE(ColorrefFromPixel(backend_->LastPresented().at(120, 5)), kSolid);
  EXPECT_EQ(ColorrefFromPixel(backend_->LastPresented().at(120, 40)), kSolid);
}

TEST_F(TaskBarTest, RefusesBadRequests) {
  HWND main = Solid(u"Zorby");
  EXPECT_FALSE(SHFullScreen(nullptr, SHFS_HIDETASKBAR));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(SHFullScreen(main, SHFS_HIDETASKBAR | SHFS_SHOWTASKBAR));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(SHFullScreen(main, 0));
  EXPECT_EQ(WorkArea(), (RECT{0, kTaskBarHeight, 240, 320}));
}

TEST_F(TaskBarTest, ShowsTheTitleOfTheWindowInFront) {
  HWND main = Solid(u"Zorby");
  HWND untitled = Solid(u"", 0, 26, 100, 100, 0);
  ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
  auto titled = BarPixels(0, 120);
  EXPECT_GT(BrightPixels(titled), 10);
  ShowWindow(untitled, SW_SHOW);  // activates it
  RunFor(1000);
  EXPECT_EQ(BrightPixels(BarPixels(0, 120)), 0);
  SetForegroundWindow(main);
  RunFor(1000);
  EXPECT_EQ(BarPixels(0, 120), titled);
}

TEST_F(TaskBarTest, TheClockFollowsTheMinute) {
  ClockAt(9, 41);
  HWND main = Solid(u"Zorby");
  ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
  auto first = BarPixels(160, 240);
  EXPECT_GT(BrightPixels(first), 10);
  ClockAt(9, 42);
  RunFor(1000);
  auto second = BarPixels(160, 240);
  EXPECT_NE(first, second);
  ClockAt(9, 41);
  RunFor(1000);
  EXPECT_EQ(BarPixels(160, 240), first);
}

TEST_F(TaskBarTest, TheDoneButtonOfAFullScreenDialogSendsIdOk) {
  HWND main = Solid(u"Zorby");
  HWND dlg = Solid(u"Settings", 30, 60, 100, 100, WS_POPUP);
  ShowWindow(dlg, SW_SHOW);
  ASSERT_TRUE(InitDialog(dlg, SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN | SHIDIF_FULLSCREENNOMENUBAR));
  EXPECT_TRUE(HasDoneButton(dlg));
  EXPECT_FALSE(HasDoneButton(main));
  PumpMessages();
  Clear();
  Tap(225, 12);
  PumpMessages();
  auto commands = Only({WM_COMMAND});
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].hwnd, dlg);
  EXPECT_EQ(LOWORD(commands[0].wParam), 1);  // IDOK

  // With the main window in front there is no button to tap.
  SetForegroundWindow(main);
  RunFor(1000);
  Clear();
  Tap(225, 12);
  PumpMessages();
  EXPECT_TRUE(Only({WM_COMMAND}).empty());
}

TEST_F(TaskBarTest, ALiftOutsideTheDoneButtonSendsNothing) {
  HWND dlg = Solid(u"Settings", 0, 26, 240, 294, WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(InitDialog(dlg, SHIDIF_DONEBUTTON));
  PumpMessages();
  Clear();
  backend_->Push(Stylus(InputEvent::Kind::StylusDown, 225, 12));
  backend_->Push(Stylus(InputEvent::Kind::StylusMove, 120, 12));
  backend_->Push(Stylus(InputEvent::Kind::StylusUp, 120, 12));
  PumpMessages();
  EXPECT_TRUE(Only({WM_COMMAND}).empty());
}

}  // namespace
}  // namespace shelltest
