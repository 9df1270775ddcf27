// Raster costs at the handheld's screen size.
#include "bench.h"
#include "platform/gdi.h"

using namespace platform;

namespace {

constexpr int kW = 240, kH = 320;

// The order of the members matters: bmp is created from dc, and old takes what SelectObject
// returns when bmp goes in.
struct Mem {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp;
  HBITMAP old;
  Mem(int w, int h) : bmp(CreateCompatibleBitmap(dc, w, h)), old(SelectObject(dc, bmp)) {}
  // Selecting old again frees bmp from dc, so that it can be deleted.
  ~Mem() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
};

// Times the whole loop and divides, so 2000 calls taking 0.1 s give 50 us. The small cost of
// calling through std::function is part of each figure.
double MicrosPerCall(int calls, const std::function<void()>& fn) {
  return bench::Seconds([&] {
           for (int i = 0; i < calls; ++i) fn();
         }) *
         1e6 / calls;
}

}  // namespace

ZORBY_BENCH(gdi_raster) {
  Mem screen(kW, kH), back(kW, kH), tile(20, 20);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  RECT all{0, 0, kW, kH};
  out.push_back({"FillRect 240x320", MicrosPerCall(2000, [&] { FillRect(screen.dc, &all, brush); }), "us"});
  out.push_back({"BitBlt 240x320",
                 MicrosPerCall(2000, [&] { BitBlt(screen.dc, 0, 0, kW, kH, back.dc, 0, 0, SRCCOPY); }),
                 "us"});
  // Source and target overlap: rows 13 to 319 move up to rows 0 to 306, as when text scrolls by
  // one 13-pixel line. The copy must not overwrite rows it has yet to read.
  out.push_back(
      {"BitBlt 240x320 scroll within one bitmap",
       MicrosPerCall(2000, [&] { BitBlt(screen.dc, 0, 0, kW, kH - 13, screen.dc, 0, 13, SRCCOPY); }), "us"});
  // Each tile pixel is spread over 12 x 16 screen pixels.
  out.push_back(
      {"StretchBlt 20x20 -> 240x320",
       MicrosPerCall(500, [&] { StretchBlt(screen.dc, 0, 0, kW, kH, tile.dc, 0, 0, 20, 20, SRCCOPY); }),
       "us"});
  out.push_back(
      {"TransparentBlt 20x20 button",
       MicrosPerCall(20000,
                     [&] { TransparentBlt(screen.dc, 5, 5, 20, 20, tile.dc, 0, 0, 20, 20, RGB(0, 0, 0)); }),
       "us"});
  DeleteObject(brush);

  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection24(kW, kH, &bits);
  HDC dibDC = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dibDC, dib);
  out.push_back({"background fade 240x320 (GetObject, rows, BitBlt)",
                 MicrosPerCall(200,
                               [&] {
                                 BITMAP info;
                                 GetObject(dib, sizeof info, &info);
                                 auto* p = static_cast<std::uint8_t*>(info.bmBits);
                                 // Runs over whole rows, with any padding bytes. Each byte moves
                                 // three tenths of the way to 255: 100 becomes 100 + 155 * 3 / 10
                                 // = 146. The fade builds up over the 200 calls, but integer
                                 // division stops it at 252, where 3 * 3 / 10 is 0, so no byte
                                 // overflows.
                                 for (LONG i = 0; i < info.bmHeight * info.bmWidthBytes; ++i)
                                   p[i] = static_cast<std::uint8_t>(p[i] + (255 - p[i]) * 3 / 10);
                                 BitBlt(screen.dc, 0, 0, kW, kH, dibDC, 0, 0, SRCCOPY);
                               }),
                 "us"});
  // The bitmap is taken out of dibDC before either of them is deleted.
  SelectObject(dibDC, old);
  DeleteDC(dibDC);
  DeleteObject(dib);
}
