// The input box: keys to the main window, Enter kept from the combo box,
// arrow keys switching tabs on release, the caret put at the end, colours.
#include "display_fixture.h"

using namespace platform;

namespace {

// Sends input events through the backend to the input box, a combo box with an edit field inside,
// and checks what the field, the main window and the tabs make of them. SetUp() finds both
// handles, and the helpers act on the field. Events are queued with Push() and take effect in
// PumpMessages(), so a helper pumps before the test looks at the result. Keys go to the focused
// window, which is why the tests focus the field first.
class InputBoxTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    combo = tworz_okno_input(main);
    ASSERT_NE(combo, nullptr);
    edit = GetDlgItem(combo, ID_INPUTEDIT);
    ASSERT_NE(edit, nullptr);
  }
  // With release false the key stays down, which lets a test look at the state between press and
  // release.
  void Key(UINT vk, bool release = true) {
    InputEvent e;
    e.kind = InputEvent::Kind::KeyDown;
    e.vk = vk;
    backend->Push(e);
    if (release) {
      e.kind = InputEvent::Kind::KeyUp;
      backend->Push(e);
    }
    PumpMessages();
  }
  // Text arrives as an event of its own kind, with no key press around it.
  void Type(const std::u16string& text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = text;
    backend->Push(e);
    PumpMessages();
  }
  std::pair<DWORD, DWORD> Selection() {
    // 99 lies beyond the texts used here, so a message that fills in nothing cannot pass for a
    // real caret position.
    DWORD start = 99;
    DWORD end = 99;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  std::u16string Text(HWND w) {
    char16_t buffer[256] = {};
    GetWindowText(w, buffer, 256);
    return buffer;
  }
  HWND combo = nullptr;
  HWND edit = nullptr;
};

TEST_F(InputBoxTest, TheBoxSitsAtTheBottomLeftOfTheResizeButton) {
  char16_t name[32] = {};
  GetClassName(combo, name, 32);
  EXPECT_EQ(std::u16string(name), kInputBoxClass);
  EXPECT_EQ(GetDlgCtrlID(combo), ID_INPUTBOX);
  const RECT r = RectIn(combo, main);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, kMainHeight - 20);
  EXPECT_EQ(r.right, kMainWidth - 20);
  // The field's window procedure must be editproc and not the one the edit control was created
  // with.
  EXPECT_EQ(GetWindowLong(edit, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(&editproc));
}

TEST_F(InputBoxTest, EveryKeyGoesToTheMainWindowWithTheField) {
  Focus2Input(edit);
  Key('A');
  Type(u"a");
  Key(VK_BACK);
  Key(VK_RETURN);
  // Four inputs but three entries: the Text event from Type() adds none, while the three key
  // presses do.
  ASSERT_EQ(Shown().inputLines.size(), 3u);
  EXPECT_EQ(Shown().inputLines[0].first, static_cast<WPARAM>('A'));
  EXPECT_EQ(Shown().inputLines[1].first, static_cast<WPARAM>(VK_BACK));
  EXPECT_EQ(Shown().inputLines[2].first, static_cast<WPARAM>(VK_RETURN));
  EXPECT_EQ(Shown().inputLines[2].second, reinterpret_cast<LPARAM>(edit));
}

TEST_F(InputBoxTest, EnterNeverReachesTheComboBox) {
  // A plain drop-down combo box picks from its open list on Enter and closes it.
  HWND plain = CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 100, 200, 20,
                              main, nullptr, nullptr, nullptr);
  // The plain box is the control case: it shows that Enter really closes an open list, so the list
  // staying open in the input box means that the key was held back.
  for (HWND box : {plain, combo}) {
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"an earlier line"));
    SendMessage(box, CB_SETCURSEL, 0, 0);
    SetWindowText(GetDlgItem(box, ID_INPUTEDIT), u"typed");
    SetFocus(GetDlgItem(box, ID_INPUTEDIT));
    SendMessage(box, CB_SHOWDROPDOWN, TRUE, 0);
    PumpMessages();
    ASSERT_TRUE(SendMessage(box, CB_GETDROPPEDSTATE, 0, 0));
    Key(VK_RETURN);
  }
  EXPECT_FALSE(SendMessage(plain, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Had the combo box handled Enter, the field would now hold "an earlier line", the selected
  // entry.
  EXPECT_EQ(Text(edit), u"typed");
  // The Enter typed in the plain box leaves no entry, so the single one comes from the input box.
  ASSERT_EQ(Shown().inputLines.size(), 1u);
  EXPECT_EQ(Shown().inputLines[0].first, static_cast<WPARAM>(VK_RETURN));
}

TEST_F(InputBoxTest, ArrowKeysMoveTheCaretAndOnReleaseSwitchTabs) {
  dodaj_zakladke(tab, u"#a");
  dodaj_zakladke(tab, u"b");
  Select(1);
  SetWindowText(edit, u"abc");
  // The caret starts at 3, after "abc", with tab 1 selected. The first Left gives caret 2 and tab
  // 0, the second caret 1 and still tab 0. The two Right presses then bring the caret to 3, but
  // the single release moves just one tab, to 1.
  Focus2Input(edit);
  Key(VK_LEFT);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{2, 2}));
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  Key(VK_LEFT);  // the first tab: only the caret moves
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{1, 1}));
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);
  Key(VK_RIGHT, false);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 0);  // not before the key is released
  Key(VK_RIGHT);
  EXPECT_EQ(TabCtrl_GetCurSel(tab), 1);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{3, 3}));
}

TEST_F(InputBoxTest, FocusPutsTheCaretAfterTheLastCharacter) {
  SetWindowText(edit, u"hello");
  SendMessage(edit, EM_SETSEL, 0, 2);
  // Focus is moved away and a selection left behind, so that Focus2Input() has to restore the one
  // and replace the other.
  SetFocus(main);
  EXPECT_EQ(Focus2Input(edit), 1);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{5, 5}));
}

TEST_F(InputBoxTest, ATapMovesTheCaretAHoldDoesNot) {
  SetWindowText(edit, u"abcdef");
  Focus2Input(edit);
  POINT left{1, 5};
  // Events carry screen coordinates, so the point near the field's left edge is converted first.
  ClientToScreen(edit, &left);
  InputEvent e;
  e.kind = InputEvent::Kind::SecondaryClick;  // the hold gesture at once
  e.x = left.x;
  e.y = left.y;
  backend->Push(e);
  PumpMessages();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{6, 6}));
  // The tap reuses the same point as the hold. The caret goes from 6 to 0, which proves that the
  // hold, too, was aimed at a place where a tap would have moved it.
  e.kind = InputEvent::Kind::StylusDown;
  backend->Push(e);
  e.kind = InputEvent::Kind::StylusUp;
  backend->Push(e);
  PumpMessages();
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 0}));
}

TEST_F(InputBoxTest, TheFieldIsPaintedInTheInputColours) {
  // The background picture is switched off so that the field is filled with the solid colour
  // counted below.
  SetSetting(u"bmp", 0);
  App().colours[COL_INPUT_BK] = RGB(20, 90, 20);
  App().colours[COL_INPUT_TEXT] = RGB(250, 250, 0);
  SetWindowText(edit, u"WWWW");
  Focus2Input(edit);
  PumpMessages();
  RECT r;
  GetClientRect(edit, &r);
  POINT a{r.left, r.top};
  POINT b{r.right, r.bottom};
  ClientToScreen(edit, &a);
  ClientToScreen(edit, &b);
  const Surface& screen = backend->LastPresented();
  int background = 0;
  int ink = 0;
  for (int y = a.y; y < b.y; ++y) {
    for (int x = a.x; x < b.x; ++x) {
      const COLORREF c = ColorrefFromPixel(screen.at(x, y));
      background += c == App().colours[COL_INPUT_BK];
      // The ranges accept shades close to the text colour 250, 250, 0 as well as the exact value,
      // while the background 20, 90, 20 falls outside them.
      ink += GetRValue(c) > 230 && GetGValue(c) > 230 && GetBValue(c) < 40;
    }
  }
  EXPECT_GT(background, (b.x - a.x) * (b.y - a.y) / 2);
  EXPECT_GT(ink, 4);
}

TEST_F(InputBoxTest, WithTheBackgroundOnTheFieldShowsWhatLiesBehindIt) {
  UseStripedBackground();
  SetWindowText(edit, u"x");
  Focus2Input(edit);
  RECT r;
  GetClientRect(edit, &r);
  // All but the caret and the one letter.
  EXPECT_GT(PixelsFromBackground(edit), r.right * r.bottom * 8 / 10);
  SetSetting(u"bmp", 0);
  // The new setting has to reach the screen, so the whole field is invalidated, with its
  // background erased, before the pixels are counted again.
  InvalidateRect(edit, nullptr, TRUE);
  EXPECT_LT(PixelsFromBackground(edit), r.right * r.bottom / 10);
}

}  // namespace
