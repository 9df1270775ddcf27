// A background bitmap file that is damaged, cut short, claims a huge size,
// has a depth the loader does not read, or is missing: the client starts
// without a background, says why in "errors.log" when "debug" is on, and a
// good file saved later from the Colors page still takes hold.
#include <cstdint>
#include <string>
#include <vector>

#include "app/mainwindow_fixture.h"
#include "display/background.h"
#include "options/options_ids.h"
#include "platform/controls.h"
#include "platform/modal_script.h"
#include "platform/trackbar.h"

namespace {

using namespace platform;

void Put16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A BMP file of width x height at bpp bits, with `pixelBytes` bytes of pixels.
std::string Bmp(std::int32_t width, std::int32_t height, std::uint16_t bpp, std::size_t pixelBytes) {
  std::string b(54 + pixelBytes, '\x40');
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, static_cast<std::uint32_t>(b.size()));
  Put32(b, 6, 0);
  Put32(b, 10, 54);
  Put32(b, 14, 40);
  Put32(b, 18, static_cast<std::uint32_t>(width));
  Put32(b, 22, static_cast<std::uint32_t>(height));
  Put16(b, 26, 1);
  Put16(b, 28, bpp);
  Put32(b, 30, 0);
  Put32(b, 34, static_cast<std::uint32_t>(pixelBytes));
  for (std::size_t at : {38u, 42u, 46u, 50u}) Put32(b, at, 0);
  return b;
}

class BackgroundFileTest : public MainWindowTest {
 protected:
  void UseBackground(const std::string& name) {
    InstallWithDebug();
    RegZapiszLONG(u"bmp", 1);
    RegZapiszMsg(u"bmpfile", std::u16string(name.begin(), name.end()), 500);
    RegZapiszLONG(u"bmpblend", 5);
  }
};

struct BadFile {
  const char* what;
  std::string bytes;  // empty: no file at all
};

class BadBackgroundFileTest : public BackgroundFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadBackgroundFileTest, LeavesTheBackgroundOffAndSaysWhy) {
  const BadFile& c = GetParam();
  if (!c.bytes.empty()) WriteFile(DataPath("back.bmp"), c.bytes);
  UseBackground("back.bmp");
  Start();
  EXPECT_EQ(App().background, nullptr);
  EXPECT_NE(ErrorLog().find("WczytajTlo\t\tSHLoadDIBitmap"), std::string::npos) << ErrorLog();
  // Still painting and answering.
  InvalidateRect(main, nullptr, TRUE);
  PumpMessages();
  EXPECT_TRUE(IsWindow(main));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadBackgroundFileTest,
    ::testing::Values(BadFile{"missing", ""}, BadFile{"garbage", std::string(300, '\x7F')},
                      BadFile{"truncated pixels", Bmp(16, 16, 24, 100)},
                      BadFile{"truncated header", Bmp(16, 16, 24, 16 * 16 * 3).substr(0, 30)},
                      BadFile{"huge in its header", Bmp(20000, 20000, 24, 64)},
                      BadFile{"large and short", Bmp(16000, 4000, 24, 64)},
                      BadFile{"sixteen bits", Bmp(8, 8, 16, 8 * 8 * 2)},
                      BadFile{"no pixels", Bmp(0, 0, 24, 0)}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
      std::string name;
      for (const char* p = param.param.what; *p; ++p) name += *p == ' ' ? '_' : *p;
      return name;
    });

TEST_F(BackgroundFileTest, AGoodFileIsLoadedAndFadedByTheBlend) {
  // 2 x 2, every byte 0x40: faded by 5 tenths to 0x40 + (255 - 0x40) * 5 / 10.
  WriteFile(DataPath("back.bmp"), Bmp(2, 2, 24, 16));
  UseBackground("back.bmp");
  Start();
  ASSERT_NE(App().background, nullptr);
  const COLORREF c = GetPixel(App().memDC, 0, 0);
  const unsigned faded = 0x40 + (255 - 0x40) * 5 / 10;
  EXPECT_EQ(c, RGB(faded, faded, faded));
}

}  // namespace

namespace {

class BackgroundSaveTest : public BackgroundFileTest {
 protected:
  // The Settings dialog opened on the Colors page; `edit` runs there, then OK.
  void SaveFromColorsPage(std::function<void(HWND)> edit) {
    script = std::make_unique<modaltest::ModalScript>(*backend);
    script->Install();
    script->Do([edit] {
      HWND dialog = GetActiveWindow();
      edit(dialog);
      SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    Command(IDM_OPTIONS);
    script.reset();
  }
  void TearDown() override {
    script.reset();
    BackgroundFileTest::TearDown();
  }
  std::unique_ptr<modaltest::ModalScript> script;
};

TEST_F(BackgroundSaveTest, ANewBlendSavedFromTheColorsPageFadesTheBackgroundAtOnce) {
  WriteFile(DataPath("back.bmp"), Bmp(2, 2, 24, 16));
  UseBackground("back.bmp");
  RegZapiszLONG(u"bmpblend", 0);
  Start();
  ASSERT_NE(App().background, nullptr);
  const HBITMAP original = App().oldBitmap;
  EXPECT_EQ(GetPixel(App().memDC, 1, 1), RGB(0x40, 0x40, 0x40));
  SaveFromColorsPage([](HWND dialog) { SendDlgItemMessage(dialog, IDC_COLORS_BLEND, TBM_SETPOS, TRUE, 10); });
  EXPECT_EQ(RegCzytajLONG(u"bmpblend"), 10u);
  EXPECT_EQ(GetPixel(App().memDC, 1, 1), RGB(255, 255, 255));
  // The surface's own bitmap is still the one put back at exit.
  EXPECT_EQ(App().oldBitmap, original);
  DestroyWindow(main);
  PumpMessages();
}

TEST_F(BackgroundSaveTest, ABitmapChosenAfterAStartWithoutOneAppearsAndIsReleasedAtExit) {
  InstallWithDebug();
  WriteFile(DataPath("back.bmp"), Bmp(2, 2, 24, 16));
  RegZapiszMsg(u"bmpfile", u"", 500);
  Start();
  ASSERT_EQ(App().background, nullptr);
  SaveFromColorsPage([](HWND dialog) {
    CheckDlgButton(dialog, IDC_COLORS_BITMAP, BST_CHECKED);
    SendDlgItemMessage(dialog, IDC_COLORS_BMPFILE, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(u"back.bmp"));
  });
  std::u16string stored;
  RegCzytajMsg(u"bmpfile", stored, 500);
  EXPECT_EQ(stored, u"back.bmp");
  ASSERT_NE(App().background, nullptr);
  EXPECT_NE(App().oldBitmap, nullptr);
  // Faded by the blend the page showed and saved (the first start's default).
  const DWORD blend = RegCzytajLONG(u"bmpblend");
  ASSERT_LE(blend, 10u);
  const unsigned faded = 0x40 + (255 - 0x40) * blend / 10;
  EXPECT_EQ(GetPixel(App().memDC, 0, 0), RGB(faded, faded, faded));
  DestroyWindow(main);
  PumpMessages();
  EXPECT_EQ(ErrorLog().find("SelectObject"), std::string::npos) << ErrorLog();
  EXPECT_EQ(ErrorLog().find("DeleteObject"), std::string::npos) << ErrorLog();
}

}  // namespace
