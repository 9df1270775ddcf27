// Draws the client's bitmaps and synthesises its event sounds into the
// resources folder (run by hand; its output is kept with the sources), or
// draws the desktop icons into a folder (the build does that).
//   make_artwork RESOURCES_DIR
//   make_artwork --icons DIR    zorby.svg and zorby-<size>.png
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "artwork.h"
#include "bmp_writer.h"
#include "icon.h"
#include "png_writer.h"
#include "sounds.h"

namespace {

using namespace artwork;

// The number becomes the file name, so 501 is saved as 501.bmp; an existing file is overwritten.
void SaveBitmap(const std::filesystem::path& dir, int id, const Image& image) {
  WriteFile((dir / (std::to_string(id) + ".bmp")).string(), EncodeBmp(image));
}

void WriteBitmaps(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  // These two are kept because other bitmaps build on them: the glyphs blend their edges toward
  // the button base, and the thumbs take their face from the current tab. Changing either tile
  // therefore changes those bitmaps as well.
  Image base = DrawButtonBase();
  Image currentTab = DrawTabTile(true);
  SaveBitmap(dir, 501, DrawTexture());
  SaveBitmap(dir, 502, DrawTick());
  SaveBitmap(dir, 503, DrawCross());
  SaveBitmap(dir, 504, DrawSplash());
  SaveBitmap(dir, 5201, currentTab);
  SaveBitmap(dir, 5202, base);
  SaveBitmap(dir, 5203, DrawTabTile(false));
  SaveBitmap(dir, 5204, DrawGlyph(GlyphKind::Slide, false, base));
  SaveBitmap(dir, 5205, DrawGlyph(GlyphKind::Slide, true, base));
  SaveBitmap(dir, 5206, DrawGlyph(GlyphKind::Outward, false, base));
  SaveBitmap(dir, 5207, DrawGlyph(GlyphKind::Outward, true, base));
  SaveBitmap(dir, 5208, DrawGlyph(GlyphKind::Inward, false, base));
  SaveBitmap(dir, 5209, DrawGlyph(GlyphKind::Inward, true, base));
  SaveBitmap(dir, 5210, DrawFaceTile(Face::Yellow));
  SaveBitmap(dir, 5211, DrawFaceTile(Face::Orange));
  SaveBitmap(dir, 5212, DrawFaceTile(Face::Grey));
  SaveBitmap(dir, 5213, DrawThumb(true, currentTab));
  SaveBitmap(dir, 5214, DrawThumb(false, currentTab));
}

void WriteSounds(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  // Each design brings its own file name and is synthesised, encoded as WAV and written before the
  // next one starts.
  for (const SoundDesign& design : EventSounds()) {
    WriteFile((dir / design.file).string(), EncodeWav(Synthesise(design)));
  }
}

// Side lengths in pixels; each size is drawn afresh from the grid, not scaled from a larger
// picture.
constexpr int kIconSizes[] = {48, 64, 128, 256};

void WriteIcons(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  const std::string svg = IconSvg();
  // The braces copy the characters of the text into the byte vector that WriteFile takes.
  WriteFile((dir / "zorby.svg").string(), {svg.begin(), svg.end()});
  for (int size : kIconSizes)
    WritePng((dir / ("zorby-" + std::to_string(size) + ".png")).string(), DrawIcon(size));
}

}  // namespace

int main(int argc, char** argv) {
  // argv[1] is read only once the count is known to be 3.
  const bool icons = argc == 3 && std::string(argv[1]) == "--icons";
  if (argc != 2 && !icons) {
    std::fprintf(stderr, "usage: %s RESOURCES_DIR\n       %s --icons DIR\n", argv[0], argv[0]);
    // Wrong usage exits with 2, a failure while drawing or writing with 1, so a build can tell
    // them apart.
    return 2;
  }
  // The writers report failure by throwing, so the first error ends the run here; files written
  // before it stay on disk.
  try {
    if (icons) {
      WriteIcons(argv[2]);
      return 0;
    }
    std::filesystem::path root = argv[1];
    WriteBitmaps(root / "bitmaps");
    WriteSounds(root / "sounds");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}
