// The view's background: the shared bitmap tied to the screen, or the
// scrollback colour; and failures reported to the diagnostic log.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "base/diag_log.h"
#include "platform/textconv.h"
#include "scrollback_fixture.h"

namespace sbtest {
namespace {

// A pattern in which every screen pixel differs from its neighbours.
COLORREF Pattern(int x, int y) {
  return RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), static_cast<BYTE>((x * 7 + y * 3) & 0xFF));
}

class BackgroundTest : public ScrollbackTest {
 protected:
  void SetUp() override {
    ScrollbackTest::SetUp();
    App().memDC = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    App().background = CreateDIBSection24(240, 320, &bits);
    ASSERT_NE(App().background, nullptr);
    App().oldBitmap = SelectObject(App().memDC, App().background);
    for (int y = 0; y < 320; ++y)
      for (int x = 0; x < 240; ++x) SetPixel(App().memDC, x, y, Pattern(x, y));
  }
  void TearDown() override {
    SelectObject(App().memDC, App().oldBitmap);
    DeleteObject(App().background);
    DeleteDC(App().memDC);
    ScrollbackTest::TearDown();
  }
  // Every pixel of the view's back buffer is the bitmap's pixel behind it.
  static void ExpectTiedToScreen(HWND v) {
    RECT wr;
    ASSERT_TRUE(GetWindowRect(v, &wr));
    const Pixels p = Back(v);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        ASSERT_EQ(p.at(x, y), Pattern(wr.left + x, wr.top + y)) << x << "," << y;
  }
};

TEST_F(BackgroundTest, TheBitmapStaysAlignedWithTheScreenWhenTheViewMoves) {
  HWND v = View(host_, 10, 17, 150, 120);
  ExpectTiedToScreen(v);  // "bmp" is missing: counts as on
  MoveWindow(v, 37, 60, 150, 120, FALSE);
  ExpectTiedToScreen(v);
  MoveWindow(v, 5, 30, 200, 90, FALSE);
  ExpectTiedToScreen(v);
  // Text is drawn over it.
  Add(v, u"over the picture", RGB(0, 0, 0));
  RECT wr;
  GetWindowRect(v, &wr);
  const Pixels p = Back(v);
  int changed = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) changed += p.at(x, y) != Pattern(wr.left + x, wr.top + y);
  EXPECT_GT(changed, 0);
}

TEST_F(BackgroundTest, WithBmpOffTheScrollbackColourFillsTheView) {
  Install();
  ASSERT_TRUE(RegZapiszLONG(u"bmp", 0));
  App().colours[COL_TEXT_BK] = RGB(10, 200, 30);
  HWND v = View(host_, 10, 17, 150, 120);
  for (COLORREF c : Back(v).data) ASSERT_EQ(c, RGB(10, 200, 30));
}

TEST_F(BackgroundTest, NoBitmapLoadedFillsWithTheColourEvenWithBmpOn) {
  Install();
  ASSERT_TRUE(RegZapiszLONG(u"bmp", 1));
  SelectObject(App().memDC, App().oldBitmap);
  DeleteObject(App().background);
  App().background = nullptr;
  App().colours[COL_TEXT_BK] = RGB(250, 240, 200);
  HWND v = View(host_, 10, 17, 150, 120);
  for (COLORREF c : Back(v).data) ASSERT_EQ(c, RGB(250, 240, 200));
}

// With "debug" on, a message that finds no view state is reported with the
// call's tag and the procedure and message as the caller.
TEST_F(BackgroundTest, FailuresAreReportedToTheDiagnosticLog) {
  Install();
  ASSERT_TRUE(RegZapiszLONG(u"debug", 1));
  const std::u16string dir = RegCzytajInstallDir();
  ColorEditProc(host_, UM_REFRESH, 0, 0);
  std::ifstream in(ToUtf8(dir + u"errors.log"), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (char& b : bytes) b = static_cast<char>(static_cast<unsigned char>(b) ^ kErrorLogScramble);
  EXPECT_NE(bytes.find("ColorEditProc WM_APP+3\t\tGetWindowLong"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace sbtest
