// A screenshot of the bars (scroll bars, track bars, toolbars) as they look
// at 240 pixels, written to docs/gallery-bars.png.
#include <cstddef>
#include <string>

#include "doc_shot.h"
#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/surface.h"
#include "services/png_writer.h"
#include "window_fixture.h"

namespace wintest {
namespace {

// Builds one window full of bars, lets it paint, and saves the backend's last picture as a
// document image. Painting goes through handlers stored per window in Rec(), which return a result
// for WM_PAINT and nullopt for other messages. Control places children in main_, so main_ has to
// be created first, and Swatches fills images_, which both toolbars share.
class BarsGallery : public WindowTest {
 protected:
  static void Fill(HDC hdc, const RECT& r, COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    FillRect(hdc, &r, b);
    DeleteObject(b);
  }
  // A view that shows numbered lines from its vertical scroll position.
  static std::optional<LRESULT> LinesView(HWND h, UINT m, WPARAM, LPARAM) {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    RECT rc{};
    GetClientRect(h, &rc);
    Fill(hdc, rc, RGB(255, 255, 255));
    int top = GetScrollPos(h, SB_VERT);
    SetBkMode(hdc, TRANSPARENT);
    for (int y = -(top % 13), n = top / 13; y < rc.bottom; y += 13, ++n) {
      std::u16string line = u"<zorby> line ";
      // Digits are ASCII, so widening each char gives the right UTF-16 unit.
      for (char c : std::to_string(n + 1)) line += static_cast<char16_t>(c);
      RECT row{4, y, rc.right, y + 13};
      SetTextColor(hdc, n % 3 ? RGB(0, 0, 0) : RGB(0, 0, 160));
      DrawText(hdc, line.c_str(), static_cast<int>(line.size()), &row, DT_LEFT | DT_SINGLELINE);
    }
    EndPaint(h, &ps);
    return 0;
  }
  // For a child window the menu argument carries the control id, widened to pointer size before
  // the cast.
  HWND Control(const char16_t* cls, DWORD style, int id, int x, int y, int w, int h, DWORD ex = 0) {
    return CreateWindowEx(ex, cls, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, main_,
                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  }
  HIMAGELIST Swatches() {
    // A COLORREF holds red in its low byte, so 0xFF0000 at index 2 is blue and 0x0000FF at index 4
    // is red. The buttons below pick their images by these indexes.
    static const COLORREF colours[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                         0x00FFFF, 0xFF00FF, 0x800000, 0x008000, 0x000080, 0x808000,
                                         0x0080FF, 0x800080, 0x808080, 0xC0C0C0};
    // Overwrites images_ without freeing an earlier list, so call this once per test. TearDown
    // destroys the list.
    images_ = ImageList_Create(16, 16, ILC_COLOR24, 16, 16);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    for (COLORREF c : colours) {
      // Made from the screen's context, because a new memory context holds a monochrome bitmap and
      // a bitmap compatible with it would have no colour.
      HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
      HBITMAP old = SelectObject(mem, bmp);
      HPEN grey = CreatePen(PS_SOLID, 1, 0x00808080);
      HBRUSH fill = CreateSolidBrush(c);
      HPEN oldPen = SelectObject(mem, grey);
      HBRUSH oldBrush = SelectObject(mem, fill);
      Rectangle(mem, 0, 0, 16, 16);
      // The old pen and brush go back first, since an object still selected into a context cannot
      // be deleted. The bitmap likewise leaves the context before the image list reads it.
      SelectObject(mem, oldPen);
      SelectObject(mem, oldBrush);
      DeleteObject(grey);
      DeleteObject(fill);
      SelectObject(mem, old);
      ImageList_Add(images_, bmp, nullptr);
      DeleteObject(bmp);
    }
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return images_;
  }
  void TearDown() override {
    if (images_) ImageList_Destroy(images_);
    WindowTest::TearDown();
  }

  HWND main_ = nullptr;
  HIMAGELIST images_ = nullptr;
};

TEST_F(BarsGallery, BarsScreenshot) {
  WNDCLASS wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = u"GalleryMain";
  // System colours are passed as index plus one, so that index 0 is not mistaken for no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
  ASSERT_NE(RegisterClass(&wc), 0);
  main_ =
      CreateWindowEx(0, u"GalleryMain", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
  Rec().handlers[main_] = [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(h, &ps);
    SetBkMode(hdc, TRANSPARENT);
    RECT title{4, 3, 236, 19};
    DrawText(hdc, u"Bars at 240 px", -1, &title, DT_LEFT | DT_SINGLELINE);
    // The caption is fixed text and has to agree with the blend bar's position, 6 of 10.
    RECT blend{4, 236, 134, 252};
    DrawText(hdc, u"Blend: 60%", -1, &blend, DT_LEFT | DT_SINGLELINE);
    EndPaint(h, &ps);
    return 0;
  };

  // A scrollback-like view with its vertical bar part way down.
  HWND view = Control(kClass, WS_VSCROLL, 0, 4, 22, 130, 100, WS_EX_CLIENTEDGE);
  Rec().handlers[view] = &LinesView;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The highest reachable position is nMax - nPage + 1 = 300, so 130 puts the thumb a little above
  // the middle.
  si.nMax = 399;
  si.nPage = 100;
  si.nPos = 130;
  SetScrollInfo(view, SB_VERT, &si, TRUE);

  // A vertical track bar with ticks on both sides.
  HWND vertical = Control(TRACKBAR_CLASS, TBS_VERT | TBS_AUTOTICKS | TBS_BOTH, 2, 146, 22, 36, 100);
  // The low word is the minimum and the high word the maximum, giving positions 0 to 5.
  SendMessage(vertical, TBM_SETRANGE, TRUE, MAKELPARAM(0, 5));
  SendMessage(vertical, TBM_SETPOS, TRUE, 2);

  // A list-style toolbar: a check button and a check group with text.
  HWND tools = Control(TOOLBARCLASSNAME, TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NORESIZE, 3, 4, 128, 232, 24);
  // The toolbar must know the structure size before buttons are added, as it uses it to step
  // through the array.
  SendMessage(tools, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessage(tools, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(Swatches()));
  // The text pointer goes straight into iString, so the string has to live until the button is
  // added; the literals used here do.
  auto button = [](int image, int id, BYTE style, const char16_t* text, BYTE state = TBSTATE_ENABLED) {
    TBBUTTON b;
    b.iBitmap = image;
    b.idCommand = id;
    b.fsStyle = static_cast<BYTE>(style | BTNS_AUTOSIZE);
    b.fsState = state;
    b.iString = reinterpret_cast<LONG_PTR>(text);
    return b;
  };
  // The separator sets Log apart from the check group, in which one button at a time is checked,
  // here Green. Off gets state 0, so the picture also shows a disabled button.
  const TBBUTTON row[] = {button(4, 1, BTNS_CHECK, u"Log", TBSTATE_ENABLED | TBSTATE_CHECKED),
                          button(0, 0, BTNS_SEP, nullptr), button(2, 2, BTNS_CHECKGROUP, u"Blue"),
                          button(3, 3, BTNS_CHECKGROUP, u"Green", TBSTATE_ENABLED | TBSTATE_CHECKED),
                          button(6, 4, BTNS_CHECKGROUP, u"Off", 0)};
  SendMessage(tools, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(row));

  // A view with a horizontal bar.
  HWND wide = Control(kClass, WS_HSCROLL, 0, 4, 158, 130, 36, WS_EX_CLIENTEDGE);
  Rec().handlers[wide] = &LinesView;
  // si keeps its mask from the first view, so all three fields are set anew. The highest position
  // is 99 - 40 + 1 = 60, and 20 is a third of the way.
  si.nMax = 99;
  si.nPage = 40;
  si.nPos = 20;
  SetScrollInfo(wide, SB_HORZ, &si, TRUE);

  // The blend track bar of the colour page: ticks on top, a 24-pixel thumb.
  HWND blend = Control(TRACKBAR_CLASS, TBS_AUTOTICKS | TBS_TOP | TBS_FIXEDLENGTH, 1312, 4, 198, 130, 35);
  // The length is honoured because the bar has TBS_FIXEDLENGTH.
  SendMessage(blend, TBM_SETTHUMBLENGTH, 24, 0);
  SendMessage(blend, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
  SendMessage(blend, TBM_SETPOS, TRUE, 6);

  // The colour page's palette: 16 swatches and "More colors".
  HWND palette =
      Control(TOOLBARCLASSNAME,
              WS_BORDER | TBSTYLE_LIST | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | CCS_NORESIZE | CCS_NOMOVEY, 1308,
              138, 158, 98, 118, WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
  SendMessage(palette, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // images_ was filled by the Swatches call for the first toolbar, so that toolbar has to be set
  // up before this one.
  SendMessage(palette, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_));
  SendMessage(palette, TB_SETBUTTONSIZE, 0, MAKELPARAM(22, 22));
  std::vector<TBBUTTON> swatches;
  // Ids run from 601 to 616 in image order. The later press of 605 therefore selects image 4, the
  // red swatch.
  for (int i = 0; i < 16; ++i) swatches.push_back(button(i, 601 + i, BTNS_BUTTON, nullptr));
  SendMessage(palette, TB_ADDBUTTONS, swatches.size(), reinterpret_cast<LPARAM>(swatches.data()));
  SendMessage(palette, TB_SETBUTTONSIZE, 0, MAKELPARAM(92, 22));
  TBBUTTON more = button(I_IMAGENONE, 1351, BTNS_BUTTON, u"More colors");
  // Replaces the style to drop the BTNS_AUTOSIZE that button() adds, so the item takes the
  // 92-pixel width set above instead of the width of its text.
  more.fsStyle = BTNS_BUTTON;
  SendMessage(palette, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&more));
  SendMessage(palette, TB_PRESSBUTTON, 605, TRUE);

  // Nothing has to be painted until messages are handled, so this must come after the last setting
  // and before the picture is taken.
  PumpMessages();
  const Surface& shot = backend_->LastPresented();
  ASSERT_EQ(shot.width, 240);
  // The thumbs are where the settings put them.
  SCROLLBARINFO sbi;
  ASSERT_TRUE(GetScrollBarInfo(view, OBJID_VSCROLL, &sbi));
  // At position 0 the thumb would touch the arrow button, so a strictly greater value shows that
  // the position took effect.
  EXPECT_GT(sbi.xyThumbTop, sbi.dxyLineButton);
  EXPECT_EQ(SendMessage(blend, TBM_GETPOS, 0, 0), 6);
  const std::string path = DocShotPath("gallery-bars.png");
  ASSERT_TRUE(WritePng(shot, path));
  // Reading the file back proves that the saved image matches the screen pixel for pixel.
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.pixels, shot.pixels);
}

}  // namespace
}  // namespace wintest
