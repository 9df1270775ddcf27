/*
 * Drives the toolbar control through window messages on a headless screen and checks layout,
 * commands, check state, button editing, drawing and auto-sizing. A test creates a toolbar under a
 * recording parent, fills it with button records, then asks for item rectangles or queues stylus
 * input and pumps messages. Commands reaching the parent are collected by the fixture, and drawing
 * is judged from pixels of the last presented frame. Item rectangles are relative to the toolbar,
 * so taps and pixel reads add its screen origin of (10, 65).
 */
#include "platform/toolbar.h"

#include <cstddef>

#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/surface.h"
#include "window_fixture.h"

namespace wintest {
namespace {

using Kind = InputEvent::Kind;

constexpr COLORREF kRed = RGB(255, 0, 0);

class Toolbar : public WindowTest {
 protected:
  // The base set-up runs first because it resets the recorder, which would drop a handler
  // installed earlier, and registers the class Top needs. The handler returns nullopt, so the
  // parent's default handling still follows once a command is noted.
  void SetUp() override {
    WindowTest::SetUp();
    parent_ = Top(0, 30, 240, 200);
    Rec().handlers[parent_] = [this](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
      if (m == WM_COMMAND) commands_.push_back({LOWORD(wp), reinterpret_cast<HWND>(lp)});
      return std::nullopt;
    };
  }
  // The list is destroyed while the window system is still in place. In tests that do not call
  // Images the handle stays null.
  void TearDown() override {
    if (images_) ImageList_Destroy(images_);
    WindowTest::TearDown();
  }
  // Placed at the parent's (10, 35): screen (10, 65).
  HWND Make(DWORD style, int w = 98, int h = 118, DWORD ex = 0) {
    HWND tb = CreateWindowEx(ex, TOOLBARCLASSNAME, u"", WS_CHILD | WS_VISIBLE | style, 10, 35, w, h, parent_,
                             reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1308)), nullptr, nullptr);
    // EXPECT, because a fatal ASSERT works only in functions returning void; a failed creation is
    // reported and the test carries on with a null handle.
    EXPECT_NE(tb, nullptr);
    // As with the Win32 toolbar, the record size has to be known before buttons are added.
    SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return tb;
  }
  // A text of -1 gives no label; otherwise it is an index into strings added with TB_ADDSTRING or
  // a pointer made by Text. Leaving TBSTATE_ENABLED out of the state makes a disabled button.
  static TBBUTTON Btn(int image, int command, BYTE style = BTNS_BUTTON, LONG_PTR text = -1,
                      BYTE state = TBSTATE_ENABLED) {
    TBBUTTON b;
    b.iBitmap = image;
    b.idCommand = command;
    b.fsState = state;
    b.fsStyle = style;
    b.iString = text;
    return b;
  }
  // The pointer travels as an integer, so the string must stay alive until the message is handled;
  // the literals passed here do.
  static LONG_PTR Text(const char16_t* s) { return reinterpret_cast<LONG_PTR>(s); }
  // Takes a button's position, not its command id.
  static RECT ItemRect(HWND tb, int index) {
    RECT r{};
    EXPECT_TRUE(SendMessage(tb, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  // Sixteen 16 x 16 images, image i filled with colour i (red for 0).
  HIMAGELIST Images() {
    // Call this at most once per test: TearDown destroys just the one list held in images_.
    images_ = ImageList_Create(16, 16, ILC_COLOR24, 16, 16);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    for (int i = 0; i < 16; ++i) {
      HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
      HBITMAP old = SelectObject(mem, bmp);
      RECT all{0, 0, 16, 16};
      // i * 10 is at most 150, so the cast to BYTE loses nothing and no two images share a colour.
      HBRUSH brush = CreateSolidBrush(i == 0 ? kRed : RGB(0, 0, static_cast<BYTE>(i * 10)));
      FillRect(mem, &all, brush);
      DeleteObject(brush);
      // Deselected before it is added and deleted, since GDI does not delete a bitmap still
      // selected into a device context.
      SelectObject(mem, old);
      // Buttons refer to images by index, so image i has to land in slot i.
      EXPECT_EQ(ImageList_Add(images_, bmp, nullptr), i);
      DeleteObject(bmp);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return images_;
  }
  // The palette of the colour page: 16 colour buttons, then "More colors".
  HWND Palette() {
    HWND tb = Make(WS_BORDER | TBSTYLE_TRANSPARENT | TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_WRAPABLE |
                       CCS_NORESIZE | CCS_NOMOVEY,
                   98, 118, WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    SendMessage(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images()));
    SendMessage(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(22, 22));
    std::vector<TBBUTTON> colours;
    for (int i = 0; i < 16; ++i) colours.push_back(Btn(i, 601 + i, BTNS_AUTOSIZE));
    SendMessage(tb, TB_ADDBUTTONS, colours.size(), reinterpret_cast<LPARAM>(colours.data()));
    // The colour buttons stay 22 wide after this because BTNS_AUTOSIZE fits them to their content.
    // The button added next lacks that style and takes the full 92.
    SendMessage(tb, TB_SETBUTTONSIZE, 0, MAKELPARAM(92, 22));
    TBBUTTON more = Btn(I_IMAGENONE, 1351, BTNS_BUTTON, Text(u"More colors"));
    SendMessage(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&more));
    return tb;
  }
  // Takes screen coordinates. Pump messages first, or pending painting is not yet in the frame.
  COLORREF Pixel(int x, int y) const { return ColorrefFromPixel(backend_->LastPresented().at(x, y)); }

  HWND parent_ = nullptr;
  HIMAGELIST images_ = nullptr;
  std::vector<std::pair<WORD, HWND>> commands_;
};

// Four columns of 22 end at 89; a fifth would end at 111, past the toolbar's 98 pixels. Button 6
// thus sits in row 1, column 2, at (45, 23). The wide button opens row 4 at 1 + 4 * 22 = 89.
TEST_F(Toolbar, ThePaletteWrapsIntoFourColumnsAndAWideLastButton) {
  HWND tb = Palette();
  ASSERT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 17);
  for (int i = 0; i < 16; ++i) {
    int x = 1 + 22 * (i % 4);
    int y = 1 + 22 * (i / 4);
    EXPECT_EQ(ItemRect(tb, i), (RECT{x, y, x + 22, y + 22})) << i;
  }
  EXPECT_EQ(ItemRect(tb, 16), (RECT{1, 89, 93, 111}));
  EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 5);
}

TEST_F(Toolbar, WithoutWrappingButtonsStayInOneRowUnlessMarked) {
  HWND tb = Make(TBSTYLE_FLAT | CCS_NORESIZE, 100, 60);
  // The separator takes 8 pixels instead of 24. TBSTATE_WRAP ends the row after the button that
  // carries it, so button 3 keeps its place and button 4 moves down.
  const TBBUTTON buttons[] = {Btn(0, 1), Btn(0, 0, BTNS_SEP), Btn(0, 2),
                              Btn(0, 3, BTNS_BUTTON, -1, TBSTATE_ENABLED | TBSTATE_WRAP), Btn(0, 4)};
  SendMessage(tb, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(buttons));
  EXPECT_EQ(ItemRect(tb, 0), (RECT{0, 0, 24, 22}));  // the default 24 x 22
  EXPECT_EQ(ItemRect(tb, 1), (RECT{24, 0, 32, 22}));
  EXPECT_EQ(ItemRect(tb, 2), (RECT{32, 0, 56, 22}));
  EXPECT_EQ(ItemRect(tb, 3), (RECT{56, 0, 80, 22}));  // passes nothing: 80 <= 100
  EXPECT_EQ(ItemRect(tb, 4), (RECT{0, 22, 24, 44}));  // after the wrap mark
  // Narrower than the row: without the wrapping style the buttons run off the edge.
  MoveWindow(tb, 10, 35, 40, 60, TRUE);
  EXPECT_EQ(ItemRect(tb, 2), (RECT{32, 0, 56, 22}));
  SetWindowLong(tb, GWL_STYLE, GetWindowLong(tb, GWL_STYLE) | TBSTYLE_WRAPABLE);
  // One pixel wider than before, so this is a real size change. Button 2 would end at 56, past 41,
  // and starts the second row.
  MoveWindow(tb, 10, 35, 41, 60, TRUE);
  EXPECT_EQ(ItemRect(tb, 2), (RECT{0, 22, 24, 44}));
}

TEST_F(Toolbar, ATapOnAButtonSendsItsCommand) {
  HWND tb = Palette();
  PumpMessages();
  // Screen (60, 93) is local (50, 28), inside button 6, whose command is 601 + 6 = 607.
  Tap(10 + 1 + 22 * 2 + 5, 65 + 1 + 22 + 5);  // row 1, column 2: button 6
  Tap(10 + 40, 65 + 100);                     // "More colors"
  PumpMessages();
  EXPECT_EQ(commands_, (std::vector<std::pair<WORD, HWND>>{{607, tb}, {1351, tb}}));
}

TEST_F(Toolbar, NoCommandWhenTheStylusLeavesTheButtonOrItIsDisabled) {
  HWND tb = Palette();
  SendMessage(tb, TB_ENABLEBUTTON, 601, FALSE);
  EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONENABLED, 601, 0));
  PumpMessages();
  Tap(10 + 5, 65 + 5);  // disabled 601
  // The press lands at local x 30, inside 602 (23 to 45), and the release at local x 60, inside
  // 603 (45 to 67). A command needs both on the same button, so neither is sent.
  InputEvent e;
  e.kind = Kind::StylusDown;
  e.x = 10 + 30;
  e.y = 65 + 5;  // 602
  backend_->Push(e);
  e.kind = Kind::StylusMove;
  e.x = 10 + 60;  // onto 603
  backend_->Push(e);
  e.kind = Kind::StylusUp;
  backend_->Push(e);
  PumpMessages();
  EXPECT_TRUE(commands_.empty());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Toolbar, CheckButtonsToggleAndCheckGroupsKeepOneChecked) {
  HWND tb = Make(TBSTYLE_FLAT | CCS_NORESIZE, 200, 30);
  // The separator splits the group buttons in two: 20, 21 and 22 exclude one another, while 30
  // stands alone.
  const TBBUTTON buttons[] = {Btn(0, 10, BTNS_CHECK),      Btn(0, 20, BTNS_CHECKGROUP),
                              Btn(0, 21, BTNS_CHECKGROUP), Btn(0, 22, BTNS_CHECKGROUP),
                              Btn(0, 0, BTNS_SEP),         Btn(0, 30, BTNS_CHECKGROUP)};
  SendMessage(tb, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(buttons));
  PumpMessages();
  auto tapButton = [&](int index) {
    RECT r = ItemRect(tb, index);
    Tap(10 + r.left + 5, 65 + r.top + 5);
    PumpMessages();
  };
  auto checked = [&](int id) { return SendMessage(tb, TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0) != 0; };
  tapButton(0);
  EXPECT_TRUE(checked(10));
  tapButton(0);
  EXPECT_FALSE(checked(10));
  tapButton(1);
  tapButton(3);
  EXPECT_FALSE(checked(20));
  EXPECT_TRUE(checked(22));
  tapButton(3);  // a checked group button stays checked
  EXPECT_TRUE(checked(22));
  tapButton(5);  // another group past the separator
  EXPECT_TRUE(checked(22));
  EXPECT_TRUE(checked(30));
  // Checking by message also unchecks the rest of the group, but sends no command: 21 is missing
  // from the ids below.
  SendMessage(tb, TB_CHECKBUTTON, 21, TRUE);
  EXPECT_TRUE(checked(21));
  EXPECT_FALSE(checked(22));
  EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 21, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
  EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 99, 0), -1);
  std::vector<WORD> ids;
  for (const auto& c : commands_) ids.push_back(c.first);
  EXPECT_EQ(ids, (std::vector<WORD>{10, 10, 20, 22, 22, 30}));
}

TEST_F(Toolbar, ButtonsAreInsertedDeletedAndReadBack) {
  HWND tb = Make(TBSTYLE_LIST | CCS_NORESIZE, 200, 30);
  // The strings are packed, each ended by a null, and the literal's own terminator closes the
  // list. The result is the index of the first string, so the buttons below name them as 0 and 1.
  LRESULT first = SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"One\0Two\0"));
  EXPECT_EQ(first, 0);
  const TBBUTTON buttons[] = {Btn(I_IMAGENONE, 1, BTNS_BUTTON, 0), Btn(I_IMAGENONE, 3, BTNS_BUTTON, 1)};
  SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
  TBBUTTON middle = Btn(I_IMAGENONE, 2, BTNS_BUTTON, Text(u"Middle"));
  // Inserting at position 1 gives the order 1, 2, 3, which moves command 3 to index 2.
  EXPECT_TRUE(SendMessage(tb, TB_INSERTBUTTON, 1, reinterpret_cast<LPARAM>(&middle)));
  ASSERT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, 3, 0), 2);
  char16_t text[32] = {};
  EXPECT_EQ(SendMessage(tb, TB_GETBUTTONTEXT, 2, reinterpret_cast<LPARAM>(text)), 6);
  EXPECT_EQ(std::u16string(text), u"Middle");
  EXPECT_EQ(SendMessage(tb, TB_GETBUTTONTEXT, 3, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"Two");
  EXPECT_TRUE(SendMessage(tb, TB_DELETEBUTTON, 0, 0));
  EXPECT_FALSE(SendMessage(tb, TB_DELETEBUTTON, 5, 0));
  TBBUTTON got;
  ASSERT_TRUE(SendMessage(tb, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&got)));
  EXPECT_EQ(got.idCommand, 2);
  EXPECT_EQ(ItemRect(tb, 0).left, 0);  // the rest moved up
}

TEST_F(Toolbar, ImagesAndTextAreDrawnInTheirButtons) {
  HWND tb = Make(TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NORESIZE, 200, 30);
  SendMessage(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Images()));
  const TBBUTTON buttons[] = {Btn(0, 1, BTNS_AUTOSIZE), Btn(0, 2, BTNS_AUTOSIZE, Text(u"Red"))};
  SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
  PumpMessages();
  RECT plain = ItemRect(tb, 0);
  RECT labelled = ItemRect(tb, 1);
  EXPECT_EQ(plain.right - plain.left, 22);
  EXPECT_GT(labelled.right - labelled.left, 22 + 10);  // image, gap and text
  // Image in the middle of the plain button, on the left of the labelled one.
  EXPECT_EQ(Pixel(10 + plain.left + 11, 65 + 11), kRed);
  EXPECT_EQ(Pixel(10 + labelled.left + 3, 65 + 11), kRed);
  // Counting text-coloured pixels right of the image proves a label was drawn without depending on
  // glyph shapes.
  int dark = 0;
  for (int x = labelled.left + 22; x < labelled.right; ++x) {
    for (int y = 2; y < 20; ++y) dark += Pixel(10 + x, 65 + y) == GetSysColor(COLOR_BTNTEXT);
  }
  EXPECT_GT(dark, 5);
  // Face colour around the buttons: the toolbar paints its own background.
  EXPECT_EQ(Pixel(10 + 190, 65 + 25), GetSysColor(COLOR_BTNFACE));
}

// Without CCS_NORESIZE the toolbar may leave its initial 50 x 10 and take the parent's origin (0,
// 30) and width. Twelve buttons need 288 pixels, more than 240, hence two rows of 22.
TEST_F(Toolbar, AutoSizeFitsTheParentsWidthAndTheRows) {
  HWND tb = Make(TBSTYLE_WRAPABLE | CCS_TOP, 50, 10);
  std::vector<TBBUTTON> many;
  for (int i = 0; i < 12; ++i) many.push_back(Btn(0, 100 + i));
  SendMessage(tb, TB_ADDBUTTONS, many.size(), reinterpret_cast<LPARAM>(many.data()));
  SendMessage(tb, TB_AUTOSIZE, 0, 0);
  RECT r{};
  GetWindowRect(tb, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 240);
  EXPECT_EQ(r.bottom - r.top, 44);  // 10 buttons of 24 in the first row, 2 in the second
  EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 2);
}

}  // namespace
}  // namespace wintest
