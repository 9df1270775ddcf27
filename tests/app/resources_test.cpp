// The shipped bitmaps and event sounds: sizes, formats and the transparency
// conventions the drawing code relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "resources/bitmaps.h"

namespace {

namespace fs = std::filesystem;

// The source tree's path comes in as a macro the build has to define, so the files are found
// whatever directory the tests run from.
const fs::path kResources = fs::path(ZORBY_SOURCE_DIR) / "resources";

struct BitmapSize {
  int id;
  int width;
  int height;
};

// The one list of expected ids and sizes. The directory check compares it with the shipped files
// in both directions, so adding or removing a bitmap means editing a row here too.
const BitmapSize kBitmaps[] = {
    {501, 240, 320}, {502, 16, 16},  {503, 16, 16},  {504, 240, 151}, {5201, 20, 20}, {5202, 20, 20},
    {5203, 20, 20},  {5204, 20, 20}, {5205, 20, 20}, {5206, 20, 20},  {5207, 20, 20}, {5208, 20, 20},
    {5209, 20, 20},  {5210, 21, 21}, {5211, 21, 21}, {5212, 21, 21},  {5213, 13, 24}, {5214, 13, 24},
};

struct Pixel {
  uint8_t r, g, b;
  // The defaulted comparison also supplies the != used when counting and skipping pixels.
  bool operator==(const Pixel&) const = default;
};

constexpr Pixel kBlack{0, 0, 0};
constexpr Pixel kWhite{255, 255, 255};

// A file that cannot be opened gives an empty vector, not an error. The decoders turn that into an
// empty result, so a missing file shows up as a wrong size or format in the test that asked for
// it.
std::vector<unsigned char> ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Reads a little-endian number of up to four bytes, starting from the highest: bytes 36 01 (hex)
// give 0x01, then 0x0136 = 310. Reading past the end throws through at() instead of returning
// garbage.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b.at(at + i);
  return v;
}

// A 24-bit uncompressed bottom-up BMP decoded into top-down pixel rows.
struct Bmp {
  int width = 0, height = 0;
  std::vector<Pixel> pixels;
  // Row-major and without a bounds check: in a bitmap 20 wide, (3, 2) is element 43. Callers keep
  // x and y inside the decoded size.
  Pixel at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Every rejected input returns the same 0 by 0 bitmap with no pixels, so callers need only look at
// the size.
Bmp DecodeBmp(const std::vector<unsigned char>& b) {
  Bmp bmp;
  // 54 bytes are the 14-byte file header plus the 40-byte info header; with fewer, the fixed
  // offsets read below would not all exist.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return bmp;
  if (Le(b, 2, 4) != b.size() || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) return bmp;
  int w = int(Le(b, 18, 4)), h = int(int32_t(Le(b, 22, 4)));
  // Stored rows are padded to a multiple of four bytes: 21 pixels take 63 bytes, and (63 + 3) with
  // the low two bits cleared is 64.
  size_t offset = Le(b, 10, 4), row = (size_t(w) * 3 + 3) & ~size_t(3);
  // The size must match exactly, which keeps every index in the loops below inside the buffer. A
  // negative height, which marks a top-down file, is refused because the loops assume bottom-up
  // rows.
  if (w <= 0 || h <= 0 || offset + row * h != b.size()) return bmp;
  bmp.width = w;
  bmp.height = h;
  for (int y = 0; y < h; ++y) {
    // Row 0 of the result is the last one stored: with h = 21, y = 0 reads stored row 20.
    size_t start = offset + row * (h - 1 - y);
    for (int x = 0; x < w; ++x) {
      size_t p = start + 3 * size_t(x);
      // The file stores blue, green, red; Pixel wants red first.
      bmp.pixels.push_back({b[p + 2], b[p + 1], b[p]});
    }
  }
  return bmp;
}

Bmp LoadFile(int id) {
  return DecodeBmp(ReadBytes(kResources / "bitmaps" / (std::to_string(id) + ".bmp")));
}

TEST(BitmapFiles, ExactlyTheExpectedIdsAreShipped) {
  std::set<std::string> found, expected;
  for (const auto& entry : fs::directory_iterator(kResources / "bitmaps")) {
    found.insert(entry.path().filename().string());
  }
  for (const BitmapSize& b : kBitmaps) expected.insert(std::to_string(b.id) + ".bmp");
  EXPECT_EQ(found, expected);
}

TEST(BitmapFiles, EachIsA24BitBmpOfItsSize) {
  for (const BitmapSize& b : kBitmaps) {
    SCOPED_TRACE(b.id);
    Bmp bmp = LoadFile(b.id);
    EXPECT_EQ(bmp.width, b.width);
    EXPECT_EQ(bmp.height, b.height);
  }
}

bool IsCorner(int x, int y, int w, int h) {
  return (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
}

// Tiles drawn with black as the transparent colour: black corners, and no
// black pixel inside that would punch a hole into the face.
TEST(BitmapFiles, BlackKeyedTilesHaveBlackCornersAndASolidFace) {
  for (int id : {5202, 5210, 5211, 5212}) {
    SCOPED_TRACE(id);
    Bmp bmp = LoadFile(id);
    // Without this stop an undecodable file would skip both loops and pass unchecked.
    ASSERT_GT(bmp.width, 0);
    for (int y = 0; y < bmp.height; ++y) {
      for (int x = 0; x < bmp.width; ++x) {
        if (IsCorner(x, y, bmp.width, bmp.height)) {
          EXPECT_EQ(bmp.at(x, y), kBlack);
        }
        // A three-pixel rim is left out, since black may belong to the outline there. In a tile 20
        // wide the checked columns are 3 to 16.
        bool inner = x >= 3 && y >= 3 && x < bmp.width - 3 && y < bmp.height - 3;
        if (inner) {
          EXPECT_NE(bmp.at(x, y), kBlack) << x << "," << y;
        }
      }
    }
  }
}

int CountOther(const Bmp& bmp, Pixel key) {
  return int(std::count_if(bmp.pixels.begin(), bmp.pixels.end(), [&](Pixel p) { return p != key; }));
}

// Glyphs drawn with white as the transparent colour: a white background, a
// glyph of some substance, and no almost-white edge that would show as a halo.
TEST(BitmapFiles, WhiteKeyedGlyphsHaveNoNearWhiteFringe) {
  for (int id : {5204, 5205, 5206, 5207, 5208, 5209, 5213, 5214}) {
    SCOPED_TRACE(id);
    Bmp bmp = LoadFile(id);
    ASSERT_GT(bmp.width, 0);
    for (int y = 0; y < bmp.height; ++y) {
      for (int x = 0; x < bmp.width; ++x) {
        Pixel p = bmp.at(x, y);
        if (IsCorner(x, y, bmp.width, bmp.height)) {
          EXPECT_EQ(p, kWhite);
        }
        if (p == kWhite) continue;
        // The smallest channel decides: yellow (255, 255, 0) passes with 0, while a pale grey of
        // 230 fails.
        EXPECT_LT(std::min({p.r, p.g, p.b}), 200) << x << "," << y;
      }
    }
    int glyph = CountOther(bmp, kWhite);
    EXPECT_GT(glyph, 20);
    // At most three quarters of the area may be glyph: fewer than 300 pixels of a 20 by 20 bitmap.
    EXPECT_LT(glyph, bmp.width * bmp.height * 3 / 4);
  }
}

// Normal glyphs are dark, pressed ones yellow.
TEST(BitmapFiles, NormalGlyphsAreDarkAndPressedOnesYellow) {
  for (int id : {5204, 5206, 5208, 5205, 5207, 5209}) {
    SCOPED_TRACE(id);
    // In this list the odd ids are the pressed variants.
    bool pressed = id % 2 == 1;
    Bmp bmp = LoadFile(id);
    int dark = 0, yellow = 0;
    for (Pixel p : bmp.pixels) {
      if (p.r < 60 && p.g < 60 && p.b < 60) ++dark;
      if (p.r > 230 && p.g > 220 && p.b < 80) ++yellow;
    }
    EXPECT_GT(pressed ? yellow : dark, 15);
    EXPECT_EQ(pressed ? dark : yellow, 0);
  }
}

// Pieces that the drawing code stretches must stretch without seams: the
// middle columns of a tile are all alike.
TEST(BitmapFiles, StretchedMiddleColumnsAreUniform) {
  struct Case {
    // Both column bounds are inclusive.
    int id, first, last;
  };
  for (Case c :
       {Case{5201, 8, 11}, Case{5203, 8, 11}, Case{5210, 8, 12}, Case{5211, 8, 12}, Case{5212, 8, 12}}) {
    SCOPED_TRACE(c.id);
    Bmp bmp = LoadFile(c.id);
    ASSERT_GT(bmp.width, c.last);
    for (int y = 0; y < bmp.height; ++y) {
      // Each row is compared only with its own first column, so shading from top to bottom is
      // allowed.
      for (int x = c.first + 1; x <= c.last; ++x) EXPECT_EQ(bmp.at(x, y), bmp.at(c.first, y));
    }
  }
}

TEST(BitmapFiles, TabTilesAreYellowForTheCurrentTabAndGreyOtherwise) {
  Pixel current = LoadFile(5201).at(10, 12), other = LoadFile(5203).at(10, 12);
  EXPECT_GT(current.r, 200);
  EXPECT_GT(current.g, 150);
  EXPECT_LT(current.b, 100);
  EXPECT_LT(std::abs(other.r - other.b), 12);
  EXPECT_LT(std::abs(other.r - other.g), 12);
}

// The splash leaves a dark band where the program writes its white text lines.
TEST(BitmapFiles, SplashBandBehindTheTextIsDark) {
  Bmp bmp = LoadFile(504);
  // Also guards the loop below, which reads rows 100 to 150.
  ASSERT_EQ(bmp.height, 151);
  for (int y = 100; y < 151; ++y) {
    for (int x = 0; x < bmp.width; ++x) {
      Pixel p = bmp.at(x, y);
      // Weighted brightness, green counting most: (80, 100, 60) gives 24 + 59 + 6.6 = 89.6 and
      // just passes.
      EXPECT_LT(0.3 * p.r + 0.59 * p.g + 0.11 * p.b, 90) << x << "," << y;
    }
  }
}

// The texture sits behind black dialog text: light and calm everywhere.
TEST(BitmapFiles, TextureIsLightAndSubtle) {
  Bmp bmp = LoadFile(501);
  ASSERT_FALSE(bmp.pixels.empty());
  int lo = 255, hi = 0;
  for (Pixel p : bmp.pixels) {
    int v = (p.r + p.g + p.b) / 3;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GT(lo, 200);
  EXPECT_LT(hi - lo, 40);
  EXPECT_GT(hi - lo, 2);  // a texture, not a flat fill
}

TEST(BuiltInBitmaps, EveryBitmapLoadsWithItsSize) {
  RegisterBuiltInBitmaps();
  for (const BitmapSize& b : kBitmaps) {
    SCOPED_TRACE(b.id);
    platform::HBITMAP bmp = platform::LoadBitmap(nullptr, b.id);
    ASSERT_NE(bmp, nullptr);
    platform::BITMAP info;
    ASSERT_NE(platform::GetObject(bmp, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, b.width);
    EXPECT_EQ(info.bmHeight, b.height);
    platform::DeleteObject(bmp);
  }
}

// Through the platform every pixel arrives as drawn, the transparent
// colours of the keyed tiles and glyphs included.
TEST(BuiltInBitmaps, LoadedPixelsMatchTheFiles) {
  RegisterBuiltInBitmaps();
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  for (const BitmapSize& b : kBitmaps) {
    SCOPED_TRACE(b.id);
    Bmp file = LoadFile(b.id);
    ASSERT_EQ(file.width, b.width);
    platform::HBITMAP bmp = platform::LoadBitmap(nullptr, b.id);
    ASSERT_NE(bmp, nullptr);
    platform::HBITMAP old = platform::SelectObject(dc, bmp);
    // Counted, not asserted per pixel, so a broken bitmap gives one failure instead of thousands.
    int mismatches = 0;
    for (int y = 0; y < file.height; ++y) {
      for (int x = 0; x < file.width; ++x) {
        Pixel p = file.at(x, y);
        // COLORREF keeps red in the low byte: pure blue is 0xFF0000.
        platform::COLORREF expected = p.r | (p.g << 8) | (p.b << 16);
        if (platform::GetPixel(dc, x, y) != expected) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
    // The bitmap has to leave the device context before it is deleted.
    platform::SelectObject(dc, old);
    platform::DeleteObject(bmp);
  }
  platform::DeleteDC(dc);
}

// ---- Event sounds ----

const char* const kSoundFiles[] = {"join.wav", "part.wav", "notice.wav", "highlight.wav",
                                   "quit.wav", "ping.wav", "kick.wav",   "op.wav"};

struct Wav {
  bool pcm = false;
  int channels = 0, rate = 0, bits = 0;
  std::vector<int16_t> samples;
};

Wav DecodeWav(const std::vector<unsigned char>& b) {
  Wav wav;
  // The RIFF length field leaves out the first eight bytes, hence the + 8.
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 12) != "WAVE" || Le(b, 4, 4) + 8 != b.size()) {
    return wav;
  }
  for (size_t at = 12; at + 8 <= b.size();) {
    std::string id(b.begin() + at, b.begin() + at + 4);
    size_t size = Le(b, at + 4, 4), body = at + 8;
    // A chunk running past the end discards everything decoded so far, the format included.
    if (body + size > b.size()) return {};
    if (id == "fmt " && size >= 16) {
      wav.pcm = Le(b, body, 2) == 1;
      wav.channels = int(Le(b, body + 2, 2));
      wav.rate = int(Le(b, body + 4, 4));
      wav.bits = int(Le(b, body + 14, 2));
    } else if (id == "data") {
      // Samples are read as 16-bit whatever the format chunk says; the test checks the bit depth
      // separately.
      for (size_t i = 0; i + 1 < size; i += 2) wav.samples.push_back(int16_t(Le(b, body + i, 2)));
    }
    // Chunks start at even offsets: a body of 5 bytes is followed by one pad byte.
    at = body + size + (size & 1);
  }
  return wav;
}

TEST(SoundFiles, EachDefaultSoundIsAShortPcmChime) {
  for (const char* name : kSoundFiles) {
    SCOPED_TRACE(name);
    Wav wav = DecodeWav(ReadBytes(kResources / "sounds" / name));
    EXPECT_TRUE(wav.pcm);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.rate, 44100);
    EXPECT_EQ(wav.bits, 16);
    double seconds = double(wav.samples.size()) / 44100;
    EXPECT_GE(seconds, 0.1);
    EXPECT_LE(seconds, 0.4);
    ASSERT_FALSE(wav.samples.empty());
    int peak = 0;
    for (int16_t s : wav.samples) peak = std::max(peak, std::abs(int(s)));
    // Decibels relative to full scale: a peak of 16384 gives about -6.02. Silence gives minus
    // infinity and fails.
    double dbfs = 20 * std::log10(peak / 32768.0);
    EXPECT_NEAR(dbfs, -6.0, 1.0);
    // Starts and ends quietly, so that it does not click.
    EXPECT_LT(std::abs(int(wav.samples.front())), 1000);
    EXPECT_LT(std::abs(int(wav.samples.back())), 1000);
  }
}

// Identical files collapse into one set element, so any duplicate makes the count fall short.
TEST(SoundFiles, EventsSoundDifferent) {
  std::set<std::vector<unsigned char>> contents;
  for (const char* name : kSoundFiles) contents.insert(ReadBytes(kResources / "sounds" / name));
  EXPECT_EQ(contents.size(), std::size(kSoundFiles));
}

TEST(HelpPage, IsShippedAndNamesTheCommands) {
  std::vector<unsigned char> bytes = ReadBytes(kResources / "help" / "help.html");
  std::string html(bytes.begin(), bytes.end());
  for (const char* word : {"<html", "/join", "/part", "/msg", "/me", "/nick", "/quit", "Settings"}) {
    EXPECT_NE(html.find(word), std::string::npos) << word;
  }
}

}  // namespace
