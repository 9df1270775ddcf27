/*
 * Keeps the two forms of a DIB in step: the top-down surface of 32-bit pixels that drawing uses,
 * and the bottom-up, padded 24-bit rows. Each sync function overwrites one form completely from
 * the other, so the caller must know which one is current; the dibDirty and surfaceAhead flags
 * carry that. MakeDib starts from a surface and derives the rows.
 */
#include "gdi/dib.h"

namespace platform::detail {

// Adding 3 and clearing the low two bits rounds up: width 5 gives 15, then 18, then 16.
std::size_t DibStride(int width) {
  return (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
}

// Both limits matter: 16384 x 4096 just fits, while 16384 x 16384 passes the side test but has too
// many pixels. Zero sizes are accepted.
bool AcceptableBitmapSize(long long width, long long height) {
  return width >= 0 && height >= 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

void SyncDibToSurface(Bitmap& bmp) {
  Surface& s = bmp.surface;
  const std::size_t stride = DibStride(s.width);
  for (int y = 0; y < s.height; ++y) {
    const std::uint8_t* row = bmp.dib.data() + stride * static_cast<std::size_t>(s.height - 1 - y);
    std::uint32_t* out = &s.pixels[static_cast<std::size_t>(y) * s.width];
    for (int x = 0; x < s.width; ++x, row += 3) {
      out[x] =
          (static_cast<std::uint32_t>(row[2]) << 16) | (static_cast<std::uint32_t>(row[1]) << 8) | row[0];
    }
  }
  // Both forms now agree, so neither is ahead.
  bmp.dibDirty = false;
  bmp.surfaceAhead = false;
}

// Row changes not yet brought into the surface are lost here, so a dirty DIB needs
// SyncDibToSurface first.
void SyncSurfaceToDib(Bitmap& bmp) {
  const Surface& s = bmp.surface;
  const std::size_t stride = DibStride(s.width);
  // Same size, same buffer: a program may hold a pointer to the rows.
  const std::size_t size = stride * static_cast<std::size_t>(s.height);
  if (bmp.dib.size() != size) bmp.dib.assign(size, 0);
  for (int y = 0; y < s.height; ++y) {
    std::uint8_t* row = bmp.dib.data() + stride * static_cast<std::size_t>(s.height - 1 - y);
    const std::uint32_t* in = &s.pixels[static_cast<std::size_t>(y) * s.width];
    for (int x = 0; x < s.width; ++x, row += 3) {
      row[0] = static_cast<std::uint8_t>(in[x]);
      row[1] = static_cast<std::uint8_t>(in[x] >> 8);
      row[2] = static_cast<std::uint8_t>(in[x] >> 16);
    }
  }
  bmp.surfaceAhead = false;
}

std::unique_ptr<Bitmap> MakeDib(Surface pixels) {
  auto bmp = std::make_unique<Bitmap>();
  bmp->isDib = true;
  bmp->surface = std::move(pixels);
  SyncSurfaceToDib(*bmp);
  return bmp;
}

}  // namespace platform::detail
