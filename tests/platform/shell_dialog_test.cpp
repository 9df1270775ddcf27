// Full-screen dialogs sized to the work area.
#include "shell_fixture.h"

namespace shelltest {
namespace {

struct SizeCase {
  DWORD flags;
  bool taskBarHidden;
  RECT expected;
};

class InitDialogTest : public ShellTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(InitDialogTest, SizesTheDialogToTheWorkArea) {
  const SizeCase c = GetParam();
  HWND main = Solid(u"Zorby");
  if (c.taskBarHidden) {
    ASSERT_TRUE(SHFullScreen(main, SHFS_HIDETASKBAR));
  }
  HWND dlg = Solid(u"Settings", 30, 60, 100, 100, WS_POPUP | WS_VISIBLE);
  SHINITDLGINFO init;
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dlg;
  init.dwFlags = c.flags;
  ASSERT_TRUE(SHInitDialog(&init));
  RECT r;
  GetWindowRect(dlg, &r);
  EXPECT_EQ(r, c.expected);
  EXPECT_EQ(HasDoneButton(dlg), (c.flags & SHIDIF_DONEBUTTON) != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, InitDialogTest,
    ::testing::Values(
        // The options dialog's 0x19: done button, panel down, full screen without a menu bar.
        SizeCase{0x19, false, RECT{0, 26, 240, 320}},
        SizeCase{SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_DONEBUTTON, false, RECT{0, 26, 240, 294}},
        SizeCase{SHIDIF_SIZEDLG, false, RECT{0, 26, 240, 294}},
        SizeCase{SHIDIF_FULLSCREENNOMENUBAR, true, RECT{0, 0, 240, 320}},
        SizeCase{SHIDIF_DONEBUTTON, false, RECT{30, 60, 130, 160}}));

TEST_F(ShellTest, InitDialogRefusesABadRecord) {
  SHINITDLGINFO init;
  init.dwMask = 0;
  init.hDlg = Solid(u"d");
  EXPECT_FALSE(SHInitDialog(&init));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = nullptr;
  EXPECT_FALSE(SHInitDialog(&init));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(SHInitDialog(nullptr));
}

TEST_F(ShellTest, ADestroyedDialogLosesItsDoneButton) {
  HWND dlg = Solid(u"Settings", 0, 26, 240, 294, WS_POPUP | WS_VISIBLE);
  SHINITDLGINFO init;
  init.dwMask = SHIDIM_FLAGS;
  init.hDlg = dlg;
  init.dwFlags = SHIDIF_DONEBUTTON;
  ASSERT_TRUE(SHInitDialog(&init));
  DestroyWindow(dlg);
  EXPECT_FALSE(HasDoneButton(dlg));
  PumpMessages();
  Tap(225, 12);
  EXPECT_NO_FATAL_FAILURE(PumpMessages());
}

}  // namespace
}  // namespace shelltest
