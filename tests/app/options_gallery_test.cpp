// Screenshots of the "Settings" dialog for the documentation: every page side
// by side (docs/settings-pages.png) and the "Connection" page on its own
// (docs/settings-connection.png); written there with ZORBY_UPDATE_DOCS=1.
#include "app/options_fixture.h"
#include "doc_shot.h"
#include "platform/gdi.h"
#include "platform/src/services/png_writer.h"

using namespace platform;

namespace {

constexpr int kGap = 8;
constexpr std::uint32_t kSheetBackground = 0x404040;

Surface ContactSheet(const std::vector<Surface>& shots) {
  const int width = shots.front().width;
  const int height = shots.front().height;
  const int count = static_cast<int>(shots.size());
  Surface sheet(count * width + (count - 1) * kGap, height, kSheetBackground);
  for (int i = 0; i < count; ++i) {
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) sheet.at(i * (width + kGap) + x, y) = shots[i].at(x, y);
    }
  }
  return sheet;
}

void WriteAndReadBack(const Surface& shot, const std::string& name) {
  const std::string path = DocShotPath(name);
  ASSERT_TRUE(WritePng(shot, path)) << path;
  Surface back;
  ASSERT_TRUE(ReadPng(path, back));
  EXPECT_EQ(back.pixels, shot.pixels);
}

class OptionsGalleryTest : public OptionsDialogTest {};

TEST_F(OptionsGalleryTest, EveryPageOfTheDialogOnTheHandheldScreen) {
  // Fixed texts where the first start draws or finds its own, so that the
  // pictures stay the same from run to run.
  RegZapiszMsg(u"ignore", u"troll spammer ", 2002);
  RegZapiszMsg(u"nick", u"zorby42", 120);
  RegZapiszMsg(u"alternick", u"zorby42_", 120);
  RegZapiszMsg(u"logpath", u"/home/user/.local/share/zorby/", 500);
  Start();
  std::vector<Surface> shots;
  COLORREF textureAtGap = 0;
  std::uint32_t shownAtGap = 0;
  auto& steps = Script();
  for (int page = 0; page < PAGE_COUNT; ++page) {
    steps.Do([this, &shots, page] {
      ChoosePage(page);
      PumpMessages();
      shots.push_back(backend->LastPresented());
    });
  }
  steps.Do([&] {
    // A point of the "Connection" page with no control over it shows the
    // texture at the same place of the screen.
    ChoosePage(PAGE_CONNECTION);
    PumpMessages();
    const POINT at{236, 300};
    HBITMAP texture = LoadBitmap(nullptr, 501);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP old = SelectObject(dc, texture);
    textureAtGap = GetPixel(dc, at.x, at.y);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(texture);
    shownAtGap = backend->LastPresented().at(at.x, at.y);
  });
  steps.Do(&Ok);
  ASSERT_TRUE(RunOptions());
  ASSERT_EQ(shots.size(), static_cast<std::size_t>(PAGE_COUNT));
  ASSERT_EQ(shots.front().width, 240);
  EXPECT_EQ(shownAtGap, PixelFromColorref(textureAtGap));
  WriteAndReadBack(ContactSheet(shots), "settings-pages.png");
  WriteAndReadBack(shots.front(), "settings-connection.png");
}

}  // namespace
