// Text through a window's context: placed at the client origin, clipped to
// the client area, the same pixels as in a memory context.
#include <vector>

#include "platform/gdi.h"
#include "window_fixture.h"

using namespace platform;
using namespace wintest;

namespace {

class TextWindow : public WindowTest {
 protected:
  static constexpr int kW = 40, kH = 20;

  // Paper white, then the text at (1, 2) in the 13-pixel font.
  static void Paint(HDC dc, const std::u16string& text) {
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    RECT all{0, 0, kW, kH};
    FillRect(dc, &all, white);
    DeleteObject(white);
    LOGFONT lf;
    lf.lfHeight = 13;
    HFONT font = CreateFontIndirect(&lf);
    HFONT old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    ExtTextOut(dc, 1, 2, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc, old);
    DeleteObject(font);
  }
};

TEST_F(TextWindow, WindowTextMatchesMemoryTextAndStaysInTheClient) {
  const std::u16string text = u"Status window text that runs past the edge";
  HWND top = Top(0, 30, 100, 100);
  HWND child = Child(top, 1, 10, 10, kW, kH);
  HDC screen = GetDC(nullptr);
  // The band to the right of the child, where unclipped text would land.
  std::vector<COLORREF> beside;
  for (int y = 40; y < 40 + kH; ++y)
    for (int x = 10 + kW; x < 100; ++x) beside.push_back(GetPixel(screen, x, y));

  HDC dc = GetDC(child);
  ASSERT_NE(dc, nullptr);
  Paint(dc, text);
  ReleaseDC(child, dc);

  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, kW, kH);
  HBITMAP oldBmp = SelectObject(mem, bmp);
  Paint(mem, text);
  int ink = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const COLORREF expected = GetPixel(mem, x, y);
      ink += expected != RGB(255, 255, 255);
      ASSERT_EQ(GetPixel(screen, 10 + x, 40 + y), expected) << x << "," << y;
    }
  EXPECT_GT(ink, 20);
  std::vector<COLORREF> after;
  for (int y = 40; y < 40 + kH; ++y)
    for (int x = 10 + kW; x < 100; ++x) after.push_back(GetPixel(screen, x, y));
  EXPECT_EQ(after, beside) << "text left the client area";
  SelectObject(mem, oldBmp);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
}

}  // namespace
