// The background picture: faded toward white by "bmpblend" tenths, kept in
// the shared surface; without one the slide button shows the solid colours.
#include <gtest/gtest.h>

#include "app/mainwindow_fixture.h"
#include "platform/bmp.h"
#include "platform/gdi.h"
#include "platform/surface.h"

using namespace platform;

namespace {

// Checks how the background picture is blended toward white and what is shown when there is none.
// The tests write a small bitmap and the settings first and call Start() afterwards, then compare
// the pixels in App().memDC with values worked out from the kept source picture.
// BlendTowardWhite() is also tested by itself on single bytes, and the last test paints the slide
// button without a picture.
class MainWindowBackgroundTest : public MainWindowTest {
 protected:
  // A 4 x 2 picture of distinct channel values.
  void WritePicture() {
    Surface picture(4, 2);
    const std::uint32_t colours[8] = {0x000000, 0xFFFFFF, 0x102030, 0x80C0F0,
                                      0x0A0B0C, 0x7F7F7F, 0xFF0000, 0x00FF01};
    // Fills row by row: i = 5 is x 1, y 1.
    for (int i = 0; i < 8; ++i) picture.at(i % 4, i / 4) = colours[i];
    ASSERT_TRUE(WriteBmpFile(DataPath("bg.bmp"), picture));
    source = picture;
    RegZapiszMsg(u"bmpfile", u"bg.bmp", 500);
    RegZapiszLONG(u"bmp", 1);
  }
  // Works out the expected pixel apart from the code under test. Each channel covers b tenths of
  // its distance to 255, rounded down: 0x10 with b = 4 gives 16 + 239 * 4 / 10 = 111.
  static std::uint32_t Blend(std::uint32_t pixel, unsigned b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      const unsigned c = (pixel >> shift) & 0xFF;
      out |= static_cast<std::uint32_t>(c + (255 - c) * b / 10) << shift;
    }
    return out;
  }
  // GetPixel() returns a COLORREF, with red in the lowest byte, so it is converted before it is
  // compared with Surface pixels.
  std::uint32_t Shown(int x, int y) { return PixelFromColorref(GetPixel(App().memDC, x, y)); }
  Surface source;
};

TEST(BlendTowardWhite, EveryByteMovesByTenths) {
  struct Case {
    unsigned char in;
    DWORD blend;
    unsigned char out;
  };
  // Division rounds down, so 254 with blend 1 stays 254, and 100 with blend 3 becomes 100 + 46. A
  // blend above 10 ends at white and does not wrap around.
  const Case cases[] = {{0, 0, 0},     {200, 0, 200}, {0, 10, 255},  {77, 10, 255}, {0, 5, 127},
                        {100, 3, 146}, {254, 1, 254}, {255, 7, 255}, {10, 99, 255}};
  for (const Case& c : cases) {
    unsigned char byte = c.in;
    BlendTowardWhite(&byte, 1, c.blend);
    EXPECT_EQ(byte, c.out) << int(c.in) << " blend " << c.blend;
  }
}

TEST_F(MainWindowBackgroundTest, BlendZeroShowsThePictureUnchanged) {
  WritePicture();
  RegZapiszLONG(u"bmpblend", 0);
  Start();
  ASSERT_NE(App().background, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Shown(x, y), source.at(x, y)) << x << "," << y;
}

TEST_F(MainWindowBackgroundTest, BlendTenShowsPlainWhite) {
  WritePicture();
  RegZapiszLONG(u"bmpblend", 10);
  Start();
  ASSERT_NE(App().background, nullptr);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Shown(x, y), 0xFFFFFFu) << x << "," << y;
}

TEST_F(MainWindowBackgroundTest, BlendFourMovesEachChannelFourTenths) {
  WritePicture();
  RegZapiszLONG(u"bmpblend", 4);
  Start();
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Shown(x, y), Blend(source.at(x, y), 4)) << x << "," << y;
}

TEST_F(MainWindowBackgroundTest, MissingFileLeavesNoBackground) {
  RegZapiszMsg(u"bmpfile", u"none.bmp", 500);
  RegZapiszLONG(u"bmp", 1);
  Start();
  EXPECT_EQ(App().background, nullptr);
  EXPECT_EQ(App().oldBitmap, nullptr);
}

TEST_F(MainWindowBackgroundTest, WithoutAFileTheSlideButtonShowsTheSolidColours) {
  RegZapiszLONG(u"bmp", 1);
  Start();
  ASSERT_EQ(App().background, nullptr);
  TabCtrl_SetCurSel(App().hwndTab, dodaj_zakladke(App().hwndTab, u"#zorby"));
  // Setting the selection by message sends no change notification, so the switch to the new tab is
  // made by hand.
  ZmienZakladke(App().hwndTab);
  HWND slide = App().hwndSlideBtn;
  ASSERT_TRUE(IsWindowVisible(slide));
  HDC dc = GetDC(slide);
  ASSERT_NE(dc, nullptr);
  SendMessage(slide, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  // One probe near each corner: text colour top left, list colour top right, input colour along
  // the bottom.
  EXPECT_EQ(GetPixel(dc, 2, 2), App().colours[COL_TEXT_BK]);
  EXPECT_EQ(GetPixel(dc, kButtonSize - 3, 2), App().colours[COL_LIST_BK]);
  EXPECT_EQ(GetPixel(dc, 2, kButtonSize - 3), App().colours[COL_INPUT_BK]);
  EXPECT_EQ(GetPixel(dc, kButtonSize - 3, kButtonSize - 3), App().colours[COL_INPUT_BK]);
  ReleaseDC(slide, dc);
}

}  // namespace
