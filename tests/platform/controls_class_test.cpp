// The controls as system classes: looked up, subclassed as programs do, and
// still there after the window system is reset.
#include "controls_fixture.h"

namespace ctltest {
namespace {

WNDPROC keptCombo = nullptr;
WNDPROC keptEdit = nullptr;
int enterSeenByCombo = 0;
int keysSeenByEdit = 0;

// As a program's subclass does: swallow Enter, make the edit part's text
// background transparent, pass everything else on.
LRESULT SubclassedCombo(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN && wParam == VK_RETURN) {
    ++enterSeenByCombo;
    return 0;
  }
  if (msg == WM_CTLCOLOREDIT) {
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 128, 0));
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetStockBrush(NULL_BRUSH));
  }
  return CallWindowProc(keptCombo, hwnd, msg, wParam, lParam);
}

LRESULT SubclassedEdit(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KEYDOWN) ++keysSeenByEdit;
  LRESULT r = CallWindowProc(keptEdit, hwnd, msg, wParam, lParam);
  if (msg == WM_ERASEBKGND) {
    // Paint the field's background ourselves, after the edit's own erase.
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    FillRect(reinterpret_cast<HDC>(wParam), &rc, yellow);
    DeleteObject(yellow);
  }
  return r;
}

class Classes : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    keptCombo = keptEdit = nullptr;
    enterSeenByCombo = keysSeenByEdit = 0;
  }
};

TEST_F(Classes, EveryControlClassCanBeLookedUp) {
  for (auto name : {WC_BUTTON, WC_STATIC, WC_EDIT, WC_COMBOBOX, WC_LISTBOX, u"BUTTON", u"ComboBox"}) {
    WNDCLASS wc;
    EXPECT_TRUE(GetClassInfo(nullptr, name, &wc)) << std::string(name, name + 3);
    EXPECT_NE(wc.lpfnWndProc, nullptr);
  }
  ResetWindowSystem();
  InstallHeadlessBackend();
  WNDCLASS wc;
  EXPECT_TRUE(GetClassInfo(nullptr, WC_EDIT, &wc));
}

TEST_F(Classes, ASubclassWithoutTheExtraBytesCannotMakeWindows) {
  for (auto name : {WC_BUTTON, WC_EDIT, WC_COMBOBOX, WC_LISTBOX, WC_STATIC}) {
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(nullptr, name, &wc));
    const std::u16string copy = std::u16string(u"bare_") + name;
    wc.lpszClassName = copy.c_str();
    wc.cbWndExtra = 0;
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(
        CreateWindowEx(0, copy.c_str(), u"", WS_CHILD, 0, 0, 50, 20, parent_, nullptr, nullptr, nullptr),
        nullptr);
  }
}

TEST_F(Classes, SubclassedComboAsTheInputLineUsesIt) {
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(nullptr, WC_COMBOBOX, &wc));
  keptCombo = wc.lpfnWndProc;
  wc.lpfnWndProc = SubclassedCombo;
  wc.lpszClassName = u"zorby_ed";
  wc.hbrBackground = nullptr;
  ASSERT_NE(RegisterClass(&wc), 0);

  HWND combo =
      Make(u"zorby_ed", WS_BORDER | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL, 106, 0, 280, 220, 20);
  HWND edit = GetDlgItem(combo, kComboEditId);
  ASSERT_NE(edit, nullptr);
  keptEdit =
      reinterpret_cast<WNDPROC>(SetWindowLong(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassedEdit)));
  ASSERT_NE(keptEdit, nullptr);

  SetFocus(edit);
  Type(u"hi there");
  Key(VK_RETURN);
  EXPECT_EQ(keysSeenByEdit, 1);
  EXPECT_EQ(enterSeenByCombo, 0);  // Enter is the edit's, not the box's, when the list is closed
  EXPECT_EQ(Text(combo), u"hi there");

  // The field shows the subclass's background with green text over it.
  const Surface& s = Screen();
  const RECT r = ScreenRect(edit);
  int yellow = 0, green = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      const std::uint32_t p = s.at(x, y);
      yellow += p == 0xFFFF00u;
      green += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) > 90 && (p & 0xFF) < 100;
    }
  }
  EXPECT_GT(yellow, (r.right - r.left) * (r.bottom - r.top) / 2);
  EXPECT_GT(green, 10);

  // The growing history: a taller box gives its list more room.
  SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"hi there"));
  RECT box = ScreenRect(combo);
  MoveWindow(combo, 0, 280, 220, (box.bottom - box.top) + 100, FALSE);
  box = ScreenRect(combo);
  EXPECT_EQ(box.bottom - box.top, 20);
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Key(VK_RETURN);  // with the list open, Enter picks and goes through the box
  EXPECT_EQ(enterSeenByCombo, 1);
}

}  // namespace
}  // namespace ctltest

namespace ctltest {
namespace {

class Fonts : public ControlTest {};

TEST_F(Fonts, SetFontChangesMeasuresAndFieldHeight) {
  LOGFONT lf;
  lf.lfHeight = -20;
  HFONT big = CreateFontIndirect(&lf);
  ASSERT_NE(big, nullptr);
  HWND edit = Make(WC_EDIT, WS_BORDER, 1, 10, 10, 200, 30, u"abcdef");
  HWND combo = Make(WC_COMBOBOX, CBS_DROPDOWNLIST, 2, 10, 60, 200, 100);
  EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), 0);  // the default face until one is set
  const LRESULT before = SendMessage(edit, EM_POSFROMCHAR, 6, 0);
  const int comboBefore = ScreenRect(combo).bottom - ScreenRect(combo).top;
  SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  SendMessage(combo, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
  EXPECT_EQ(SendMessage(edit, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(big));
  const LRESULT after = SendMessage(edit, EM_POSFROMCHAR, 6, 0);
  EXPECT_GT(LOWORD(static_cast<std::uintptr_t>(after)), LOWORD(static_cast<std::uintptr_t>(before)) + 10);
  EXPECT_GT(ScreenRect(combo).bottom - ScreenRect(combo).top, comboBefore + 4);
  DestroyWindow(edit);
  DestroyWindow(combo);
  DeleteObject(big);
}

}  // namespace
}  // namespace ctltest
