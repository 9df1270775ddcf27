// Button glyphs on white, the suggestion list's tick and cross, and the thumb overlays.
#include <functional>
#include <vector>

#include "artwork.h"
#include "render.h"

namespace artwork {

namespace {

using Sdf = std::function<float(Pt)>;

// The glyph shapes below are laid out on a tile of 20 x 20 units, with y growing downwards and
// distances of zero or less lying inside a shape.
constexpr int kTile = 20;
constexpr Rgb kGlyphBlack = Hex(0x140C00);
constexpr Rgb kGlyphYellow = Hex(0xFFF000);
constexpr Rgb kGlyphOutline = Hex(0x5A2800);

// The same shape in all four quadrants of the tile.
float Mirrored4(Pt p, const Sdf& quadrant) {
  // Folds the point into the top-left quarter, so (17, 4) is tested as (3, 4) and a shape need
  // only be described there.
  Pt q{p.x < kTile / 2.0f ? p.x : kTile - p.x, p.y < kTile / 2.0f ? p.y : kTile - p.y};
  return quadrant(q);
}

float SlideShape(Pt p) {
  float bar = SdCapsule(p, {10, 3.5f}, {10, 16.5f}, 1.5f);
  float shaft = SdCapsule(p, {4, 10}, {16, 10}, 1.0f);
  float left = SdPolygon(p, {{2, 10}, {6.5f, 5.8f}, {6.5f, 14.2f}});
  float right = SdPolygon(p, {{18, 10}, {13.5f, 14.2f}, {13.5f, 5.8f}});
  return Union(Union(bar, shaft), Union(left, right));
}

// The right angle of the head sits at (3, 3), so after mirroring four arrows point to the corners
// of the tile.
float OutwardShape(Pt p) {
  return Mirrored4(p, [](Pt q) {
    float head = SdPolygon(q, {{3, 3}, {7.8f, 3}, {3, 7.8f}});
    float shaft = SdCapsule(q, {4.5f, 4.5f}, {8.3f, 8.3f}, 1.0f);
    return Union(head, shaft);
  });
}

// Here the right angle sits at (8.6, 8.6), close to the centre at (10, 10), so the arrows point
// inwards.
float InwardShape(Pt p) {
  return Mirrored4(p, [](Pt q) {
    float head = SdPolygon(q, {{8.6f, 8.6f}, {8.6f, 4.2f}, {4.2f, 8.6f}});
    float shaft = SdCapsule(q, {3.2f, 3.2f}, {6.4f, 6.4f}, 1.0f);
    return Union(head, shaft);
  });
}

Sdf ShapeOf(GlyphKind kind) {
  switch (kind) {
    case GlyphKind::Slide:
      return SlideShape;
    case GlyphKind::Outward:
      return OutwardShape;
    case GlyphKind::Inward:
      return InwardShape;
  }
  return SlideShape;
}

// Normal glyphs are black with a faint light edge below; pressed ones are
// yellow with a dark outline so that they stand out on the orange base.
Layer GlyphLayer(const Sdf& shape, bool pressed) {
  if (pressed) {
    // The shape is captured by copy because the returned layer outlives this call.
    return [shape](Pt p) -> std::optional<Rgb> {
      float d = shape(p);
      if (d <= 0) return kGlyphYellow;
      // The outline is a ring 0.8 units wide outside the shape, so a pressed glyph comes out
      // slightly larger than a normal one.
      if (d <= 0.8f) return kGlyphOutline;
      return std::nullopt;
    };
  }
  return [shape](Pt p) -> std::optional<Rgb> {
    if (shape(p) <= 0) return kGlyphBlack;
    return std::nullopt;
  };
}

// Composites layers over `under`; pixels that no layer touches become `key`.
Image OverKey(const Image& under, const std::vector<std::pair<Layer, float>>& layers, Rgb key) {
  // Starts out full of the key; `under` only supplies the colours that partly covered pixels are
  // blended with.
  Image out(under.width(), under.height(), key);
  for (int y = 0; y < under.height(); ++y) {
    for (int x = 0; x < under.width(); ++x) {
      Rgb c = under.at(x, y);
      bool touched = false;
      for (const auto& [layer, opacity] : layers) {
        Coverage cov = SampleLayer(layer, x, y);
        if (cov.amount <= 0) continue;
        c = Mix(c, cov.colour, cov.amount * opacity);
        touched = true;
      }
      // Leaves the key in place instead of copying the pixel of `under`, so the real tile shows
      // through when the bitmap is drawn with that key as transparent.
      if (!touched) continue;
      // A touched pixel must never read as the transparent colour.
      if (SameBytes(c, key)) c = Mix(key, Hex(0x808080), 0.02f);
      // With a white key the nudged value is 255 + (128 - 255) * 0.02 = 252.46, stored as 252 and
      // so distinct from the key.
      out.at(x, y) = c;
    }
  }
  return out;
}

Image DrawMark(const Sdf& shape, Rgb top, Rgb bottom, Rgb outline) {
  constexpr int kIcon = 16;
  Image background(kIcon, kIcon, kWhisperBackground);
  Layer mark = [=](Pt p) -> std::optional<Rgb> {
    float d = shape(p);
    // The fill begins 0.9 units inside the edge and leaves the rest to the outline. Its gradient
    // runs from y = 3 to y = 13, so y = 8 gets an even mix.
    if (d <= -0.9f) return Mix(top, bottom, Clamp01((p.y - 3) / 10));
    if (d <= 0) return outline;
    return std::nullopt;
  };
  Layer shadow = [=](Pt p) -> std::optional<Rgb> {
    // Testing the point moved back by (0.8, 1) shifts the shadow right and down by that much.
    if (shape({p.x - 0.8f, p.y - 1.0f}) <= 0) return Hex(0xB4B48C);
    return std::nullopt;
  };
  // The shadow goes first so that the mark covers it where they overlap.
  Composite(background, shadow, 0.6f);
  Composite(background, mark);
  return background;
}

}  // namespace

Image DrawGlyph(GlyphKind kind, bool pressed, const Image& base) {
  Sdf shape = ShapeOf(kind);
  std::vector<std::pair<Layer, float>> layers;
  if (!pressed) {
    Layer shine = [shape](Pt p) -> std::optional<Rgb> {
      // The same shape one unit lower. The glyph is composited after it, so only a thin edge below
      // the glyph stays visible.
      if (shape({p.x, p.y - 1}) <= 0) return Hex(0xFFE8C0);
      return std::nullopt;
    };
    layers.emplace_back(shine, 0.55f);
  }
  layers.emplace_back(GlyphLayer(shape, pressed), 1.0f);
  return OverKey(base, layers, kKeyWhite);
}

Image DrawTick() {
  Sdf tick = [](Pt p) {
    return Union(SdCapsule(p, {3.6f, 8.4f}, {6.6f, 11.6f}, 1.9f),
                 SdCapsule(p, {6.6f, 11.6f}, {12.6f, 4.2f}, 1.9f));
  };
  return DrawMark(tick, Hex(0x5CDC4C), Hex(0x109010), Hex(0x0A5A0A));
}

Image DrawCross() {
  Sdf cross = [](Pt p) {
    return Union(SdCapsule(p, {4.5f, 4.5f}, {11.5f, 11.5f}, 1.9f),
                 SdCapsule(p, {11.5f, 4.5f}, {4.5f, 11.5f}, 1.9f));
  };
  return DrawMark(cross, Hex(0xFFA040), Hex(0xE05A00), Hex(0x8A3000));
}

Image DrawThumb(bool pressed, const Image& tab) {
  constexpr int kWidth = 13, kHeight = 24;
  // The thumb's face as the track bar builds it: the tab tile's left strip
  // widened by one column and its right strip, stretched to the thumb's height.
  Image under(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // Picks the nearest source row without blending: for a tab 20 rows high, row 23 reads 23 * 20
    // / 24 = 19, the last one.
    int sy = y * tab.height() / kHeight;
    for (int x = 0; x < kWidth; ++x) {
      // Columns 0 to 6 read 0, 0, 1, 2, 3, 4, 5, and columns 7 to 12 read 14 to 19, so the tab
      // must be at least 20 pixels wide.
      int sx = x < 7 ? x * 6 / 7 : 14 + (x - 7);
      under.at(x, y) = tab.at(sx, sy);
    }
  }
  const Rgb ridge = pressed ? Hex(0xC04A00) : Hex(0x8C6400);
  const Rgb pointer = pressed ? Hex(0xD04000) : Hex(0x6E4E00);
  Layer grip = [=](Pt p) -> std::optional<Rgb> {
    for (float y : {9.0f, 12.0f, 15.0f}) {
      // The lines run from 3.5 to 9.5, centred on 6.5, the middle of the 13-pixel width; their end
      // columns are half covered.
      if (p.x >= 3.5f && p.x < 9.5f && p.y >= y && p.y < y + 1) return ridge;
    }
    return std::nullopt;
  };
  Layer light = [=](Pt p) -> std::optional<Rgb> {
    // One row below each grip line, which makes the ridges look raised.
    for (float y : {10.0f, 13.0f, 16.0f}) {
      if (p.x >= 3.5f && p.x < 9.5f && p.y >= y && p.y < y + 1) return Hex(0xFFF6AA);
    }
    return std::nullopt;
  };
  Layer notch = [=](Pt p) -> std::optional<Rgb> {
    if (SdPolygon(p, {{6.5f, 2.0f}, {9.0f, 5.5f}, {4.0f, 5.5f}}) <= 0) return pointer;
    return std::nullopt;
  };
  return OverKey(under, {{light, 0.8f}, {grip, 1.0f}, {notch, 1.0f}}, kKeyWhite);
}

}  // namespace artwork
