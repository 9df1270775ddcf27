// The input line's tap-and-hold menu on the real main window: which items
// are greyed, and what each does to the line.
#include "display/input_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow_fixture.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/modal_script.h"

using namespace platform;

namespace {

// Runs the hold menu of the input line against a started main window. SetUp() takes the edit
// control's handle after Start(), and the helpers then share it. One test loads the menu itself
// and reads its grey states; the other opens the menu with WM_CONTEXTMENU and chooses items by
// scripted keys. Both rest on two pieces of state: the selection in the edit control and the text
// on the clipboard.
class InputMenuTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Start();
    edit = App().hwndEdit;
    ASSERT_NE(edit, nullptr);
  }
  // A null text leaves the clipboard empty, which is the state in which Paste must be greyed.
  static void Clipboard(const std::u16string* text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (text) SetClipboardData(CF_UNICODETEXT, *text);
    CloseClipboard();
  }
  // Returns "?" when the clipboard cannot be opened, so that a failure does not look like an empty
  // clipboard.
  static std::u16string ClipboardText() {
    if (!OpenClipboard(nullptr)) return u"?";
    const char16_t* text = GetClipboardData(CF_UNICODETEXT);
    std::u16string out = text ? text : u"";
    CloseClipboard();
    return out;
  }
  std::u16string Line() const {
    char16_t text[300] = {};
    GetWindowText(edit, text, 300);
    return text;
  }
  void SetLine(const std::u16string& text, int selStart, int selEnd) {
    SetWindowText(edit, text.c_str());
    SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(selStart), selEnd);
  }
  // The greyed items of the menu as InputContextEnable leaves it, in order
  // Cut, Copy, Paste, Delete.
  std::u16string Greyed() {
    HMENU menu = LoadMenu(App().instance, IDM_INPUT_EDIT_MENU);
    HMENU dropDown = GetSubMenu(menu, 0);
    EXPECT_EQ(InputContextEnable(edit, dropDown), 1);
    std::u16string out;
    for (int id : {IDM_INPUT_CUT, IDM_INPUT_COPY, IDM_INPUT_PASTE, IDM_INPUT_DELETE})
      out += (GetMenuState(dropDown, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) ? u'x' : u'-';
    DestroyMenu(menu);
    return out;
  }
  // A hold on the line and the n-th item (from 0) chosen from its menu.
  void HoldAndChoose(int item) {
    // The script is installed before the message is posted, because PumpMessages() stays inside
    // the menu's own loop until a choice is made.
    modaltest::ModalScript s(*backend);
    s.Until([] { return IsMenuTracking(); });
    // The first Down lands on item 0, so Paste, item 2, takes three presses before Return.
    for (int i = 0; i <= item; ++i) s.Key(VK_DOWN);
    s.KeyDown(VK_RETURN);
    s.Install();
    SetFocus(edit);
    PostMessage(edit, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit), MAKELPARAM(20, 300));
    PumpMessages();
    EXPECT_TRUE(s.Finished());
  }

  HWND edit = nullptr;
};

TEST_F(InputMenuTest, ItemsAreGreyedBySelectionAndClipboard) {
  const std::u16string text = u"held";
  struct Case {
    const char* name;
    int selStart, selEnd;
    bool clipboardText;
    std::u16string greyed;
  };
  // Paste depends on the clipboard alone and the other three on the selection; 2, 2 is a bare
  // caret.
  const Case cases[] = {
      {"nothing selected, empty clipboard", 2, 2, false, u"xxxx"},
      {"nothing selected, text to paste", 2, 2, true, u"xx-x"},
      {"a selection, empty clipboard", 0, 3, false, u"--x-"},
      {"a selection, text to paste", 0, 3, true, u"----"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clipboard(c.clipboardText ? &text : nullptr);
    SetLine(u"hello world", c.selStart, c.selEnd);
    EXPECT_EQ(Greyed(), c.greyed);
  }
}

TEST_F(InputMenuTest, CutCopyPasteAndDeleteActOnTheLine) {
  SetLine(u"hello world", 0, 6);
  HoldAndChoose(1);  // Copy
  EXPECT_EQ(ClipboardText(), u"hello ");
  EXPECT_EQ(Line(), u"hello world");
  // The selection 0 to 6 has survived Copy, so Cut removes "hello " without a new EM_SETSEL.
  HoldAndChoose(0);  // Cut
  EXPECT_EQ(Line(), u"world");
  SendMessage(edit, EM_SETSEL, 5, 5);
  HoldAndChoose(2);  // Paste
  EXPECT_EQ(Line(), u"worldhello ");
  SendMessage(edit, EM_SETSEL, 0, 5);
  HoldAndChoose(3);  // Delete
  EXPECT_EQ(Line(), u"hello ");
  // Delete took "world" out of the line, yet the clipboard still holds the earlier cut.
  EXPECT_EQ(ClipboardText(), u"hello ");
}

}  // namespace
