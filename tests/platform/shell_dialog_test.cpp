// Full-screen dialogs sized to the work area.
#include "shell_fixture.h"

namespace shelltest {
namespace {

// Checks where dialogs end up on the 240 x 320 screen once InitDialog has applied its flags, and
// when their done button comes and goes. The parameterized cases run one dialog through different
// flags, with the task bar shown or hidden. The later tests cover rejected records, destruction,
// and a captioned dialog whose title bar lies over the task bar. In the expected rectangles, the
// task bar takes y 0..25 and the menu bar y 294..319.
struct SizeCase {
  const char* name;
  DWORD flags;
  bool taskBarHidden;
  RECT expected;
};

class InitDialogTest : public ShellTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(InitDialogTest, SizesTheDialogToTheWorkArea) {
  const SizeCase c = GetParam();
  HWND main = Solid(u"Zorby");
  // Hidden before the dialog is sized, because that case expects the top edge at 0 instead of 26.
  if (c.taskBarHidden) {
    ASSERT_TRUE(SHFullScreen(main, SHFS_HIDETASKBAR));
  }
  // Starts at 30, 60 with size 100 x 100, so a case without a sizing flag must still read 30, 60,
  // 130, 160.
  HWND dlg = Solid(u"Settings", 30, 60, 100, 100, WS_POPUP | WS_VISIBLE);
  ASSERT_TRUE(InitDialog(dlg, c.flags));
  RECT r;
  GetWindowRect(dlg, &r);
  EXPECT_EQ(r, c.expected);
  EXPECT_EQ(HasDoneButton(dlg), (c.flags & SHIDIF_DONEBUTTON) != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, InitDialogTest,
    ::testing::Values(
        // The options dialog's 0x19: done button, panel down, full screen without a menu bar.
        SizeCase{"OptionsDialogFlags", 0x19, false, RECT{0, 26, 240, 320}},
        SizeCase{"FullScreenWithDoneButton", SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_DONEBUTTON, false,
                 RECT{0, 26, 240, 294}},
        SizeCase{"SizedToTheWorkArea", SHIDIF_SIZEDLG, false, RECT{0, 26, 240, 294}},
        SizeCase{"FullScreenNoMenuBarWithTheTaskBarHidden", SHIDIF_FULLSCREENNOMENUBAR, true,
                 RECT{0, 0, 240, 320}},
        SizeCase{"DoneButtonOnlyKeepsItsPlace", SHIDIF_DONEBUTTON, false, RECT{30, 60, 130, 160}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ShellTest, InitDialogRefusesABadRecord) {
  SHINITDLGINFO init;
  // The window is valid here, so the empty mask alone causes the refusal; next the mask is valid
  // and the window is null.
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
  ASSERT_TRUE(InitDialog(dlg, SHIDIF_DONEBUTTON));
  DestroyWindow(dlg);
  // Checked before any messages are pumped: the button must go with DestroyWindow itself. The tap
  // then lands near the bar's right end, where the other test finds OK.
  EXPECT_FALSE(HasDoneButton(dlg));
  PumpMessages();
  Tap(225, 12);
  EXPECT_NO_FATAL_FAILURE(PumpMessages());
}

}  // namespace
}  // namespace shelltest

#include "platform/dialog.h"

namespace shelltest {
namespace {

// Global because the dialog procedure is a plain function and cannot capture; the test clears it
// before use.
std::vector<WORD> g_dialogCommands;

INT_PTR RecordingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (msg == WM_COMMAND) {
    // Records the command without closing the dialog, so the test destroys it itself.
    g_dialogCommands.push_back(LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

TEST_F(ShellTest, ACaptionedFullScreenDialogShowsItsTitleAndOkOverTheTaskBar) {
  g_dialogCommands.clear();
  HWND main = Solid(u"Zorby");
  ASSERT_TRUE(SHFullScreen(main, SHFS_SHOWTASKBAR));
  DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
  t.caption = u"Settings";
  t.x = 10;
  t.y = 10;
  t.cx = 100;
  t.cy = 80;
  HWND dlg = CreateDialogIndirectParam(nullptr, t, main, RecordingDialogProc, 0);
  ASSERT_NE(dlg, nullptr);
  // The caption is a window of its own, so its rectangle is checked apart from the dialog's.
  HWND caption = GetDialogCaptionBar(dlg);
  ASSERT_NE(caption, nullptr);
  ASSERT_TRUE(InitDialog(dlg, 0x19));
  RECT r;
  GetWindowRect(dlg, &r);
  EXPECT_EQ(r, (RECT{0, 26, 240, 320}));
  GetWindowRect(caption, &r);
  EXPECT_EQ(r, (RECT{0, 0, 240, 26}));
  // Matching rectangles do not prove stacking; the hit test shows the caption is above the task
  // bar.
  EXPECT_EQ(WindowFromPoint(POINT{120, 13}), caption);
  PumpMessages();
  Tap(225, 13);
  PumpMessages();
  EXPECT_EQ(g_dialogCommands, std::vector<WORD>{1});  // IDOK
  DestroyWindow(dlg);
  // With the dialog gone the task bar is what shows there again.
  EXPECT_EQ(WindowFromPoint(POINT{120, 13}), FindWindow(u"shell_taskbar", nullptr));
}

}  // namespace
}  // namespace shelltest
