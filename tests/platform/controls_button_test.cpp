// Buttons, check boxes, owner drawing, labels and colour requests.
#include "controls_fixture.h"

namespace ctltest {
namespace {

// Splits a tap into press, move and release, each delivered before the call returns, so a test can
// look at the button in between. Clicks are counted from what the parent was told, while Pushed
// asks the button itself.
class Button : public ControlTest {
 protected:
  void Press(int x, int y) {
    Push(InputEvent::Kind::StylusDown, x, y);
    PumpMessages();
  }
  void MoveTo(int x, int y) {
    Push(InputEvent::Kind::StylusMove, x, y);
    PumpMessages();
  }
  void Release(int x, int y) {
    Push(InputEvent::Kind::StylusUp, x, y);
    PumpMessages();
  }
  static bool Pushed(HWND b) { return (SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0; }
  static int Clicks(HWND b) {
    int n = 0;
    // Each BN_CLICKED adds 1; other codes from the same button, such as focus notices, add
    // nothing.
    for (WORD c : Codes(b)) n += c == BN_CLICKED;
    return n;
  }
};

// A click needs both ends of the gesture inside. The button covers x 20 to 79 and y 20 to 39, so
// (150, 30) is off it and (40, 25) is back on it, whatever the path did in between.
TEST_F(Button, ClickOnlyWhenReleasedInside) {
  HWND b = Make(WC_BUTTON, BS_PUSHBUTTON, 1, 20, 20, 60, 20, u"OK");
  struct Step {
    const char* what;
    std::vector<POINT> path;  // down, moves..., up
    int clicks;
  } steps[] = {
      {"tap", {{30, 30}, {30, 30}}, 1},
      {"slide off", {{30, 30}, {150, 30}, {150, 30}}, 0},
      {"slide off and back", {{30, 30}, {150, 30}, {40, 25}, {40, 25}}, 1},
      {"pressed outside", {{150, 100}, {30, 30}, {30, 30}}, 0},
  };
  for (const Step& s : steps) {
    Log().notes.clear();
    Press(s.path.front().x, s.path.front().y);
    // The first point is the press and the last the release, so just the points between them are
    // moves. "tap" has two points and makes none; "slide off" has three and makes one, to (150,
    // 30).
    for (std::size_t i = 1; i + 1 < s.path.size(); ++i) MoveTo(s.path[i].x, s.path[i].y);
    Release(s.path.back().x, s.path.back().y);
    EXPECT_EQ(Clicks(b), s.clicks) << s.what;
    EXPECT_FALSE(Pushed(b)) << s.what;
    // A capture left behind would draw the next step's stylus events to this button, wherever they
    // land.
    EXPECT_EQ(GetCapture(), nullptr) << s.what;
  }
}

TEST_F(Button, PushedWhileHeldInsideOnly) {
  HWND b = Make(WC_BUTTON, BS_PUSHBUTTON, 1, 20, 20, 60, 20, u"OK");
  Press(30, 30);
  EXPECT_TRUE(Pushed(b));
  EXPECT_EQ(GetFocus(), b);
  // The button holds the capture, so it hears of the move although the point is outside, and can
  // drop the pushed look.
  MoveTo(150, 30);
  EXPECT_FALSE(Pushed(b));
  MoveTo(31, 31);
  EXPECT_TRUE(Pushed(b));
  Release(31, 31);
  EXPECT_FALSE(Pushed(b));
}

TEST_F(Button, KeyboardSpaceAndEnterClick) {
  HWND b = Make(WC_BUTTON, BS_DEFPUSHBUTTON, 1, 20, 20, 60, 20, u"OK");
  SetFocus(b);
  Push(InputEvent::Kind::KeyDown, 0, 0, VK_SPACE);
  PumpMessages();
  // Space works like the stylus, pushing on the way down and clicking on the way up. Enter,
  // further down, adds its click without a separate release step.
  EXPECT_TRUE(Pushed(b));
  EXPECT_EQ(Clicks(b), 0);
  Push(InputEvent::Kind::KeyUp, 0, 0, VK_SPACE);
  PumpMessages();
  EXPECT_EQ(Clicks(b), 1);
  Key(VK_RETURN);
  EXPECT_EQ(Clicks(b), 2);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(Button, ProgramClicksAndStyleChanges) {
  HWND b = Make(WC_BUTTON, BS_PUSHBUTTON, 1, 20, 20, 60, 20, u"OK");
  HWND box = Make(WC_BUTTON, BS_AUTOCHECKBOX, 2, 20, 50, 60, 20, u"On");
  SendMessage(b, BM_CLICK, 0, 0);
  // BM_CLICK goes through the same steps as a tap, so the automatic check box flips as well.
  SendMessage(box, BM_CLICK, 0, 0);
  EXPECT_EQ(Clicks(b), 1);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessage(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK, static_cast<LONG_PTR>(BS_DEFPUSHBUTTON));
  // The dialog code follows the new style, which is how a dialog finds its default button.
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  EXPECT_TRUE(Pushed(b));
  SendMessage(b, BM_SETSTATE, FALSE, 0);
  EXPECT_FALSE(Pushed(b));
  EXPECT_EQ(Clicks(b), 1);  // showing it pushed is not a click
  // A label reports taps when it has SS_NOTIFY; the second one lacks the style and must stay
  // silent.
  HWND label = Make(WC_STATIC, SS_NOTIFY, 3, 20, 80, 60, 16, u"Tap me");
  HWND mute = Make(WC_STATIC, 0, 4, 20, 100, 60, 16, u"Not me");
  Tap(30, 85);
  Tap(30, 105);
  EXPECT_EQ(Codes(label), (std::vector<WORD>{STN_CLICKED}));
  EXPECT_TRUE(Codes(mute).empty());
}

TEST_F(Button, CheckBoxes) {
  HWND autoBox = Make(WC_BUTTON, BS_AUTOCHECKBOX, 1201, 10, 10, 100, 18, u"Reconnect");
  HWND plainBox = Make(WC_BUTTON, BS_CHECKBOX, 1202, 10, 40, 100, 18, u"Skip MOTD");
  Tap(15, 19);
  EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  Tap(15, 19);
  EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Codes(autoBox), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
  // A plain check box only reports the tap; its owner flips it.
  Tap(15, 49);
  EXPECT_EQ(SendMessage(plainBox, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(Codes(plainBox), (std::vector<WORD>{BN_CLICKED}));
  SendMessage(plainBox, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(plainBox, BM_GETCHECK, 0, 0), BST_CHECKED);
  // Checking shows: the box's pixels change.
  const Surface before = Screen();
  SendMessage(plainBox, BM_SETCHECK, BST_UNCHECKED, 0);
  // A reference to the live screen is enough here, but the earlier picture had to be a copy, or
  // the screen would be compared with itself.
  const Surface& after = Screen();
  int changed = 0;
  // Compares the 14 columns at the left end, where the box itself is drawn, and leaves the caption
  // out.
  for (int y = 40; y < 58; ++y) {
    for (int x = 10; x < 24; ++x) changed += before.at(x, y) != after.at(x, y);
  }
  EXPECT_GT(changed, 4);
  // Push buttons have no check state.
  HWND push = Make(WC_BUTTON, BS_PUSHBUTTON, 3, 10, 80, 60, 20, u"Go");
  SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(Button, OwnerDrawRequestsCarryTheState) {
  HWND b = Make(WC_BUTTON, BS_OWNERDRAW, 120, 100, 200, 20, 20);
  PumpMessages();
  ASSERT_FALSE(Log().draws.empty());
  DRAWITEMSTRUCT first = Log().draws.back();
  EXPECT_EQ(first.CtlType, ODT_BUTTON);
  EXPECT_EQ(first.CtlID, 120u);
  EXPECT_EQ(first.hwndItem, b);
  EXPECT_NE(first.hDC, nullptr);
  // The rectangle is in the button's own coordinates, so it starts at 0, 0 and not at 100, 200.
  EXPECT_EQ(first.rcItem, (RECT{0, 0, 20, 20}));
  EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(first.itemState, 0u);

  Log().draws.clear();
  Press(105, 205);
  ASSERT_FALSE(Log().draws.empty());
  // The press also moved the focus here, hence two flags. After the release ODS_SELECTED goes and
  // ODS_FOCUS stays.
  EXPECT_EQ(Log().draws.back().itemState, ODS_SELECTED | ODS_FOCUS);
  Log().draws.clear();
  Release(105, 205);
  ASSERT_FALSE(Log().draws.empty());
  EXPECT_EQ(Log().draws.back().itemState, static_cast<UINT>(ODS_FOCUS));
  EXPECT_EQ(Log().draws.back().itemAction, ODA_SELECT);
  Log().draws.clear();
  // The focus is moved away first, so that the disabled state is expected alone, without
  // ODS_FOCUS.
  SetFocus(parent_);
  EnableWindow(b, FALSE);
  PumpMessages();
  ASSERT_FALSE(Log().draws.empty());
  EXPECT_EQ(Log().draws.back().itemState, static_cast<UINT>(ODS_DISABLED));
  EXPECT_EQ(Log().draws.back().itemAction, ODA_DRAWENTIRE);
}

TEST_F(Button, ColourRequestsPaintThePixels) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  UINT askedByBox = 0, askedByPush = 0;
  HWND box = Make(WC_BUTTON, BS_AUTOCHECKBOX, 1, 10, 10, 100, 18, u"Box");
  HWND push = Make(WC_BUTTON, BS_PUSHBUTTON, 2, 10, 40, 60, 20, u"Push");
  HWND label = Make(WC_STATIC, SS_LEFT, 3, 10, 70, 100, 18, u"Label");
  // Set after the controls exist because it compares their handles. The returned brush paints the
  // background; the label's text colour is set on the DC before the label draws with it.
  Log().colors = [&](UINT msg, HDC hdc, HWND control) -> std::optional<LRESULT> {
    if (control == box) askedByBox = msg;
    if (control == push) askedByPush = msg;
    if (control == label) SetTextColor(hdc, RGB(0, 0, 255));
    return reinterpret_cast<LRESULT>(red);
  };
  InvalidateRect(parent_, nullptr, TRUE);
  const Surface& s = Screen();
  // A check box asks for its colours with the same message as a label, not with the push button's.
  EXPECT_EQ(askedByBox, WM_CTLCOLORSTATIC);
  EXPECT_EQ(askedByPush, WM_CTLCOLORBTN);
  // Screen pixels are 0xRRGGBB while a COLORREF keeps red in its low byte, so RGB(255, 0, 0) is
  // read back as 0xFF0000.
  EXPECT_EQ(s.at(105, 12), 0xFF0000u);  // the check box's background
  EXPECT_EQ(s.at(105, 72), 0xFF0000u);  // the label's background
  int blue = 0;
  for (int y = 70; y < 88; ++y) {
    for (int x = 10; x < 60; ++x) {
      const std::uint32_t p = s.at(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      // Text edges may blend into the red, so blue has to lead both other parts by more than 100:
      // (40, 0, 200) counts, (128, 0, 127) does not.
      blue += bl > r + 100 && bl > g + 100;
    }
  }
  EXPECT_GT(blue, 10);  // the label's text in the colour the parent chose
  DeleteObject(red);
}

TEST_F(Button, StaticAlignment) {
  HWND left = Make(WC_STATIC, SS_LEFT, 1, 0, 10, 200, 16, u"Nick");
  HWND right = Make(WC_STATIC, SS_RIGHT, 2, 0, 30, 200, 16, u"Nick");
  HWND centre = Make(WC_STATIC, SS_CENTER, 3, 0, 50, 200, 16, u"Nick");
  const Surface& s = Screen();
  // Finds the first and last column with a pixel that is not white in a band of 16 rows. A band
  // without text gives 1000 and -1, which fails the position checks below.
  auto inkSpan = [&](int top) {
    int lo = 1000, hi = -1;
    for (int y = top; y < top + 16; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (s.at(x, y) != 0xFFFFFFu) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
    }
    return std::pair<int, int>{lo, hi};
  };
  const auto l = inkSpan(10), r = inkSpan(30), c = inkSpan(50);
  EXPECT_LT(l.first, 4);
  EXPECT_GT(r.second, 195);
  EXPECT_NEAR((c.first + c.second) / 2, 100, 3);
  // The same word must be equally wide at either side; a difference would mean that it was cut
  // off.
  EXPECT_EQ(l.second - l.first, r.second - r.first);
  (void)left;
  (void)right;
  (void)centre;
}

}  // namespace
}  // namespace ctltest
