// StretchBlt and TransparentBlt: nearest-neighbour scaling, each destination
// pixel centre mapped to the source pixel under it.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "gdi/blit.h"

namespace platform {

namespace {

// One axis of a stretch, in target and source surface coordinates.
struct Axis {
  long long dstStart = 0, dstLen = 0;  // destination pixels [dstStart, dstStart + dstLen)
  long long srcStart = 0, srcLen = 0;  // source pixels [srcStart, srcStart + srcLen)
  bool mirror = false;
};

// Normalises a (position, signed length) pair: a negative length runs left or up and mirrors.
Axis MakeAxis(long long dst, long long dstLen, long long src, long long srcLen) {
  Axis a;
  a.mirror = (dstLen < 0) != (srcLen < 0);
  a.dstStart = dstLen < 0 ? dst + dstLen : dst;
  a.dstLen = std::llabs(dstLen);
  a.srcStart = srcLen < 0 ? src + srcLen : src;
  a.srcLen = std::llabs(srcLen);
  return a;
}

// For each destination index in [from, to): its source index, or -1 when the
// source pixel lies outside [0, limit).
std::vector<int> MapAxis(const Axis& a, long long from, long long to, int limit) {
  std::vector<int> map;
  map.reserve(static_cast<std::size_t>(std::max(0LL, to - from)));
  for (long long d = from; d < to; ++d) {
    const long long i = d - a.dstStart;
    long long j = (2 * i + 1) * a.srcLen / (2 * a.dstLen);
    if (a.mirror) j = a.srcLen - 1 - j;
    const long long s = a.srcStart + j;
    map.push_back(s >= 0 && s < limit ? static_cast<int>(s) : -1);
  }
  return map;
}

BOOL Stretch(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
             std::optional<std::uint32_t> key) {
  auto canvas = detail::OpenCanvas(dst);
  if (!canvas) return FALSE;
  auto source = detail::OpenSource(src);
  if (!source) return FALSE;
  if (w == 0 || h == 0 || sw == 0 || sh == 0) return TRUE;
  const Axis ax = MakeAxis(canvas->X(x), w, static_cast<long long>(sx) + source->origin.x, sw);
  const Axis ay = MakeAxis(canvas->Y(y), h, static_cast<long long>(sy) + source->origin.y, sh);
  const RECT d = canvas->Clipped(ax.dstStart, ay.dstStart, ax.dstStart + ax.dstLen, ay.dstStart + ay.dstLen);
  if (d.right <= d.left || d.bottom <= d.top) return TRUE;
  // Reading and writing one surface: read from a copy taken before the first write.
  std::optional<Surface> copy;
  if (source->surface == canvas->surface) copy = *source->surface;
  const Surface& from = copy ? *copy : *source->surface;
  const std::vector<int> cols = MapAxis(ax, d.left, d.right, from.width);
  const std::vector<int> rows = MapAxis(ay, d.top, d.bottom, from.height);
  for (int row = d.top; row < d.bottom; ++row) {
    const int fromRow = rows[static_cast<std::size_t>(row - d.top)];
    if (fromRow < 0) continue;
    const std::uint32_t* in = &from.pixels[static_cast<std::size_t>(fromRow) * from.width];
    std::uint32_t* out = canvas->Row(row);
    for (int col = d.left; col < d.right; ++col) {
      const int fromCol = cols[static_cast<std::size_t>(col - d.left)];
      if (fromCol < 0) continue;
      const std::uint32_t p = in[fromCol];
      if (key && p == *key) continue;
      out[col] = p;
    }
  }
  return TRUE;
}

}  // namespace

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop) {
  if (rop != SRCCOPY) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Stretch(dst, x, y, w, h, src, sx, sy, sw, sh, std::nullopt);
}

BOOL TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    COLORREF transparent) {
  if (w < 0 || h < 0 || sw < 0 || sh < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Stretch(dst, x, y, w, h, src, sx, sy, sw, sh, PixelFromColorref(transparent));
}

}  // namespace platform
