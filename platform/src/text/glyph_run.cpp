// Measuring and drawing runs of glyphs: the one place where extents and
// pen positions are computed, so measuring and drawing agree to the pixel.
#include <algorithm>

#include "text/font_face.h"
#include "text/shaping.h"
#include "text/text_internal.h"
#include "text/utf16.h"

namespace platform::text {

// Plain text is measured a character at a time; the first character that
// needs shaping sends the whole text to the shaper instead.
int Measure(FontFace& face, std::u16string_view text, int* cumulative) {
  int width = 0;
  for (size_t i = 0; i < text.size();) {
    const CharAt c = DecodeAt(text, i);
    if (NeedsShaping(c.ch)) {
      const ShapedText& shaped = Shape(face, text);
      if (cumulative) std::copy(shaped.extents.begin(), shaped.extents.end(), cumulative);
      return shaped.width;
    }
    width += face.Advance(c.ch);
    if (cumulative)
      for (int u = 0; u < c.units; ++u) cumulative[i + u] = width;
    i += static_cast<size_t>(c.units);
  }
  return width;
}

int FitCount(FontFace& face, std::u16string_view text, int maxExtent) {
  // The whole text decides, as for Measure: shaping may change any glyph.
  if (NeedsShaping(text)) return FitCount(Shape(face, text).extents, maxExtent);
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

int FitCount(const std::vector<int>& extents, int maxExtent) {
  // As over GetTextExtentExPoint's extents. Should a negative advance make
  // them fall back, the search still ends where one extent is within the
  // limit and the next is not: never inside a cluster, whose units share one.
  return static_cast<int>(std::upper_bound(extents.begin(), extents.end(), maxExtent) - extents.begin());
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

// Premultiplied colour pixels over the surface.
void CompositeGlyph(Surface& surface, const RECT& clip, int originX, int originY, const Glyph& g) {
  const int x0 = std::max<int>(originX, clip.left);
  const int y0 = std::max<int>(originY, clip.top);
  const int x1 = std::min<int>(originX + g.width, clip.right);
  const int y1 = std::min<int>(originY + g.rows, clip.bottom);
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* src = g.color.data() + static_cast<size_t>(y - originY) * g.width;
    std::uint32_t* row = surface.pixels.data() + static_cast<size_t>(y) * surface.width;
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t s = src[x - originX];
      const unsigned a = s >> 24;
      if (a == 0) continue;
      const unsigned inv = 255 - a;
      auto channel = [&](int shift) {
        const unsigned v = ((s >> shift) & 0xFF) + (((row[x] >> shift) & 0xFF) * inv + 127) / 255;
        return std::min(v, 255u) << shift;
      };
      row[x] = channel(16) | channel(8) | channel(0);
    }
  }
}

void DrawGlyph(Surface& surface, const RECT& clip, int pen, int baseline, const Glyph& g,
               std::uint32_t pixel) {
  if (!g.coverage.empty())
    BlendGlyph(surface, clip, pen + g.left, baseline - g.top, g, pixel);
  else if (!g.color.empty())
    CompositeGlyph(surface, clip, pen + g.left, baseline - g.top, g);
}

// Shaped text, cluster by cluster from the left; advances (per unit) give a
// cluster the sum of its units' advances.
void DrawShaped(Surface& surface, const RECT& clip, int x, int baseline, FontFace& face,
                const ShapedText& shaped, const int* advances, std::uint32_t pixel) {
  int pen = x;
  for (const ShapedCluster& cluster : shaped.clusters) {
    for (int i = cluster.glyphBegin; i < cluster.glyphEnd; ++i) {
      const ShapedGlyph& sg = shaped.glyphs[static_cast<size_t>(i)];
      DrawGlyph(surface, clip, pen + sg.x, baseline - sg.y, face.GlyphAt(sg.slot, sg.index), pixel);
    }
    if (advances) {
      for (int u = 0; u < cluster.units; ++u) pen += advances[cluster.first + u];
    } else {
      pen += cluster.width;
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
  if (NeedsShaping(text)) {
    DrawShaped(surface, clip, x, baseline, face, Shape(face, text), advances, pixel);
    return;
  }
  int pen = x;
  for (size_t i = 0; i < text.size();) {
    const CharAt c = DecodeAt(text, i);
    const Glyph& g = face.GlyphFor(c.ch);
    DrawGlyph(surface, clip, pen, baseline, g, pixel);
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
