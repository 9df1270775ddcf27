// The single-line edit driven by stylus and keys.
#include "controls_fixture.h"

namespace ctltest {
namespace {

// Drives one single-line edit and checks it through its text and selection, the codes its parent
// recorded, the clipboard, or the pixels on screen. MakeEdit creates and focuses the control; the
// fixture's input helpers then queue stylus or key events and pump them, so a result can be read
// as soon as the helper returns. XOf turns a character index into a screen x, which lets the
// stylus tests aim at gaps between characters without knowing the font. Positions count UTF-16
// units.
class Edit : public ControlTest {
 protected:
  HWND MakeEdit(DWORD style = ES_AUTOHSCROLL, int w = 200, const char16_t* text = u"") {
    HWND e = Make(WC_EDIT, WS_BORDER | style, 5002, 10, 10, w, 20, text);
    SetFocus(e);
    PumpMessages();
    // Taking the focus sends EN_SETFOCUS, so the log is emptied here and a test sees just the
    // codes its own actions cause.
    Log().notes.clear();
    return e;
  }
  // Screen x of the gap before character i.
  int XOf(HWND e, int i) {
    const LRESULT p = SendMessage(e, EM_POSFROMCHAR, static_cast<WPARAM>(i), 0);
    // The low word is signed: a character scrolled out to the left has a negative x. Without the
    // cast, 0xFFF6 would read as 65526 instead of -10.
    return ScreenRect(e).left + static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(p)));
  }
};

TEST_F(Edit, TypingInsertsAtTheCaretAndNotifiesUpdateThenChange) {
  HWND e = MakeEdit();
  Type(u"helo");
  // The caret goes from 4 to 3, so the next l lands before the o and leaves the caret at 4. The
  // move itself adds no codes to the count below.
  Key(VK_LEFT);
  Type(u"l");
  EXPECT_EQ(Text(e), u"hello");
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 4}));
  Key(VK_BACK);
  EXPECT_EQ(Text(e), u"helo");
  const std::vector<WORD> codes = Codes(e);
  // This must be fatal, because the loop reads codes in pairs and an odd count would run past the
  // end.
  ASSERT_EQ(codes.size(), 12u);  // five insertions and one deletion, two codes each
  for (std::size_t i = 0; i < codes.size(); i += 2) {
    EXPECT_EQ(codes[i], EN_UPDATE);
    EXPECT_EQ(codes[i + 1], EN_CHANGE);
  }
}

TEST_F(Edit, ControlCharactersAreNotText) {
  HWND e = MakeEdit();
  // Tab, escape and 0x03 arrive here as text events rather than key presses, so the edit has to
  // filter them by value.
  Type(u"a\tb\x1b\x03");
  Key(VK_RETURN);
  EXPECT_EQ(Text(e), u"ab");
}

TEST_F(Edit, StylusDragSelectsAndShiftArrowsExtend) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, 200, u"one two three");
  const int y = ScreenRect(e).top + 10;
  // One pixel right of a gap still resolves to that gap, so the drag runs from 4 to 7 and covers
  // "two".
  Drag(XOf(e, 4) + 1, y, XOf(e, 7) + 1, y);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 7}));
  KeyWith(VK_SHIFT, VK_RIGHT);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 8}));
  // The anchor stays at 4 while the caret jumps to 0, dropping what was selected to the right.
  // EM_GETSEL reports the lower end first, hence 0 and 4.
  KeyWith(VK_SHIFT, VK_HOME);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{0, 4}));
  // The caret stands at 0 here, so landing on 4 and not on 1 shows that the arrow collapses the
  // selection instead of stepping.
  Key(VK_RIGHT);  // an arrow without shift drops the selection at its end
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 4}));
  Tap(XOf(e, 13) - 1, y);
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{13, 13}));
  Tap(XOf(e, 5), y);
  Tap(XOf(e, 5), y);  // a double tap takes the word
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 7}));
}

TEST_F(Edit, ClipboardCutCopyPasteAndLineBreaksDropped) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, 200, u"hello world");
  SendMessage(e, EM_SETSEL, 0, 5);
  KeyWith(VK_CONTROL, 'C');
  EXPECT_EQ(backend_->GetClipboardText(), u"hello");
  KeyWith(VK_CONTROL, 'X');
  EXPECT_EQ(Text(e), u" world");
  backend_->SetClipboardText(u"one\r\ntwo\n");
  // The cut left the caret at 0, so End is needed for the paste to follow " world".
  Key(VK_END);
  KeyWith(VK_CONTROL, 'V');
  EXPECT_EQ(Text(e), u" worldonetwo");
  KeyWith(VK_CONTROL, 'A');
  // WM_CLEAR deletes without copying, so the clipboard still holds the earlier text for the paste
  // that follows.
  SendMessage(e, WM_CLEAR, 0, 0);
  EXPECT_EQ(Text(e), u"");
  SendMessage(e, WM_PASTE, 0, 0);
  EXPECT_EQ(Text(e), u"onetwo");
}

TEST_F(Edit, LimitRefusesTextAndReportsMaxText) {
  HWND e = MakeEdit();
  SendMessage(e, EM_LIMITTEXT, 5, 0);
  Type(u"abcdefg");
  EXPECT_EQ(Text(e), u"abcde");
  int maxText = 0;
  // Each character is its own insertion: a to e fill the five places, then f and g are refused one
  // by one, giving two reports.
  for (WORD c : Codes(e)) maxText += c == EN_MAXTEXT;
  EXPECT_EQ(maxText, 2);
  backend_->SetClipboardText(u"xyz");
  SendMessage(e, EM_SETSEL, 1, 3);
  // Removing "bc" leaves "ade", three of five places used, so "xy" goes in and z is cut.
  SendMessage(e, WM_PASTE, 0, 0);  // two selected make room for two of three
  EXPECT_EQ(Text(e), u"axyde");
}

TEST_F(Edit, ReadOnlyRefusesTypingButCopies) {
  HWND e = MakeEdit(ES_READONLY, 200, u"fixed");
  Type(u"x");
  Key(VK_BACK);
  KeyWith(VK_CONTROL, 'A');
  KeyWith(VK_CONTROL, 'X');
  EXPECT_EQ(Text(e), u"fixed");
  // The refused cut left the Ctrl+A selection in place, so there is still something to copy.
  KeyWith(VK_CONTROL, 'C');
  EXPECT_EQ(backend_->GetClipboardText(), u"fixed");
}

TEST_F(Edit, AutoScrollKeepsTheCaretInsideTheField) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, 60);
  const RECT box = ScreenRect(e);
  Type(u"a long line that cannot fit in sixty pixels");
  // The index equal to the text length stands for the gap after the last character, where typing
  // left the caret.
  const int caretX = XOf(e, static_cast<int>(GetWindowTextLength(e)));
  EXPECT_GT(caretX, box.left);
  EXPECT_LT(caretX, box.right);
  EXPECT_LT(XOf(e, 0), box.left);  // the start scrolled out of sight
  Key(VK_HOME);
  EXPECT_GT(XOf(e, 0), box.left);
  EXPECT_LT(XOf(e, 0), box.left + 6);
  Key(VK_END);
  EXPECT_LT(XOf(e, static_cast<int>(GetWindowTextLength(e))), box.right);
}

TEST_F(Edit, SetSelAndReplaceSel) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, 200, u"abcdef");
  // An end of -1 means the end of the text, reversed ends come back in order, and an end past the
  // text is clamped: 3 to 99 in six characters gives 3 to 6.
  struct Case {
    LPARAM start, end;
    DWORD a, b;
  } cases[] = {{0, -1, 0, 6}, {2, 4, 2, 4}, {4, 2, 2, 4}, {3, 99, 3, 6}};
  for (const auto& c : cases) {
    SendMessage(e, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
    EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{c.a, c.b})) << c.start << "," << c.end;
  }
  SendMessage(e, EM_SETSEL, 1, 3);
  // "bc" is replaced and the line break dropped, so three characters go in at 1 and the caret ends
  // at 4.
  SendMessage(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"XY\nZ"));
  EXPECT_EQ(Text(e), u"aXYZdef");
  EXPECT_EQ(Sel(e), (std::pair<DWORD, DWORD>{4, 4}));
}

TEST_F(Edit, FocusNotificationsAndCaretBlink) {
  HWND e = MakeEdit();
  HWND other = Make(WC_EDIT, 0, 7, 10, 40, 100, 20);
  SetFocus(other);
  SetFocus(e);
  const std::vector<WORD> codes = Codes(e);
  EXPECT_EQ(codes, (std::vector<WORD>{EN_KILLFOCUS, EN_SETFOCUS}));
  // The caret is drawn then hidden by the blink timer.
  const RECT box = ScreenRect(e);
  const int x = XOf(e, 0);
  // The field is empty, so the pixel at the caret's x, halfway down the 20 pixel height, can be
  // dark just because of the caret.
  auto caretDark = [&] {
    const Surface& s = Screen();
    return s.at(x, box.top + 10) == 0x000000;
  };
  InvalidateRect(e, nullptr, TRUE);
  const bool first = caretDark();
  // The phase of the blink at the first sample is not known, so the test asks merely that half a
  // second later it is the opposite.
  RunFor(static_cast<int>(500));
  const bool second = caretDark();
  EXPECT_NE(first, second);
}

TEST_F(Edit, HideCaretKeepsTheCaretOffUntilShown) {
  HWND e = MakeEdit();
  const RECT box = ScreenRect(e);
  const int x = XOf(e, 0);
  auto caretDark = [&] { return Screen().at(x, box.top + 10) == 0x000000u; };
  EXPECT_TRUE(caretDark());
  EXPECT_TRUE(HideCaret(e));
  EXPECT_TRUE(HideCaret(nullptr));  // the focus window's caret, hidden twice now
  // One sample without a caret could be the off half of a blink; three samples half a second apart
  // cover both halves.
  for (int i = 0; i < 3; ++i) {
    RunFor(500);
    EXPECT_FALSE(caretDark());
  }
  // Hides are counted: two of them need two ShowCaret calls, and this first one brings the count
  // from two to one.
  EXPECT_TRUE(ShowCaret(e));
  RunFor(500);
  EXPECT_FALSE(caretDark());
  RunFor(500);
  EXPECT_FALSE(caretDark());  // still hidden once
  EXPECT_TRUE(ShowCaret(e));
  // The last show draws the caret at once, with no wait for the blink timer.
  EXPECT_TRUE(caretDark());
  HWND b = Make(WC_BUTTON, BS_PUSHBUTTON, 9, 10, 60, 50, 20, u"b");
  EXPECT_FALSE(HideCaret(b));
}

TEST_F(Edit, PasswordIsPaintedAsStars) {
  HWND secret = Make(WC_EDIT, ES_PASSWORD, 1, 10, 10, 100, 20, u"abc");
  HWND stars = Make(WC_EDIT, 0, 2, 10, 40, 100, 20, u"***");
  HWND plain = Make(WC_EDIT, 0, 3, 10, 70, 100, 20, u"abc");
  EXPECT_EQ(Text(secret), u"abc");
  EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), u'*');
  const Surface& s = Screen();
  // Counts the pixels that differ between the first field and the one dy lower. The three fields
  // share x, size and border style and sit at y 10, 40 and 70, so 30 and 60 line them up exactly.
  auto same = [&](int dy) {
    int differ = 0;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 100; ++x) differ += s.at(10 + x, 10 + y) != s.at(10 + x, 10 + dy + y);
    }
    return differ;
  };
  EXPECT_EQ(same(30), 0);  // the masked field looks exactly like "***"
  EXPECT_GT(same(60), 0);  // and not like the real text
  (void)stars;
  (void)plain;
  SendMessage(secret, EM_SETSEL, 0, -1);
  SendMessage(secret, WM_COPY, 0, 0);
  EXPECT_EQ(backend_->GetClipboardText(), u"");  // a password never leaves the field
}

TEST_F(Edit, ReadOnlyAndPasswordCanBeSwitched) {
  HWND e = MakeEdit(0, 200, u"abc");
  SendMessage(e, EM_SETREADONLY, TRUE, 0);
  Type(u"x");
  EXPECT_EQ(Text(e), u"abc");
  SendMessage(e, EM_SETREADONLY, FALSE, 0);
  Key(VK_END);
  Type(u"x");
  EXPECT_EQ(Text(e), u"abcx");
  // Setting a mask character also turns on the ES_PASSWORD style bit, and setting zero below turns
  // it off again; copying is refused in between.
  SendMessage(e, EM_SETPASSWORDCHAR, u'#', 0);
  EXPECT_NE(GetWindowLong(e, GWL_STYLE) & ES_PASSWORD, 0);
  SendMessage(e, EM_SETSEL, 0, -1);
  KeyWith(VK_CONTROL, 'C');
  EXPECT_EQ(backend_->GetClipboardText(), u"");
  SendMessage(e, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(GetWindowLong(e, GWL_STYLE) & ES_PASSWORD, 0);
  // The selection made before the mask was removed still stands, so the same key now copies all
  // four characters.
  KeyWith(VK_CONTROL, 'C');
  EXPECT_EQ(backend_->GetClipboardText(), u"abcx");
}

TEST_F(Edit, SurrogatePairsTypedInHalvesStayWhole) {
  HWND e = MakeEdit();
  // Type sends one event per UTF-16 unit, so the pair arrives as two separate insertions.
  Type(u"a\U0001F600b");
  EXPECT_EQ(Text(e), u"a\U0001F600b");
  Key(VK_LEFT);
  // The caret is at 3, behind the pair; one backspace must take both units, as removing one would
  // leave half a character.
  Key(VK_BACK);
  EXPECT_EQ(Text(e), u"ab");
}

}  // namespace
}  // namespace ctltest
