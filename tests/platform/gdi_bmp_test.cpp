/*
 * Checks reading and writing of BMP data, from raw bytes in memory, from files and from numbered
 * resources. Small files are built byte by byte with known pixels, then decoded directly or loaded
 * as bitmaps and read through a DC. Damaged and shortened copies must fail with ERROR_BAD_FORMAT,
 * and randomly damaged ones are decoded from buffers of exact size so that a sanitizer can see a
 * stray read. The encoder is checked by decoding its own output. File tests share a naming helper
 * and remove the files they write.
 */
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "gdi_test_util.h"
#include "platform/bmp.h"
#include "platform/resources.h"

using namespace platform;
using namespace gdi_test;

namespace {

// Stores the low byte first, as BMP files need, and drops bits above 16. It overwrites in place,
// so v must already hold at + 2 bytes.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  v[at] = static_cast<std::uint8_t>(x);
  v[at + 1] = static_cast<std::uint8_t>(x >> 8);
}
// Low half first: 0x80000000 is stored as 00 00 00 80.
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  Put16(v, at, x & 0xFFFF);
  Put16(v, at + 2, x >> 16);
}

// A BMP file with a 40-byte header: palette (BGRX entries) and rows in file order.
std::vector<std::uint8_t> MakeBmp(int width, int height, int bpp, const std::vector<std::uint32_t>& palette,
                                  const std::vector<std::uint8_t>& rows) {
  // Pixels start after the 14-byte file header, the 40-byte info header and 4 bytes for each
  // palette entry: 54 without a palette, 66 with three entries.
  const std::size_t offBits = 14 + 40 + palette.size() * 4;
  std::vector<std::uint8_t> f(offBits, 0);
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, static_cast<std::uint32_t>(offBits + rows.size()));
  Put32(f, 10, static_cast<std::uint32_t>(offBits));
  Put32(f, 14, 40);
  Put32(f, 18, static_cast<std::uint32_t>(width));
  // A negative height goes in as two's complement, -2 as 0xFFFFFFFE, which marks the rows as
  // top-down. The rows must arrive already padded to multiples of 4 bytes, as nothing here pads
  // them.
  Put32(f, 22, static_cast<std::uint32_t>(height));
  Put16(f, 26, 1);
  Put16(f, 28, static_cast<std::uint32_t>(bpp));
  Put32(f, 46, static_cast<std::uint32_t>(palette.size()));
  // An entry of 0x000000FF is stored as FF 00 00 00, so its lowest byte is blue.
  for (std::size_t i = 0; i < palette.size(); ++i) Put32(f, 54 + 4 * i, palette[i]);
  f.insert(f.end(), rows.begin(), rows.end());
  return f;
}

// 3 x 2, 24-bit, bottom-up: top row red green blue, bottom row white black grey.
std::vector<std::uint8_t> Bmp24() {
  return MakeBmp(
      3, 2, 24, {},
      {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x80, 0x80, 0x80, 0, 0, 0,    // bottom row, 3 bytes padding
       0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0});  // top row: BGR
}

// 2 x 2, 8-bit with a 3-entry palette, top-down (negative height).
std::vector<std::uint8_t> Bmp8TopDown() {
  // Rows of 2 bytes are padded to 4. The first row holds indices 2 and 1, red and green; the
  // second holds 0 and 2, blue and red. The whole file is 66 + 8 = 74 bytes.
  auto f = MakeBmp(2, -2, 8, {0x000000FF /*blue*/, 0x0000FF00 /*green*/, 0x00FF0000 /*red*/},
                   {2, 1, 0, 0, 0, 2, 0, 0});
  return f;
}

// The process id keeps test runs side by side apart. Within one process the same name gives the
// same path, so each test uses its own.
std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "gdi_" + std::to_string(::getpid()) + "_" + name;
}

// Widens byte by byte, which is right only for ASCII paths.
std::u16string Wide(const std::string& s) {
  return std::u16string(s.begin(), s.end());
}

// The stream closes when it goes out of scope, so the bytes are written out before a caller loads
// the file.
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Decodes from an exact-size heap copy, so a read past the end is caught by the sanitizer.
std::optional<Surface> DecodeExact(const std::vector<std::uint8_t>& bytes, std::size_t size) {
  // Size 0 still allocates one byte, so the decoder gets a real pointer with a length of zero. The
  // size must not exceed bytes.size(), as the copy reads that many.
  auto copy = std::make_unique<std::uint8_t[]>(size ? size : 1);
  if (size) std::memcpy(copy.get(), bytes.data(), size);
  return DecodeBmp(copy.get(), size);
}

TEST(GdiBmp, Loads24BitFileBottomUp) {
  const std::string path = TempPath("24.bmp");
  WriteFile(path, Bmp24());
  HBITMAP bmp = LoadDIBitmapFile(Wide(path).c_str());
  ASSERT_NE(bmp, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 0, 0), kRed);
  EXPECT_EQ(GetPixel(dc, 1, 0), kGreen);
  EXPECT_EQ(GetPixel(dc, 2, 0), kBlue);
  EXPECT_EQ(GetPixel(dc, 0, 1), kWhite);
  EXPECT_EQ(GetPixel(dc, 1, 1), kBlack);
  EXPECT_EQ(GetPixel(dc, 2, 1), RGB(128, 128, 128));
  // The bitmap must leave the DC before it is deleted, since GDI does not delete a bitmap that is
  // still selected.
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(bmp));
  std::remove(path.c_str());
}

TEST(GdiBmp, Decodes8BitPaletteTopDownAnd32Bit) {
  // Each call builds an equal vector, and the one behind the data pointer lives until the whole
  // statement ends. The decoded pixels are 0xRRGGBB, the reverse byte order of a COLORREF.
  auto s = DecodeBmp(Bmp8TopDown().data(), Bmp8TopDown().size());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->at(0, 0), 0xFF0000u);  // first file row is the top row
  EXPECT_EQ(s->at(1, 0), 0x00FF00u);
  EXPECT_EQ(s->at(0, 1), 0x0000FFu);
  EXPECT_EQ(s->at(1, 1), 0xFF0000u);
  // 32-bit BGRX, bottom-up, 2 x 1.
  auto f32 = MakeBmp(2, 1, 32, {}, {0x10, 0x20, 0x30, 0xFF, 0x01, 0x02, 0x03, 0x00});
  auto s32 = DecodeBmp(f32.data(), f32.size());
  ASSERT_TRUE(s32);
  // Bytes 10 20 30 are blue, green and red, giving 0x302010; the fourth byte, 0xFF, does not
  // appear in the pixel.
  EXPECT_EQ(s32->at(0, 0), 0x302010u);
  EXPECT_EQ(s32->at(1, 0), 0x030201u);
}

TEST(GdiBmp, FadeOfTheRowsShowsInTheNextBlit) {
  const std::string path = TempPath("fade.bmp");
  WriteFile(path, Bmp24());
  HBITMAP bmp = LoadDIBitmapFile(Wide(path).c_str());
  std::remove(path.c_str());
  ASSERT_NE(bmp, nullptr);
  HDC memDC = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(memDC, bmp);
  BITMAP info;
  ASSERT_EQ(GetObject(bmp, sizeof(BITMAP), &info), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmBitsPixel, 24);
  // 3 pixels of 3 bytes make 9, rounded up to 12.
  EXPECT_EQ(info.bmWidthBytes, 12);
  ASSERT_NE(info.bmBits, nullptr);
  const int blend = 5;
  auto* bytes = static_cast<std::uint8_t*>(info.bmBits);
  // Runs over all 24 bytes, padding included. Every byte gets the same formula, so neither row
  // order nor channel order matters: 0 becomes 0 + 255 * 5 / 10 = 127 and 255 stays.
  for (LONG i = 0; i < info.bmHeight * info.bmWidthBytes; ++i)
    bytes[i] = static_cast<std::uint8_t>(bytes[i] + (255 - bytes[i]) * blend / 10);
  MemCanvas screen(3, 2);
  // The bytes were changed behind GDI's back through bmBits, so this blit must read them afresh
  // and not use pixels kept from the load.
  EXPECT_TRUE(BitBlt(screen.dc(), 0, 0, 3, 2, memDC, 0, 0, SRCCOPY));
  EXPECT_EQ(screen.At(0, 0), RGB(255, 127, 127));  // red faded half way to white
  EXPECT_EQ(screen.At(1, 1), RGB(127, 127, 127));  // black
  EXPECT_EQ(screen.At(2, 1), RGB(191, 191, 191));  // 128 + 127 * 5 / 10
  SelectObject(memDC, old);
  DeleteDC(memDC);
  DeleteObject(bmp);
}

TEST(GdiBmp, DamagedFilesGiveNothing) {
  const std::vector<std::uint8_t> good = Bmp8TopDown();
  // The undamaged file has to decode first, or the failures below would prove nothing.
  ASSERT_TRUE(DecodeExact(good, good.size()));
  // Every truncation: inside the file header, the info header, the palette and the rows.
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{13}, std::size_t{14},
                           std::size_t{17}, std::size_t{30}, std::size_t{53}, std::size_t{54},
                           std::size_t{60}, std::size_t{65}, good.size() - 1}) {
    // Sizes up to 13 cut the file header, 14 to 53 the info header and 54 to 65 the palette. The
    // last, 73, lacks just one padding byte and must still fail.
    SetLastError(0);
    EXPECT_FALSE(DecodeExact(good, size)) << "size " << size;
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT) << "size " << size;
  }
  struct Damage {
    const char* what;
    std::size_t at;
    int bytes;
    std::uint32_t value;
  };
  // Offsets follow the layout MakeBmp writes. The magic becomes "CM"; a height of 0x80000000 has
  // no positive counterpart in 32 bits; 200 palette entries would need 800 bytes in a 74-byte
  // file.
  const Damage damages[] = {
      {"magic", 0, 2, 0x4D42 + 1},
      {"pixel offset past the end", 10, 4, 0xFFFFFFF0},
      {"header size huge", 14, 4, 0x7FFFFFFF},
      {"header size small", 14, 4, 20},
      {"width zero", 18, 4, 0},
      {"width negative", 18, 4, 0xFFFFFFFF},
      {"width huge", 18, 4, 1u << 30},
      {"height zero", 22, 4, 0},
      {"height most negative", 22, 4, 0x80000000},
      {"planes", 26, 2, 2},
      {"16 bits per pixel", 28, 2, 16},
      {"run-length compression", 30, 4, 1},
      {"palette larger than 256", 46, 4, 257},
      {"palette past the end", 46, 4, 200},
  };
  for (const Damage& d : damages) {
    // A fresh copy each time, so one case carries a single kind of damage.
    std::vector<std::uint8_t> bad = good;
    if (d.bytes == 2) {
      Put16(bad, d.at, d.value);
    } else {
      Put32(bad, d.at, d.value);
    }
    SetLastError(0);
    EXPECT_FALSE(DecodeExact(bad, bad.size())) << d.what;
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT) << d.what;
  }
  // The same through the file loader.
  const std::string path = TempPath("short.bmp");
  // 71 of 74 bytes: the headers and palette are whole and the last row is cut.
  WriteFile(path, std::vector<std::uint8_t>(good.begin(), good.end() - 3));
  SetLastError(0);
  EXPECT_EQ(LoadDIBitmapFile(Wide(path).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
  std::remove(path.c_str());
  // A missing file has an error of its own, so callers can tell it from a damaged one.
  EXPECT_EQ(LoadDIBitmapFile(Wide(TempPath("missing.bmp")).c_str()), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

// Random damage to the headers of every kind of file: decoding may succeed or
// fail, but never reads outside the buffer (checked by the sanitizer build).
TEST(GdiBmp, RandomDamageNeverReadsOutside) {
  // One file for each depth of 24, 8, 32, 1 and 4 bits; 3000 rounds give each of them 600.
  const std::vector<std::vector<std::uint8_t>> files = {
      Bmp24(), Bmp8TopDown(), MakeBmp(2, 1, 32, {}, {1, 2, 3, 4, 5, 6, 7, 8}),
      MakeBmp(9, 2, 1, {0, 0xFFFFFF}, {0xAA, 0x80, 0, 0, 0x55, 0, 0, 0}),
      MakeBmp(3, 1, 4, {0xFF, 0xFF00, 0xFF0000}, {0x01, 0x20, 0, 0})};
  // The fixed seed makes a failing round come up again on the next run.
  std::uint32_t seed = 12345;
  auto next = [&seed] {  // the high bits of a linear congruential generator
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  int decoded = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::uint8_t> f = files[static_cast<std::size_t>(round) % files.size()];
    // Changes up to three bytes, as the same one may be hit twice, among the first 70, where the
    // headers and palette lie. The limit drops to the file's size for the 32-bit one, which has
    // only 62.
    for (int k = 0; k < 3; ++k)
      f[next() % std::min<std::size_t>(f.size(), 70)] = static_cast<std::uint8_t>(next());
    // About one round in four also cuts the end off. The cut is at most size - 1, so at least one
    // byte remains.
    const std::size_t size = f.size() - (next() % 4 == 0 ? next() % f.size() : 0);
    if (DecodeExact(f, size)) ++decoded;
  }
  EXPECT_GT(decoded, 0);  // some damage is harmless (a changed colour)
}

TEST(GdiBmp, EncodeWritesA24BitFileThatReadsBack) {
  Surface s(5, 3);  // odd width: rows padded
  for (int y = 0; y < 3; ++y) {
    // x * 40 and y * 80 reach at most 160, so each fits its byte and the 15 pixels all differ.
    for (int x = 0; x < 5; ++x)
      s.at(x, y) = static_cast<std::uint32_t>((x * 40) << 16 | (y * 80) << 8 | 0x11);
  }
  const std::vector<std::uint8_t> f = EncodeBmp24(s);
  // 5 pixels take 15 bytes, padded to 16, for 3 rows after the 54 header bytes.
  ASSERT_EQ(f.size(), 54u + 16u * 3u);
  EXPECT_EQ(f[0], 'B');
  EXPECT_EQ(f[28], 24);       // bits per pixel
  EXPECT_EQ(f[22], 3);        // positive height: bottom-up
  EXPECT_EQ(f[54 + 2], 0);    // first file row is the bottom row: red of (0, 2) is 0
  EXPECT_EQ(f[54 + 1], 160);  // green of (0, 2)
  auto back = DecodeBmp(f.data(), f.size());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, s.pixels);

  const std::string path = TempPath("written.bmp");
  ASSERT_TRUE(WriteBmpFile(path, s));
  HBITMAP bmp = LoadDIBitmapFile(Wide(path).c_str());
  ASSERT_NE(bmp, nullptr);
  DeleteObject(bmp);
  std::remove(path.c_str());
  // A missing directory gives the path error, not the file-not-found one that loading a missing
  // file gives.
  EXPECT_FALSE(WriteBmpFile(TempPath("no/such/dir.bmp"), s));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
}

TEST(GdiBmp, ResourceBitmapsByNumber) {
  const std::vector<std::uint8_t> f = Bmp24();
  // f stays alive until the test ends, past both loads of this number.
  RegisterBitmapResource(9001, f.data(), f.size());
  HBITMAP bmp = LoadBitmap(nullptr, 9001);
  ASSERT_NE(bmp, nullptr);
  BITMAP info;
  ASSERT_NE(GetObject(bmp, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  EXPECT_EQ(info.bmBits, nullptr);  // a device bitmap: no rows to rewrite
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, bmp);
  EXPECT_EQ(GetPixel(dc, 2, 0), kBlue);
  SelectObject(dc, old);
  DeleteDC(dc);
  // Each load is a bitmap of its own.
  HBITMAP second = LoadBitmap(nullptr, 9001);
  // Separate handles let a caller delete one copy while the other stays usable.
  EXPECT_NE(second, bmp);
  DeleteObject(second);
  DeleteObject(bmp);
  SetLastError(0);
  EXPECT_EQ(LoadBitmap(nullptr, 9002), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  const std::uint8_t junk[] = {'B', 'M', 1, 2, 3};
  // The damage is reported by the load, which fails with the decoder's error and not as an unknown
  // number.
  RegisterBitmapResource(9003, junk, sizeof junk);
  EXPECT_EQ(LoadBitmap(nullptr, 9003), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
}

}  // namespace
