// Bitmap creation and description.

#include "gdi/dib.h"
#include "gdi/registry.h"

namespace platform {

namespace {

// Creates bitmaps and describes them to callers. The creators check the size first, build a
// Surface and hand the finished bitmap to detail::Adopt for a handle. A DIB also has byte rows
// that callers may write directly, so its flags track which copy is newer and GetObject brings the
// two into step before it gives out the pointer.
bool CheckSize(int width, int height) {
  if (width < 0 || height < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  if (!detail::AcceptableBitmapSize(width, height)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

// Rows of CreateBitmap's bits are top-down and padded to 2 bytes.
std::size_t WordStride(int width, UINT bitsPerPixel) {
  // Five pixels at 24 bits are 120 bits: (120 + 15) / 16 = 8 words, so 16 bytes for 15 bytes of
  // data.
  return ((static_cast<std::size_t>(width) * bitsPerPixel + 15) / 16) * 2;
}

std::uint32_t PixelFromBits(const std::uint8_t* row, int x, UINT bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      // The leftmost pixel is the top bit: x = 10 reads byte 1 with mask 0x20.
      return (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0x000000;
    case 24:
      row += static_cast<std::size_t>(x) * 3;
      // Bytes are stored blue, green, red and become 0xRRGGBB.
      return (static_cast<std::uint32_t>(row[2]) << 16) | (static_cast<std::uint32_t>(row[1]) << 8) | row[0];
    default:  // 32
      // The fourth byte of each pixel is ignored.
      row += static_cast<std::size_t>(x) * 4;
      return (static_cast<std::uint32_t>(row[2]) << 16) | (static_cast<std::uint32_t>(row[1]) << 8) | row[0];
  }
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  // A null context is accepted, but a handle that is given must be live.
  if (hdc && !detail::LiveDC(hdc)) return nullptr;
  if (!CheckSize(width, height)) return nullptr;
  auto bmp = std::make_unique<Bitmap>();
  bmp->surface = Surface(width, height, 0);
  return detail::Adopt(std::move(bmp));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 24 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!CheckSize(width, height)) return nullptr;
  auto bmp = std::make_unique<Bitmap>();
  bmp->surface = Surface(width, height, 0);
  // Without bits the surface stays as created; with them the caller must supply stride * height
  // bytes.
  if (bits) {
    const auto* data = static_cast<const std::uint8_t*>(bits);
    const std::size_t stride = WordStride(width, bitsPerPixel);
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* row = data + stride * static_cast<std::size_t>(y);
      for (int x = 0; x < width; ++x) bmp->surface.at(x, y) = PixelFromBits(row, x, bitsPerPixel);
    }
  }
  return detail::Adopt(std::move(bmp));
}

HBITMAP CreateDIBSection24(int width, int height, void** bits) {
  if (!CheckSize(width, height)) return nullptr;
  auto bmp = detail::MakeDib(Surface(width, height, 0));
  // The caller may write the rows from now on.
  if (bits) {
    *bits = bmp->dib.data();
    bmp->dibDirty = true;
  }
  return detail::Adopt(std::move(bmp));
}

int GetObject(HBITMAP hbmp, int size, BITMAP* out) {
  Bitmap* bmp = detail::LiveAs(hbmp, GdiKind::Bitmap);
  if (!bmp) return 0;
  // A null `out` asks only for the size needed.
  if (!out) return static_cast<int>(sizeof(BITMAP));
  if (size < static_cast<int>(sizeof(BITMAP))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  BITMAP info;
  info.bmType = BITMAP_TYPE;
  info.bmWidth = bmp->surface.width;
  info.bmHeight = bmp->surface.height;
  info.bmPlanes = 1;
  if (bmp->isDib) {
    // The caller's own writes are taken in first, then newer drawing is copied out, so the rows
    // are current when their address is returned.
    if (bmp->dibDirty) detail::SyncDibToSurface(*bmp);
    if (bmp->surfaceAhead) detail::SyncSurfaceToDib(*bmp);
    info.bmWidthBytes = static_cast<LONG>(detail::DibStride(bmp->surface.width));
    info.bmBitsPixel = 24;
    info.bmBits = bmp->dib.empty() ? nullptr : bmp->dib.data();
    bmp->dibDirty = true;  // the caller may rewrite the rows
  } else {
    // Other bitmaps are described as 32-bit, 4 bytes a pixel, with no pointer to their pixels.
    info.bmWidthBytes = bmp->surface.width * 4;
    info.bmBitsPixel = 32;
    info.bmBits = nullptr;
  }
  *out = info;
  return static_cast<int>(sizeof(BITMAP));
}

}  // namespace platform
