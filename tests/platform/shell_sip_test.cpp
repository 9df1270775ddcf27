// The input panel's state: down on a desktop, the program's flags kept, a
// panel that can go up announced to the windows; activation records; the
// bitmap file loader.
#include <optional>

#include "platform/bmp.h"
#include "shell/shell_state.h"
#include "shell_fixture.h"
#include "temp_dir.h"

namespace shelltest {
namespace {

// A panel installed with shell::SetPanel stays in the shell's state after the test body, so
// TearDown removes it before the base class cleans up. Otherwise the next test would not start
// from the desktop's own panel.
class SipTest : public ShellTest {
 protected:
  void TearDown() override {
    shell::SetPanel(nullptr);
    ShellTest::TearDown();
  }
  // cbSize has to be set before the call, which refuses a wrong size. The check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  static SIPINFO Read() {
    SIPINFO info;
    info.cbSize = sizeof info;
    EXPECT_TRUE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
    return info;
  }
};

TEST_F(SipTest, OnADesktopThePanelIsDownAndLeavesTheWorkArea) {
  Solid(u"Zorby");
  SIPINFO info = Read();
  EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
  // The visible desktop starts at 26, below the task bar, and with the panel down it reaches the
  // screen's lower edge.
  EXPECT_EQ(info.rcVisibleDesktop, (RECT{0, 26, 240, 320}));
  EXPECT_TRUE(IsRectEmpty(&info.rcSipRect));
  EXPECT_EQ(FindWindow(u"MS_SIPBUTTON", nullptr), nullptr);
}

TEST_F(SipTest, FlagsWrittenAreReadBack) {
  // What the program does at start and at exit: read, flip one flag, write.
  SIPINFO info = Read();
  info.fdwFlags |= SIPF_DISABLECOMPLETION;
  ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_EQ(Read().fdwFlags, SIPF_DISABLECOMPLETION);
  info = Read();
  info.fdwFlags &= ~SIPF_DISABLECOMPLETION;
  info.fdwFlags |= SIPF_DOCKED;
  ASSERT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  // Exact equality: the write replaces the whole set of flags, so the one cleared in between must
  // not come back and SIPF_ON must stay off.
  EXPECT_EQ(Read().fdwFlags, SIPF_DOCKED);
}

TEST_F(SipTest, ADesktopPanelCannotBeRaised) {
  HWND main = Solid(u"Zorby");
  Clear();
  SIPINFO info = Read();
  info.fdwFlags |= SIPF_ON;
  // Writing SIPF_ON fails with an error, while SHSipPreference below reports success although the
  // panel stays down. Neither may announce a change.
  EXPECT_FALSE(SHSipInfo(SPI_SETSIPINFO, 0, &info, 0));
  EXPECT_EQ(GetLastError(), ERROR_NOT_SUPPORTED);
  EXPECT_TRUE(SHSipPreference(main, SIP_UP));
  EXPECT_EQ(Read().fdwFlags & SIPF_ON, 0u);
  EXPECT_TRUE(Only({WM_SETTINGCHANGE}).empty());
}

TEST_F(SipTest, RefusesBadRequests) {
  // In turn: a wrong size, no record, an unknown action with a correct size, and a window handle
  // that does not exist.
  SIPINFO info;
  info.cbSize = 12;
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, &info, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(SHSipInfo(SPI_GETSIPINFO, 0, nullptr, 0));
  info.cbSize = sizeof info;
  EXPECT_FALSE(SHSipInfo(0x30, 0, &info, 0));
  EXPECT_FALSE(SHSipPreference(reinterpret_cast<HWND>(0x10), SIP_DOWN));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A panel that can go up: 80 pixels above the menu bar.
class TestPanel final : public shell::InputPanel {
 public:
  bool IsUp() const override { return up_; }
  bool SetUp(bool up) override {
    up_ = up;
    return true;
  }
  // Empty while down, which is what keeps rcSipRect and the visible desktop unaffected.
  RECT Rect() const override { return up_ ? RECT{0, 214, 240, 294} : RECT{}; }

 private:
  bool up_ = false;
};

TEST_F(SipTest, APanelThatGoesUpIsAnnouncedAndShrinksTheVisibleDesktop) {
  // The shell takes ownership of the panel.
  shell::SetPanel(std::make_unique<TestPanel>());
  HWND main = Solid(u"Zorby");
  HWND other = Solid(u"Other", 0, 26, 50, 50);
  Clear();
  ASSERT_TRUE(SHSipPreference(main, SIP_UP));
  auto changes = Only({WM_SETTINGCHANGE});
  // One message for each of the two top-level windows. Their order is left open, so either is
  // accepted below.
  ASSERT_EQ(changes.size(), 2u);
  for (const auto& c : changes) EXPECT_EQ(c.wParam, SPI_SETSIPINFO);
  EXPECT_TRUE((changes[0].hwnd == main && changes[1].hwnd == other) ||
              (changes[0].hwnd == other && changes[1].hwnd == main));
  SIPINFO info = Read();
  EXPECT_NE(info.fdwFlags & SIPF_ON, 0u);
  // The lower edge moves from 320 to 214, the top of the panel.
  EXPECT_EQ(info.rcVisibleDesktop, (RECT{0, 26, 240, 214}));
  EXPECT_EQ(info.rcSipRect, (RECT{0, 214, 240, 294}));

  Clear();
  ASSERT_TRUE(SHSipPreference(main, SIP_UP));  // no change, no news
  EXPECT_TRUE(Only({WM_SETTINGCHANGE}).empty());
  // Going down is a change again, so both windows hear of it and the visible desktop is back at
  // 320.
  ASSERT_TRUE(SHSipPreference(main, SIP_FORCEDOWN));
  EXPECT_EQ(Only({WM_SETTINGCHANGE}).size(), 2u);
  EXPECT_EQ(Read().rcVisibleDesktop, (RECT{0, 26, 240, 320}));
}

TEST_F(SipTest, ActivationKeepsTheRecordTheProgramPasses) {
  HWND main = Solid(u"Zorby");
  HWND child = Child(main, 5, 0, 0, 20, 20);
  SetFocus(child);
  SHACTIVATEINFO info;
  info.cbSize = kShActivateInfoSize;
  // Deactivation stores the focused child in the caller's record, so the record has to live
  // between the two activation messages.
  ASSERT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_INACTIVE, 0), 0, &info, 0));
  EXPECT_EQ(info.hwndLastFocus, child);
  EXPECT_EQ(info.fActive, 0u);
  ASSERT_TRUE(SHHandleWMActivate(main, MAKEWPARAM(WA_ACTIVE, 0), 0, &info, 0));
  EXPECT_EQ(info.fActive, 1u);
  // The size must survive both calls, or the next one would refuse the record.
  EXPECT_EQ(info.cbSize, kShActivateInfoSize);
  EXPECT_TRUE(SHHandleWMSettingChange(main, SPI_SETSIPINFO, 0, &info));

  SHACTIVATEINFO small;
  small.cbSize = 4;
  EXPECT_FALSE(SHHandleWMActivate(main, WA_ACTIVE, 0, &small, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(SHHandleWMSettingChange(main, 0, 0, nullptr));
}

TEST_F(ShellTest, ABitmapFileLoadsWithRewritablePixels) {
  TempDir dir;
  // Surface pixels read 0xRRGGBB. One red pixel at the top left makes a flipped picture or swapped
  // channels show up.
  Surface picture(3, 2, 0x102030);
  picture.at(0, 0) = 0xFF0000;
  ASSERT_TRUE(WriteBmpFile(dir / "bg.bmp", picture));
  std::u16string path;
  for (char c : dir / "bg.bmp") path.push_back(static_cast<char16_t>(c));
  HBITMAP bmp = SHLoadDIBitmap(path.c_str());
  ASSERT_NE(bmp, nullptr);
  // As the program fades its background: select, describe, rewrite, copy.
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, bmp);
  BITMAP info;
  ASSERT_NE(GetObject(bmp, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  ASSERT_NE(info.bmBits, nullptr);
  // Rows are bottom-up: the top row is the last one. Fade it to white.
  auto* bytes = static_cast<BYTE*>(info.bmBits);
  // Rows are stepped by bmWidthBytes and not by 3 * 3, since bitmap rows are padded to a multiple
  // of four bytes. With two rows, the top one starts one stride in.
  BYTE* top = bytes + info.bmWidthBytes * (info.bmHeight - 1);
  EXPECT_EQ(top[2], 0xFF);  // blue, green, red: the red first pixel
  // Nine bytes are three pixels of three bytes; the padding after them is left alone.
  for (int i = 0; i < 9; ++i) top[i] = 0xFF;
  HDC copy = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 3, 2);
  SelectObject(copy, target);
  // Copying after the rewrite shows that bmBits points at the live pixels: row 0 comes out white
  // and row 1 keeps its old colour.
  ASSERT_TRUE(BitBlt(copy, 0, 0, 3, 2, dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(copy, 0, 0), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(GetPixel(copy, 0, 1), RGB(0x10, 0x20, 0x30));
  // The contexts go before the bitmaps selected into them, because GDI does not delete a bitmap
  // that is still selected into a context.
  DeleteDC(copy);
  DeleteObject(target);
  DeleteDC(dc);
  DeleteObject(bmp);

  EXPECT_EQ(SHLoadDIBitmap(u"/nonexistent/zorby/bg.bmp"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

}  // namespace
}  // namespace shelltest
