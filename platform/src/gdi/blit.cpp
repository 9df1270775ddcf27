// BitBlt: a same-size copy between contexts, overlapping copies included.
#include "gdi/blit.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace detail {

bool IsPatternRop(DWORD rop) {
  return rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

bool IsSourceRop(DWORD rop) {
  return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
}

std::uint32_t ApplyRop(DWORD rop, std::uint32_t src, std::uint32_t dst) {
  switch (rop) {
    case SRCPAINT:
      return src | dst;
    case SRCAND:
      return src & dst;
    case SRCINVERT:
      return src ^ dst;
    default:
      return src;
  }
}

}  // namespace detail

namespace {

// The destination rectangle (target coordinates) whose source pixels exist,
// and the offset from a destination pixel to its source pixel.
struct CopyPlan {
  RECT dst;
  long long dx = 0, dy = 0;  // source = destination + (dx, dy)
};

// Works in 64-bit target coordinates and trims the copy on both sides, to the source surface and
// to the target clip. With zero origins, x = 10 and sx = -5 give dx = -15, so source column 0
// lands on target column 15; columns 10 to 14 have no source pixel and stay untouched.
CopyPlan PlanCopy(const detail::Canvas& canvas, const detail::SourceView& src, int x, int y, int w, int h,
                  int sx, int sy) {
  CopyPlan plan;
  const long long left = canvas.X(x), top = canvas.Y(y);
  plan.dx = static_cast<long long>(sx) + src.origin.x - left;
  plan.dy = static_cast<long long>(sy) + src.origin.y - top;
  // Destination pixels whose source lies inside the source surface.
  const long long srcLeft = -plan.dx, srcTop = -plan.dy;
  const long long l = std::max(left, srcLeft), t = std::max(top, srcTop);
  const long long r = std::min(left + w, srcLeft + src.surface->width);
  const long long b = std::min(top + h, srcTop + src.surface->height);
  // A source wholly off its surface gives r < l or b < t; the max turns that into an empty
  // rectangle.
  plan.dst = canvas.Clipped(l, t, std::max(l, r), std::max(t, b));
  return plan;
}

void CopyRows(detail::Canvas& canvas, const Surface& src, const CopyPlan& plan) {
  const RECT& d = plan.dst;
  const int width = d.right - d.left;
  // Must come before the address below: an empty rectangle's left edge may have no source pixel
  // behind it.
  if (width <= 0) return;
  const bool sameSurface = &src == canvas.surface;
  // Moving down within one surface: copy the bottom row first so no source row is overwritten before it is
  // read.
  const bool bottomUp = sameSurface && plan.dy < 0;
  for (int i = 0; i < d.bottom - d.top; ++i) {
    const int y = bottomUp ? d.bottom - 1 - i : d.top + i;
    const std::uint32_t* from = &src.pixels[static_cast<std::size_t>(y + plan.dy) * src.width +
                                            static_cast<std::size_t>(d.left + plan.dx)];
    // With dy = 0 on one surface the two runs can overlap within a row, which memmove allows and
    // memcpy does not.
    std::memmove(canvas.Row(y) + d.left, from, static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
}

// Reads and writes one pixel at a time, so within one surface the column order matters as well as
// the row order. Shifting right by one (dx = -1), column 5 reads column 4; going left to right,
// column 4 would already hold its combined value.
void CombineRows(detail::Canvas& canvas, const Surface& src, const CopyPlan& plan, DWORD rop) {
  const RECT& d = plan.dst;
  const bool bottomUp = &src == canvas.surface && plan.dy < 0;
  const bool rightToLeft = &src == canvas.surface && plan.dx < 0;
  for (int i = 0; i < d.bottom - d.top; ++i) {
    const int y = bottomUp ? d.bottom - 1 - i : d.top + i;
    const std::uint32_t* from = &src.pixels[static_cast<std::size_t>(y + plan.dy) * src.width];
    std::uint32_t* to = canvas.Row(y);
    for (int j = 0; j < d.right - d.left; ++j) {
      const int x = rightToLeft ? d.right - 1 - j : d.left + j;
      to[x] = detail::ApplyRop(rop, from[x + plan.dx], to[x]);
    }
  }
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  // Pattern operations leave before the source is opened, so src is ignored for them.
  if (detail::IsPatternRop(rop)) return PatBlt(dst, x, y, w, h, rop);
  if (!detail::IsSourceRop(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto canvas = detail::OpenCanvas(dst);
  if (!canvas) return FALSE;
  auto source = detail::OpenSource(src);
  if (!source) return FALSE;
  // Tested after both handles, so an empty copy through a bad handle still fails. A negative size
  // copies nothing here, whereas PatBlt extends left or up.
  if (w <= 0 || h <= 0) return TRUE;
  const CopyPlan plan = PlanCopy(*canvas, *source, x, y, w, h, sx, sy);
  // A plain copy does not need the old destination pixel, so whole rows can be moved at once.
  if (rop == SRCCOPY) {
    CopyRows(*canvas, *source->surface, plan);
  } else {
    CombineRows(*canvas, *source->surface, plan, rop);
  }
  return TRUE;
}

}  // namespace platform
