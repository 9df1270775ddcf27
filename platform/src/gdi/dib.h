// Conversions between a bitmap's surface and its device-independent rows.
#pragma once

#include <cstddef>
#include <memory>

#include "gdi/objects.h"

namespace platform::detail {

// Bytes per 24-bit row, padded to 4.
std::size_t DibStride(int width);
// Rewrites the rows (bottom-up BGR) from the surface.
void SyncSurfaceToDib(Bitmap& bmp);
// A new DIB with the given pixels; rows filled from them.
std::unique_ptr<Bitmap> MakeDib(Surface pixels);
// Largest accepted bitmap, so a size from a file or a caller cannot exhaust memory.
constexpr int kMaxBitmapSide = 16384;
constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;
bool AcceptableBitmapSize(long long width, long long height);

}  // namespace platform::detail
