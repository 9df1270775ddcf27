// Modal dialogs from templates, driven by stylus and keys.
#include "dialog_fixture.h"

namespace dlgtest {
namespace {

// RunPrompt returns only when the dialog has ended, so the input is scripted and installed
// beforehand and plays inside the dialog's loop. At() looks the button up when the tap happens,
// since no dialog exists yet while the script is being built.
TEST_F(DialogTest, ParameterReachesInitDialogAndTypedTextIsReadOnOk) {
  ModalScript script(*backend_);
  script.Type(u"#linux").Tap(At(IDOK)).Install();
  EXPECT_EQ(RunPrompt(PromptTemplate(), 40101), 1);
  EXPECT_EQ(Log().initParam, 40101);
  EXPECT_EQ(Log().initFocusId, kField) << "WM_INITDIALOG names the first tab stop";
  EXPECT_EQ(Log().okText, u"#linux") << "the field had the focus from the start";
  EXPECT_EQ(OpenDialog(), nullptr) << "the dialog is destroyed when its loop ends";
}

TEST_F(DialogTest, InitDialogNamesTheFirstTabStopAndFalseLeavesTheFocus) {
  int focusedAtStart = -1;
  Log().extra = [&](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg != WM_INITDIALOG) return std::nullopt;
    SetFocus(GetDlgItem(dlg, IDCANCEL));
    // FALSE is still a value, so PromptProc's own WM_INITDIALOG branch is skipped. With nullopt
    // that branch would return TRUE and the focus would go to the first tab stop.
    return FALSE;  // the focus is chosen here
  };
  ModalScript script(*backend_);
  script.Do([&] { focusedAtStart = FocusId(); }).KeyDown(VK_RETURN).Install();
  // Enter on the focused Cancel button presses Cancel, not the default OK.
  EXPECT_EQ(RunPrompt(), 2);
  EXPECT_EQ(focusedAtStart, IDCANCEL);
}

TEST_F(DialogTest, EscapeCancelsAndLeavesNothingRead) {
  ModalScript script(*backend_);
  script.Type(u"abc").KeyDown(VK_ESCAPE).Install();
  EXPECT_EQ(RunPrompt(), 2);
  // Only the OK branch of PromptProc copies the field, so typed text that is cancelled never
  // reaches the log.
  EXPECT_EQ(Log().okText, u"");
  EXPECT_EQ(Log().commands, std::vector<UINT>{IDCANCEL});
}

TEST_F(DialogTest, EnterPressesOkOnlyWhileItIsEnabled) {
  Log().extra = [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    // OK follows the field: enabled exactly when it holds text.
    if (msg == WM_COMMAND && LOWORD(wParam) == kField && HIWORD(wParam) == EN_CHANGE) {
      EnableWindow(GetDlgItem(dlg, IDOK), GetWindowTextLength(GetDlgItem(dlg, kField)) > 0);
      return TRUE;
    }
    // Falls through to nullopt on purpose: PromptProc then returns TRUE, which puts the focus in
    // the field, where the scripted typing needs it.
    if (msg == WM_INITDIALOG) EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
    return std::nullopt;
  };
  ModalScript script(*backend_);
  // The first Enter finds OK disabled and must do nothing. Typing "x" raises EN_CHANGE, which
  // enables OK, and the second Enter ends the dialog with 1.
  script.Key(VK_RETURN).Type(u"x").KeyDown(VK_RETURN).Install();
  EXPECT_EQ(RunPrompt(), 1);
  EXPECT_EQ(Log().commands, std::vector<UINT>{IDOK}) << "the first Enter pressed nothing";
  EXPECT_EQ(Log().okText, u"x");
}

TEST_F(DialogTest, OwnerIsDisabledWhileItRunsAndItsTimerKeepsFiring) {
  SetTimer(owner_, 1, 1000, nullptr);
  BOOL enabledDuring = TRUE;
  ModalScript script(*backend_);
  // Three ticks of a one-second timer on the owner must arrive while the dialog's loop is the one
  // running, which shows that the loop dispatches messages for other windows too. If they were
  // held back, the script would not get past this step.
  script.Until([] { return Log().ownerTicks >= 3; })
      .Do([&] { enabledDuring = IsWindowEnabled(owner_); })
      .TapAt(POINT{120, 300})  // on the owner: swallowed
      .KeyDown(VK_ESCAPE)
      .Install();
  // The result 2 comes from Escape, so the tap on the disabled owner before it neither ended the
  // dialog nor blocked the rest of the script.
  EXPECT_EQ(RunPrompt(), 2);
  EXPECT_GE(Log().ownerTicks, 3);
  EXPECT_EQ(enabledDuring, FALSE);
  EXPECT_EQ(IsWindowEnabled(owner_), TRUE);
  EXPECT_EQ(GetActiveWindow(), owner_) << "the owner is active again";
}

TEST_F(DialogTest, TheFocusGoesBackToWhereItWasBeforeTheDialog) {
  HWND field =
      CreateWindowEx(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 12, owner_, nullptr, nullptr, nullptr);
  // The focus is on a child of the owner, so activating the owner again is not enough; the exact
  // control has to be restored.
  SetFocus(field);
  ModalScript script(*backend_);
  script.KeyDown(VK_ESCAPE).Install();
  EXPECT_EQ(RunPrompt(), 2);
  EXPECT_EQ(GetFocus(), field) << "typing after the dialog goes where it went before";
}

TEST_F(DialogTest, TabAndShiftTabWalkTheTabStops) {
  std::vector<int> seen;
  ModalScript script(*backend_);
  script.Do([&] { seen.push_back(FocusId()); })
      .Key(VK_TAB)
      .Do([&] { seen.push_back(FocusId()); })
      .Key(VK_TAB)
      .Do([&] { seen.push_back(FocusId()); })
      .Key(VK_TAB)  // wraps around
      .Do([&] { seen.push_back(FocusId()); })
      .KeyWith(VK_SHIFT, VK_TAB)
      .Do([&] { seen.push_back(FocusId()); })
      .KeyDown(VK_ESCAPE)
      .Install();
  RunPrompt();
  // Three Tabs go from the field through OK and Cancel and back to the field, passing over the
  // label, which is no tab stop. Shift+Tab from there wraps backward to Cancel.
  EXPECT_EQ(seen, (std::vector<int>{kField, IDOK, IDCANCEL, kField, IDCANCEL}));
}

TEST_F(DialogTest, TapOnCancelEndsWithItsCommand) {
  ModalScript script(*backend_);
  script.Tap(At(IDCANCEL)).Install();
  EXPECT_EQ(RunPrompt(), 2);
}

TEST_F(DialogTest, EndDialogDuringInitDialogNeverShowsIt) {
  Log().extra = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) {
      // No script is installed, so no input would close the dialog if its loop waited for
      // messages. The result given during initialisation must be enough to return.
      EndDialog(dlg, 77);
      return TRUE;
    }
    return std::nullopt;
  };
  EXPECT_EQ(RunPrompt(), 77);
}

// A quit request belongs to the program's outer loop. The dialog's loop ends with 0, which is
// neither of PromptProc's results, and puts WM_QUIT back with its exit code of 5 so that the outer
// loop still sees it.
TEST_F(DialogTest, QuitEndsTheLoopAndIsPostedAgain) {
  ModalScript script(*backend_);
  script.Do([] { PostQuitMessage(5); }).Install();
  EXPECT_EQ(RunPrompt(), 0);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 5u);
}

TEST_F(DialogTest, MissingTemplateFails) {
  // No template is registered under 4711. The result -1 stands for a dialog that could not be
  // created, as opposed to one that was ended.
  EXPECT_EQ(DialogBoxParam(nullptr, 4711, owner_, &PromptProc, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST_F(DialogTest, UnknownControlClassFailsTheDialog) {
  DialogTemplate t = PromptTemplate();
  // The bad item follows four good ones, so the failure must also clear away whatever was already
  // built, and the owner must not be left disabled.
  t.items.push_back(Item(u"NoSuchClass", u"", 9, 0, 0, 0, 10, 10));
  EXPECT_EQ(RunPrompt(t), -1);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
  EXPECT_EQ(OpenDialog(), nullptr);
  EXPECT_EQ(IsWindowEnabled(owner_), TRUE);
}

TEST_F(DialogTest, RegisteredTemplateRunsByNumber) {
  RegisterDialogResource(4712, PromptTemplate());
  ModalScript script(*backend_);
  script.Type(u"42").KeyDown(VK_RETURN).Install();
  // Only the source of the template differs from RunPrompt: it is looked up by the number
  // registered above, while the parameter 9 is passed on in the same way.
  EXPECT_EQ(DialogBoxParam(nullptr, 4712, owner_, &PromptProc, 9), 1);
  EXPECT_EQ(Log().okText, u"42");
  EXPECT_EQ(Log().initParam, 9);
}

TEST_F(DialogTest, DoneButtonInTheCaptionSendsOk) {
  Log().extra = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) SetDialogDoneButton(dlg, TRUE);
    return std::nullopt;
  };
  RECT captionRect{};
  RECT dialogRect{};
  ModalScript script(*backend_);
  // The rectangles are taken while the script runs, because both windows are gone once RunPrompt
  // returns.
  script
      .Do([&] {
        GetWindowRect(GetDialogCaptionBar(OpenDialog()), &captionRect);
        GetWindowRect(OpenDialog(), &dialogRect);
      })
      .Tap([] {
        HWND bar = GetDialogCaptionBar(OpenDialog());
        RECT win;
        GetWindowRect(bar, &win);
        // The done button sits at the right end of the bar, so the tap goes 20 pixels in from the
        // right edge at half the bar's height.
        return POINT{win.right - 20, (win.top + win.bottom) / 2};
      })
      .Install();
  EXPECT_EQ(RunPrompt(), 1);
  EXPECT_EQ(captionRect.bottom, dialogRect.top) << "the caption sits on top of the dialog";
  EXPECT_EQ(captionRect.left, dialogRect.left);
  EXPECT_EQ(captionRect.right, dialogRect.right);
  EXPECT_EQ(captionRect.bottom - captionRect.top, kDialogCaptionHeight);
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

TEST_F(DialogTest, EscapeClosesAnOpenDropDownBeforeItCancels) {
  DialogTemplate t = PromptTemplate();
  // Inserted in front of the other items, the list becomes the first tab stop and so gets the
  // initial focus, which makes it the receiver of the first Escape.
  t.items.insert(t.items.begin(),
                 Item(WC_COMBOBOX, u"", 1405, WS_TABSTOP | CBS_DROPDOWNLIST, 10, 25, 100, 60));
  // Both flags start as the opposite of what is expected, so a script step that did not run shows
  // up as a failure.
  bool droppedBefore = false;
  bool droppedAfter = true;
  Log().extra = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) {
      SendDlgItemMessage(dlg, 1405, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"join.wav"));
      SendDlgItemMessage(dlg, 1405, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"part.wav"));
    }
    return std::nullopt;
  };
  ModalScript script(*backend_);
  script.Do([] { SendDlgItemMessage(OpenDialog(), 1405, CB_SHOWDROPDOWN, TRUE, 0); })
      .Do([&] { droppedBefore = SendDlgItemMessage(OpenDialog(), 1405, CB_GETDROPPEDSTATE, 0, 0) != 0; })
      .Key(VK_ESCAPE)
      .Do([&] { droppedAfter = SendDlgItemMessage(OpenDialog(), 1405, CB_GETDROPPEDSTATE, 0, 0) != 0; })
      .KeyDown(VK_ESCAPE)
      .Install();
  // PromptProc returns 2 for the second Escape. Had the first one reached the dialog as a cancel,
  // the loop would have ended before droppedAfter was read.
  EXPECT_EQ(RunPrompt(t), 2);
  EXPECT_TRUE(droppedBefore);
  EXPECT_FALSE(droppedAfter) << "the first Escape closed the list";
  EXPECT_EQ(Log().commands, std::vector<UINT>{IDCANCEL}) << "only the second one cancelled";
}

TEST_F(DialogTest, CaptionFollowsTheDialogOverTheTaskBar) {
  Log().extra = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_INITDIALOG) {
      // As the shell's full-screen set-up does: the work area, down to the bottom.
      MoveWindow(dlg, 0, 26, 240, 294, TRUE);
      SetDialogDoneButton(dlg, TRUE);
    }
    return std::nullopt;
  };
  RECT dialog{};
  RECT caption{};
  ModalScript script(*backend_);
  script
      .Do([&] {
        GetWindowRect(OpenDialog(), &dialog);
        GetWindowRect(GetDialogCaptionBar(OpenDialog()), &caption);
      })
      .KeyDown(VK_ESCAPE)
      .Install();
  RunPrompt();
  // The move put the top at 26 with a height of 294, so the bottom is at 320. The caption bar then
  // has to follow and fill the 26 rows above, from 0 to 26.
  EXPECT_EQ(dialog, (RECT{0, 26, 240, 320}));
  EXPECT_EQ(caption, (RECT{0, 0, 240, 26}));
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

TEST_F(DialogTest, EnterPressesTheTemplatesDefaultButton) {
  DialogTemplate t = PromptTemplate();
  // The indexes follow the order in PromptTemplate. The whole style is replaced, so WS_VISIBLE,
  // which Item() had added, must be given again.
  t.items[2].style = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;     // OK
  t.items[3].style = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;  // Cancel
  ModalScript script(*backend_);
  script.Type(u"x").KeyDown(VK_RETURN).Install();
  // The focus is in the field, so Enter goes to the default button; 2 shows that this is decided
  // by the button style and not by the id IDOK.
  EXPECT_EQ(RunPrompt(t), 2);
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

TEST_F(DialogTest, ArrowKeysMoveBetweenTheButtonsOfAGroup) {
  DialogTemplate t = PromptTemplate();
  // A group runs from an item with WS_GROUP up to the next such item. Nothing after OK has the
  // style, so the group is OK and Cancel, and the field stays outside it.
  t.items[2].style |= WS_GROUP;  // OK and Cancel form a group after the field
  std::vector<int> seen;
  ModalScript script(*backend_);
  script.Key(VK_TAB)
      .Do([&] { seen.push_back(FocusId()); })
      .Key(VK_RIGHT)
      .Do([&] { seen.push_back(FocusId()); })
      .Key(VK_DOWN)  // wraps within the group
      .Do([&] { seen.push_back(FocusId()); })
      .Key(VK_UP)
      .Do([&] { seen.push_back(FocusId()); })
      .KeyDown(VK_RETURN)
      .Install();
  EXPECT_EQ(RunPrompt(t), 2) << "Enter presses the focused Cancel";
  // Tab reaches OK and Right moves to Cancel. Down wraps to OK instead of leaving the group, and
  // Up wraps back to Cancel.
  EXPECT_EQ(seen, (std::vector<int>{IDOK, IDCANCEL, IDOK, IDCANCEL}));
}

TEST_F(DialogTest, ArrowKeysStayInAnEditField) {
  ModalScript script(*backend_);
  // Left moves the caret between "a" and "b", so the "X" lands in the middle. If the dialog took
  // the arrow for itself, the focus would leave the field and the text would stay "ab".
  script.Type(u"ab").Key(VK_LEFT).Type(u"X").KeyDown(VK_RETURN).Install();
  EXPECT_EQ(RunPrompt(), 1);
  EXPECT_EQ(Log().okText, u"aXb");
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

TEST_F(DialogTest, NestedPromptDisablesTheOuterDialogAndItsDoneButton) {
  static int innerResult;
  static HWND outer;
  // Statics outlive a test run, so both are reset here. -5 is not a result PromptProc can give, so
  // it shows whether the inner prompt ran at all.
  innerResult = -5;
  outer = nullptr;
  Log().extra = [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> std::optional<INT_PTR> {
    // Both dialogs share this hook. The first to initialise is remembered as the outer one; the
    // inner prompt finds outer already set and gets no done button.
    if (msg == WM_INITDIALOG && !outer) {
      outer = dlg;
      SetDialogDoneButton(dlg, TRUE);
    }
    // The outer dialog's "Add" runs a prompt of its own, as the options do.
    if (dlg == outer && msg == WM_COMMAND && LOWORD(wParam) == 1509) {
      // The inner loop runs inside the outer dialog's WM_COMMAND handling, so the outer procedure
      // does not return until the prompt has ended. Returning TRUE afterwards keeps 1509 out of
      // the command log.
      innerResult =
          static_cast<int>(DialogBoxIndirectParam(nullptr, PromptTemplate(), dlg, &PromptProc, 1512));
      return TRUE;
    }
    return std::nullopt;
  };
  DialogTemplate t = PromptTemplate();
  t.items.push_back(Item(WC_BUTTON, u"Add", 1509, WS_TABSTOP | BS_PUSHBUTTON, 70, 25, 25, 8));
  // Uses the remembered outer window because two dialogs are open during the prompt, and a search
  // by class could find the inner one.
  auto doneButton = [] {
    RECT win;
    GetWindowRect(GetDialogCaptionBar(outer), &win);
    return POINT{win.right - 20, (win.top + win.bottom) / 2};
  };
  BOOL outerEnabledDuring = TRUE;
  ModalScript script(*backend_);
  script.Tap(At(1509))
      .Do([&] { outerEnabledDuring = IsWindowEnabled(outer); })
      .Tap(doneButton)  // the outer's done button: nothing while the prompt runs
      .KeyDown(VK_ESCAPE)
      .Tap(doneButton)
      .Install();
  EXPECT_EQ(RunPrompt(t), 1);
  EXPECT_EQ(outerEnabledDuring, FALSE);
  EXPECT_EQ(innerResult, 2);
  // The first tap on the done button leaves no entry, Escape logs IDCANCEL for the prompt, and the
  // second tap logs IDOK for the outer dialog, which therefore ends with 1.
  EXPECT_EQ(Log().commands, (std::vector<UINT>{IDCANCEL, IDOK}))
      << "the outer's OK came only after the prompt";
}

}  // namespace
}  // namespace dlgtest
