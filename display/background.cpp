// The background picture behind every control, faded toward white by
// "bmpblend" tenths and kept in the shared off-screen surface.
#include "display/background.h"

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr DWORD kPathBytes = 500;
constexpr DWORD kMaxBlend = 10;

}  // namespace

void BlendTowardWhite(unsigned char* bytes, std::size_t count, DWORD blend) {
  if (blend > kMaxBlend) blend = kMaxBlend;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned c = bytes[i];
    bytes[i] = static_cast<unsigned char>(c + (255 - c) * blend / 10);
  }
}

int CzytajSciezkeTla(std::u16string& path) {
  std::u16string file;
  RegCzytajMsg(u"bmpfile", file, kPathBytes);
  if (file.empty()) return 0;
  path = RegCzytajInstallDir() + file;
  return 1;
}

HBITMAP WczytajTlo() {
  constexpr char16_t kCaller[] = u"WczytajTlo";
  AppState& app = App();
  std::u16string path;
  if (!CzytajSciezkeTla(path)) return nullptr;
  HBITMAP bitmap = SHLoadDIBitmap(path.c_str());
  if (!bitmap) {
    LogError(u"SHLoadDIBitmap", kCaller);
    return nullptr;
  }
  if (!app.memDC) {
    DeleteObject(bitmap);
    return nullptr;
  }
  HBITMAP previous = SelectObject(app.memDC, bitmap);
  if (!previous) LogError(u"SelectObject", kCaller);
  // A reload replaces the picture: the one it held goes, the original stays kept.
  if (app.background) {
    DeleteObject(app.background);
    previous = app.oldBitmap;
  }
  app.background = bitmap;
  BITMAP info;
  if (!GetObject(bitmap, sizeof info, &info)) {
    LogError(u"GetObject", kCaller);
    return previous;
  }
  // A missing value reads as 0xFFFFFFFF: taken as the most, plain white.
  if (info.bmBits) {
    BlendTowardWhite(static_cast<unsigned char*>(info.bmBits),
                     static_cast<std::size_t>(info.bmHeight) * static_cast<std::size_t>(info.bmWidthBytes),
                     RegCzytajLONG(u"bmpblend"));
  }
  return previous;
}
