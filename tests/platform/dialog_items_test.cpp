// Modeless dialogs, the item helpers, dialog units and colour requests.
#include "dialog_fixture.h"

namespace dlgtest {
namespace {

constexpr int kCheck = 6001;

// WS_VISIBLE is added because a dialog created without a modal loop appears by itself only if its
// template has that style. The check box goes in last, which also makes it the last tab stop,
// after Cancel.
DialogTemplate HelperTemplate() {
  DialogTemplate t = PromptTemplate();
  t.style |= WS_VISIBLE;
  t.items.push_back(Item(WC_BUTTON, u"Reconnect", kCheck, WS_TABSTOP | BS_CHECKBOX, 10, 28, 60, 8));
  return t;
}

// Opens one modeless dialog per test on top of the base fixture. It has no teardown of its own, so
// the window system reset in DialogTest::TearDown ends the dialog too.
class DialogItems : public DialogTest {
 protected:
  void SetUp() override {
    // The base part must run first: it clears the log and creates owner_, which the dialog needs
    // as its owner.
    DialogTest::SetUp();
    dialog_ = CreateDialogIndirectParam(nullptr, HelperTemplate(), owner_, &PromptProc, 3);
    ASSERT_NE(dialog_, nullptr);
    PumpMessages();
  }
  HWND dialog_ = nullptr;
};

TEST_F(DialogItems, ModelessDialogIsShownAndEndDialogHidesIt) {
  EXPECT_TRUE(IsWindowVisible(dialog_));
  EXPECT_EQ(IsWindowEnabled(owner_), TRUE) << "a modeless dialog leaves its owner alone";
  EXPECT_EQ(Log().initParam, 3);
  EXPECT_TRUE(EndDialog(dialog_, 1));
  EXPECT_FALSE(IsWindowVisible(dialog_));
  EXPECT_TRUE(IsWindow(dialog_));
  EXPECT_FALSE(IsWindowVisible(GetDialogCaptionBar(dialog_))) << "the caption goes with it";
}

TEST_F(DialogItems, ItemTextRoundTripAndBufferLimit) {
  ASSERT_TRUE(SetDlgItemText(dialog_, kField, u"#zorby-test"));
  // Six units hold five characters and the terminator, so "#zorby-test" is cut to "#zorb".
  char16_t buf[6];
  EXPECT_EQ(GetDlgItemText(dialog_, kField, buf, 6), 5u);
  EXPECT_EQ(std::u16string(buf), u"#zorb");
  EXPECT_FALSE(SetDlgItemText(dialog_, 999, u"x"));
  EXPECT_EQ(GetLastError(), ERROR_CONTROL_ID_NOT_FOUND);
  // The buffer still holds "#zorb" here, so the next check proves that a failed read empties it
  // instead of leaving old text behind.
  EXPECT_EQ(GetDlgItemText(dialog_, 999, buf, 6), 0u);
  EXPECT_EQ(buf[0], u'\0');
}

// One text and the outcome of reading it as a number. Where translated is FALSE the value is 0, so
// only the flag tells a failed read from a real zero.
struct IntCase {
  const char* name;
  const char16_t* text;
  BOOL isSigned;
  BOOL translated;
  UINT value;
};

class DialogItemInts : public DialogItems, public ::testing::WithParamInterface<IntCase> {};

TEST_P(DialogItemInts, ReadsWholeNumbers) {
  const IntCase& c = GetParam();
  SetDlgItemText(dialog_, kField, c.text);
  // -1 is neither TRUE nor FALSE, so the check below fails if the call leaves the flag unwritten.
  BOOL ok = -1;
  EXPECT_EQ(GetDlgItemInt(dialog_, kField, &ok, c.isSigned), c.value);
  EXPECT_EQ(ok, c.translated);
}

// The overflow rows sit on the edges of 32 bits: 4294967295 is the largest unsigned value and one
// more is refused, while 2147483648 is one above the largest signed value.
INSTANTIATE_TEST_SUITE_P(
    Texts, DialogItemInts,
    ::testing::Values(IntCase{"Plain", u"6667", FALSE, TRUE, 6667},
                      IntCase{"BlanksAround", u" 42 ", FALSE, TRUE, 42},
                      IntCase{"NegativeSigned", u"-5", TRUE, TRUE, static_cast<UINT>(-5)},
                      IntCase{"NegativeUnsigned", u"-5", FALSE, FALSE, 0},
                      IntCase{"TrailingLetter", u"12a", FALSE, FALSE, 0},
                      IntCase{"Empty", u"", FALSE, FALSE, 0},
                      IntCase{"LargestUnsigned", u"4294967295", FALSE, TRUE, 4294967295u},
                      IntCase{"UnsignedOverflow", u"4294967296", FALSE, FALSE, 0},
                      IntCase{"SignedOverflow", u"2147483648", TRUE, FALSE, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DialogItems, SetDlgItemIntWritesSignedAndUnsigned) {
  // As a UINT, -12 is 4294967284; the TRUE flag is what brings the minus sign back. The second
  // value, 4000000000, exceeds the signed maximum and would come out negative if the flag were
  // ignored.
  SetDlgItemInt(dialog_, kField, static_cast<UINT>(-12), TRUE);
  char16_t buf[16];
  GetDlgItemText(dialog_, kField, buf, 16);
  EXPECT_EQ(std::u16string(buf), u"-12");
  SetDlgItemInt(dialog_, kField, 4000000000u, FALSE);
  GetDlgItemText(dialog_, kField, buf, 16);
  EXPECT_EQ(std::u16string(buf), u"4000000000");
}

TEST_F(DialogItems, CheckButtonsAndSendItemMessages) {
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), BST_UNCHECKED);
  EXPECT_TRUE(CheckDlgButton(dialog_, kCheck, BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), BST_CHECKED);
  SendDlgItemMessage(dialog_, kField, EM_LIMITTEXT, 3, 0);
  EXPECT_EQ(SendDlgItemMessage(dialog_, kField, EM_GETLIMITTEXT, 0, 0), 3);
}

TEST_F(DialogItems, WindowValuesOfDialogs) {
  SetWindowLong(dialog_, DWL_USER, 1234);
  EXPECT_EQ(GetWindowLong(dialog_, DWL_USER), 1234);
  EXPECT_EQ(GetWindowLong(dialog_, DWL_DLGPROC), reinterpret_cast<LONG_PTR>(&PromptProc));
  // PromptProc asks this hook first. Returning nullopt passes the message on, while TRUE marks it
  // as handled, and the sender then receives the value stored in DWL_MSGRESULT, not the TRUE
  // itself.
  Log().extra = [](HWND dlg, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg != WM_APP + 7) return std::nullopt;
    SetWindowLong(dlg, DWL_MSGRESULT, 99);
    return TRUE;
  };
  EXPECT_EQ(SendMessage(dialog_, WM_APP + 7, 0, 0), 99) << "a handled message answers DWL_MSGRESULT";
  EXPECT_EQ(SendMessage(dialog_, WM_APP + 8, 0, 0), 0);
  // The code is only a marker set beforehand, to show that dispatching an unhandled message does
  // not overwrite it.
  SetLastError(ERROR_ACCESS_DENIED);
  SendMessage(dialog_, WM_APP + 8, 0, 0);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << "a message to a dialog leaves the last error alone";
}

TEST_F(DialogItems, ControlsArePlacedInDialogUnitsOfTheFont) {
  HFONT font = reinterpret_cast<HFONT>(SendMessage(dialog_, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONT lf;
  ASSERT_TRUE(GetObject(font, sizeof lf, &lf));
  // 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11. The minus sign asks for a character
  // height, not a cell height.
  EXPECT_EQ(lf.lfHeight, -11) << "8 points at 96 dpi";
  HDC hdc = CreateCompatibleDC(nullptr);
  SelectObject(hdc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(hdc, &tm));
  DeleteDC(hdc);
  RECT dialogRect;
  GetWindowRect(dialog_, &dialogRect);
  for (const DialogItemTemplate& item : HelperTemplate().items) {
    // Four horizontal units make one average character width and eight vertical units one
    // character height. Position and size are rounded down separately before they are added. With
    // a height of 11, the field's y of 15 gives 20 and its cy of 12 gives 16, together 36, whereas
    // converting 27 units at once would give 37.
    const RECT expect{dialogRect.left + item.x * tm.tmAveCharWidth / 4,
                      dialogRect.top + item.y * tm.tmHeight / 8,
                      dialogRect.left + item.x * tm.tmAveCharWidth / 4 + item.cx * tm.tmAveCharWidth / 4,
                      dialogRect.top + item.y * tm.tmHeight / 8 + item.cy * tm.tmHeight / 8};
    RECT got;
    GetWindowRect(GetDlgItem(dialog_, item.id), &got);
    EXPECT_EQ(got, expect) << "control " << item.id;
    EXPECT_EQ(SendMessage(GetDlgItem(dialog_, item.id), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
  }
  // A rectangle of 4 by 8 units maps to exactly one character cell, so the result is the pair of
  // base units itself.
  RECT units{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog_, &units));
  EXPECT_EQ(units, (RECT{0, 0, tm.tmAveCharWidth, tm.tmHeight}));
}

TEST_F(DialogItems, DialogIsPlacedFromItsOwnersClientAreaBelowItsCaption) {
  RECT owner;
  GetWindowRect(owner_, &owner);
  // Recovers the base units through the dialog itself, so the expected numbers below follow
  // whatever font is in use.
  const SIZE base = [&] {
    RECT u{0, 0, 4, 8};
    MapDialogRect(dialog_, &u);
    return SIZE{u.right, u.bottom};
  }();
  RECT r;
  GetWindowRect(dialog_, &r);
  EXPECT_EQ(r.left, owner.left + 5 * base.cx / 4);
  // The template's y of 30 units places the caption bar; the dialog window starts below it, hence
  // the added caption height.
  EXPECT_EQ(r.top, owner.top + 30 * base.cy / 8 + kDialogCaptionHeight);
  EXPECT_EQ(r.right - r.left, 120 * base.cx / 4);
  EXPECT_EQ(r.bottom - r.top, 55 * base.cy / 8);
}

TEST_F(DialogItems, BackgroundComesFromTheDialogsColourAnswer) {
  // Static, so that the lambda can use the brush without capturing it.
  static HBRUSH red;
  red = CreateSolidBrush(RGB(255, 0, 0));
  // For the colour messages the procedure's return value is itself the brush, unlike ordinary
  // messages, which answer through DWL_MSGRESULT.
  Log().extra = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<INT_PTR> {
    if (msg == WM_CTLCOLORDLG || msg == WM_CTLCOLORSTATIC) return reinterpret_cast<INT_PTR>(red);
    return std::nullopt;
  };
  InvalidateRect(dialog_, nullptr, TRUE);
  InvalidateRect(GetDlgItem(dialog_, kLabel), nullptr, TRUE);
  PumpMessages();
  RECT r;
  GetWindowRect(dialog_, &r);
  const Surface& screen = backend_->LastPresented();
  // The sampled point lies in the bottom right corner, beyond the last control. Surface pixels
  // keep red in the high byte, so red reads 0xFF0000 although RGB(255, 0, 0) is 0x0000FF.
  EXPECT_EQ(screen.at(r.right - 3, r.bottom - 3), 0xFF0000u) << "the dialog's own background";
  RECT label;
  GetWindowRect(GetDlgItem(dialog_, kLabel), &label);
  EXPECT_EQ(screen.at(label.right - 1, label.bottom - 1), 0xFF0000u) << "the label asked the dialog too";
  // The hook has to go before the brush does, or a later paint would be answered with a deleted
  // handle.
  Log().extra = nullptr;
  DeleteObject(red);
}

// PromptProc answers the cancel command with EndDialog, which hides a modeless dialog but does not
// destroy it, so the window still exists afterwards.
TEST_F(DialogItems, WmCloseAsksForCancel) {
  SendMessage(dialog_, WM_CLOSE, 0, 0);
  PumpMessages();
  EXPECT_EQ(Log().commands, std::vector<UINT>{IDCANCEL});
  EXPECT_TRUE(IsWindow(dialog_)) << "closing is the procedure's decision";
}

TEST_F(DialogItems, FocusReturnsToTheSameControlAfterActivation) {
  // Cancel is not the first tab stop, so a dialog that merely focused its first control on
  // activation would fail here.
  SetFocus(GetDlgItem(dialog_, IDCANCEL));
  SetActiveWindow(owner_);
  EXPECT_FALSE(IsChild(dialog_, GetFocus()));
  SetActiveWindow(dialog_);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, IDCANCEL));
}

// Without a starting control the search yields the first tab stop going forward and the last going
// backward. The label has no WS_TABSTOP, so wrapping on from the check box passes over it to the
// field. Once OK is disabled, the field and Cancel become neighbours in both directions.
TEST_F(DialogItems, NextTabItemWrapsAndSkipsDisabledControls) {
  HWND field = GetDlgItem(dialog_, kField);
  HWND ok = GetDlgItem(dialog_, IDOK);
  HWND cancel = GetDlgItem(dialog_, IDCANCEL);
  HWND check = GetDlgItem(dialog_, kCheck);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, FALSE), field);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, TRUE), check);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, check, FALSE), field);
  EnableWindow(ok, FALSE);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, field, FALSE), cancel);
  EXPECT_EQ(GetNextDlgTabItem(dialog_, cancel, TRUE), field);
}

}  // namespace
}  // namespace dlgtest
