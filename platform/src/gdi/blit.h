// Shared pieces of the blits.
#pragma once

#include "gdi/canvas.h"

namespace platform::detail {

// Raster operations that read only the destination and the brush.
bool IsPatternRop(DWORD rop);
// Combines a source pixel with a destination pixel; false for an unknown operation.
bool IsSourceRop(DWORD rop);
std::uint32_t ApplyRop(DWORD rop, std::uint32_t src, std::uint32_t dst);

}  // namespace platform::detail
