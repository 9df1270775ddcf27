// Measuring and drawing runs of glyphs: the one place where extents and
// pen positions are computed, so measuring and drawing agree to the pixel.
#include <algorithm>

#include "text/font_face.h"
#include "text/text_internal.h"
#include "text/utf16.h"

namespace platform::text {

int Measure(FontFace& face, std::u16string_view text, int* cumulative) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const CharAt c = DecodeAt(text, i);
    width += face.Advance(c.ch);
    if (cumulative)
      for (int u = 0; u < c.units; ++u) cumulative[i + u] = width;
    i += static_cast<size_t>(c.units);
  }
  return width;
}

int FitCount(FontFace& face, std::u16string_view text, int maxExtent) {
  int width = 0;
  size_t i = 0;
  while (i < text.size()) {
    const CharAt c = DecodeAt(text, i);
    width += face.Advance(c.ch);
    if (width > maxExtent) break;
    i += static_cast<size_t>(c.units);
  }
  return static_cast<int>(i);
}

namespace {

inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned alpha) {
  const unsigned inv = 255 - alpha;
  auto channel = [&](int shift) {
    const unsigned d = (dst >> shift) & 0xFF;
    const unsigned s = (src >> shift) & 0xFF;
    return ((s * alpha + d * inv + 127) / 255) << shift;
  };
  return channel(16) | channel(8) | channel(0);
}

void BlendGlyph(Surface& surface, const RECT& clip, int originX, int originY, const Glyph& g,
                std::uint32_t color) {
  const int x0 = std::max<int>(originX, clip.left);
  const int y0 = std::max<int>(originY, clip.top);
  const int x1 = std::min<int>(originX + g.width, clip.right);
  const int y1 = std::min<int>(originY + g.rows, clip.bottom);
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* cov = g.coverage.data() + static_cast<size_t>(y - originY) * g.width;
    std::uint32_t* row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    for (int x = x0; x < x1; ++x) {
      const unsigned a = cov[x - originX];
      if (a == 255)
        row[x] = color;
      else if (a != 0)
        row[x] = Blend(row[x], color, a);
    }
  }
}

RECT WithinSurface(const Surface& surface, const RECT& clip) {
  return {std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
          std::min<LONG>(clip.right, surface.width), std::min<LONG>(clip.bottom, surface.height)};
}

}  // namespace

void DrawRun(Surface& surface, const RECT& clipIn, int x, int baseline, FontFace& face,
             std::u16string_view text, const int* advances, COLORREF color) {
  const RECT clip = WithinSurface(surface, clipIn);
  if (clip.left >= clip.right || clip.top >= clip.bottom) return;
  const std::uint32_t pixel = PixelFromColorref(color);
  int pen = x;
  for (size_t i = 0; i < text.size();) {
    const CharAt c = DecodeAt(text, i);
    const Glyph& g = face.GlyphFor(c.ch);
    if (!g.coverage.empty()) BlendGlyph(surface, clip, pen + g.left, baseline - g.top, g, pixel);
    if (advances) {
      for (int u = 0; u < c.units; ++u) pen += advances[i + u];
    } else {
      pen += g.advance;
    }
    i += static_cast<size_t>(c.units);
  }
}

void FillClipped(Surface& surface, const RECT& clipIn, const RECT& r, COLORREF color) {
  const RECT clip = WithinSurface(surface, clipIn);
  const int x0 = std::max(clip.left, r.left), x1 = std::min(clip.right, r.right);
  const int y0 = std::max(clip.top, r.top), y1 = std::min(clip.bottom, r.bottom);
  if (x0 >= x1) return;
  const std::uint32_t pixel = PixelFromColorref(color);
  for (int y = y0; y < y1; ++y) {
    auto* row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    std::fill(row + x0, row + x1, pixel);
  }
}

}  // namespace platform::text
