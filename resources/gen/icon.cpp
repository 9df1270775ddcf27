// The icon is laid out on a 256 x 256 grid; the raster and the SVG share
// every figure below, so the two cannot drift apart.
#include "icon.h"

#include <cstdio>
#include <optional>

#include "image.h"
#include "shapes.h"

namespace artwork {

namespace {

constexpr float kGridSize = 256;
constexpr float kTileInset = 8, kTileRadius = 44, kTileRim = 6;
constexpr float kBandTop = 196, kRuleHeight = 4;
constexpr Pt kBubbleCentre{128, 104};
constexpr float kBubbleRx = 96, kBubbleRy = 70, kBubbleEdge = 5;
// The first two points lie inside the bubble's ellipse, so the tail joins it without a gap; the
// third is the tip.
constexpr Pt kTail[] = {{64, 150}, {104, 162}, {46, 192}};
// The corners in drawing order: top bar, diagonal, bottom bar.
constexpr Pt kZ[] = {{90, 70}, {166, 70}, {92, 140}, {168, 140}};
// The stroke is a half-width, used as the capsule radius, so the lines are 24 units thick.
constexpr float kStroke = 12, kLetterEdge = 4;

constexpr Rgb kSkyTop = Hex(0x2A6FD0), kSkyBottom = Hex(0x9AD4F6);
constexpr Rgb kBandTopColour = Hex(0x1C2E5C), kBandBottomColour = Hex(0x0C1430);
constexpr Rgb kRule = Hex(0xFF9A1E), kTileRimColour = Hex(0x14224A);
constexpr Rgb kBubbleTop = Hex(0xFFFFFF), kBubbleBottom = Hex(0xD8ECFA), kBubbleEdgeColour = Hex(0x2A5A9A);
constexpr Rgb kLetterTop = Hex(0xFFD040), kLetterBottom = Hex(0xF05A00), kLetterEdgeColour = Hex(0x5A1E00);
constexpr int kSamples = 5;  // per pixel side

float Tile(Pt p) {
  return SdRoundRect(p, kTileInset, kTileInset, kGridSize - kTileInset, kGridSize - kTileInset, kTileRadius);
}

float Bubble(Pt p) {
  return Union(SdEllipse(p, kBubbleCentre, kBubbleRx, kBubbleRy),
               SdPolygon(p, {std::begin(kTail), std::end(kTail)}));
}

float Letter(Pt p) {
  // Starts farther away than any point of the grid, so the first segment replaces it. Four corners
  // give three segments.
  float d = 1e9f;
  for (std::size_t i = 0; i + 1 < std::size(kZ); ++i) d = Union(d, SdCapsule(p, kZ[i], kZ[i + 1], kStroke));
  return d;
}

// The colour at a point of the grid; nothing outside the tile.
// An SVG linear gradient's ramp between y1 and y2.
Rgb Ramp(Rgb top, Rgb bottom, float y1, float y2, float y) {
  // The clamp holds the end colours beyond y1 and y2, as an SVG gradient does by default. For the
  // sky, from 8 to 196, y = 102 gives an even mix.
  return Mix(top, bottom, Clamp01((y - y1) / (y2 - y1)));
}

// Tests the figures from front to back and returns at the first hit, so the order of the tests is
// the stacking order. IconSvg must paint the same figures in the opposite order.
std::optional<Rgb> IconAt(Pt p) {
  const float tile = Tile(p);
  if (tile > 0) return std::nullopt;
  // Edges lie outside their figures, as an SVG stroke's outer half does.
  if (const float d = Letter(p); d <= kLetterEdge) {
    if (d > 0) return kLetterEdgeColour;
    // Runs over the full height of the stroked letter, from 70 - 12 = 58 to 140 + 12 = 152.
    return Ramp(kLetterTop, kLetterBottom, kZ[0].y - kStroke, kZ[3].y + kStroke, p.y);
  }
  if (const float d = Bubble(p); d <= kBubbleEdge) {
    if (d > 0) return kBubbleEdgeColour;
    // Runs from the top of the ellipse, 104 - 70 = 34, to the tip of the tail at 192, so both
    // parts share one ramp.
    return Ramp(kBubbleTop, kBubbleBottom, kBubbleCentre.y - kBubbleRy, kTail[2].y, p.y);
  }
  // The rim is the outermost 6 units inside the tile, where the distance lies between -6 and 0.
  if (tile > -kTileRim) return kTileRimColour;
  if (p.y < kBandTop) return Ramp(kSkyTop, kSkyBottom, kTileInset, kBandTop, p.y);
  if (p.y < kBandTop + kRuleHeight) return kRule;
  return Ramp(kBandTopColour, kBandBottomColour, kBandTop, kGridSize - kTileInset, p.y);
}

std::string Colour(Rgb c) {
  // Room for the hash sign, six hex digits and the terminator.
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", ToByte(c.r), ToByte(c.g), ToByte(c.b));
  return text;
}

std::string Points(const Pt* points, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i) text += ' ';
    // Coordinates are cut to whole numbers, so the points of the figures must stay whole or the
    // SVG will differ from the raster.
    text += std::to_string(int(points[i].x)) + ',' + std::to_string(int(points[i].y));
  }
  return text;
}

std::string Number(float v) {
  char text[16];
  // %g drops trailing zeros, so 12.0f is written as 12.
  std::snprintf(text, sizeof text, "%g", double(v));
  return text;
}

}  // namespace

RgbaImage DrawIcon(int size) {
  // The vector starts out zeroed, which is what pixels without a hit rely on.
  RgbaImage image{size, size, std::vector<unsigned char>(std::size_t(size) * std::size_t(size) * 4)};
  // Grid units per pixel: 4 at size 64, 1 at size 256.
  const float unit = kGridSize / float(size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum;
      int hits = 0;
      for (int j = 0; j < kSamples; ++j) {
        for (int i = 0; i < kSamples; ++i) {
          // Samples sit at the centres of a 5 x 5 subgrid. At size 64, pixel 0 with i = 2 samples
          // x = 2.5 / 5 * 4 = 2.
          const Pt p{(x + (i + 0.5f) / kSamples) * unit, (y + (j + 0.5f) / kSamples) * unit};
          if (auto c = IconAt(p)) {
            sum = {sum.r + c->r, sum.g + c->g, sum.b + c->b};
            ++hits;
          }
        }
      }
      unsigned char* px = &image.pixels[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
      if (hits == 0) continue;  // transparent black
      // Divides by the hits and not by all 25 samples, so edge pixels keep their full colour and
      // only the alpha tells how much is covered.
      const Rgb c = Scale(sum, 1.0f / float(hits));
      px[0] = ToByte(c.r);
      px[1] = ToByte(c.g);
      px[2] = ToByte(c.b);
      // With 10 hits of 25 the alpha is 255 * 10 / 25 = 102.
      px[3] = ToByte(255.0f * float(hits) / float(kSamples * kSamples));
    }
  }
  return image;
}

// Writes the elements from back to front, since later SVG elements cover earlier ones.
std::string IconSvg() {
  const std::string inset = Number(kTileInset), side = Number(kGridSize - 2 * kTileInset);
  const std::string radius = Number(kTileRadius);
  const std::string tail = Points(kTail, std::size(kTail)), z = Points(kZ, std::size(kZ));
  const std::string ellipse = "cx=\"" + Number(kBubbleCentre.x) + "\" cy=\"" + Number(kBubbleCentre.y) +
                              "\" rx=\"" + Number(kBubbleRx) + "\" ry=\"" + Number(kBubbleRy) + "\"";
  std::string s;
  s += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n";
  s += "  <defs>\n";
  auto gradient = [&s](const char* id, Rgb top, Rgb bottom, float y1, float y2) {
    // userSpaceOnUse puts y1 and y2 in grid units. Otherwise each element would stretch the
    // gradient over its own box, and the ellipse and the tail would not match.
    s += "    <linearGradient id=\"" + std::string(id) +
         "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" + Number(y1) + "\" x2=\"0\" y2=\"" +
         Number(y2) + "\">\n";
    s += "      <stop offset=\"0\" stop-color=\"" + Colour(top) + "\"/>\n";
    s += "      <stop offset=\"1\" stop-color=\"" + Colour(bottom) + "\"/>\n";
    s += "    </linearGradient>\n";
  };
  gradient("sky", kSkyTop, kSkyBottom, kTileInset, kBandTop);
  gradient("band", kBandTopColour, kBandBottomColour, kBandTop, kGridSize - kTileInset);
  gradient("bubble", kBubbleTop, kBubbleBottom, kBubbleCentre.y - kBubbleRy, kTail[2].y);
  gradient("letter", kLetterTop, kLetterBottom, kZ[0].y - kStroke, kZ[3].y + kStroke);
  s += "    <clipPath id=\"tile\"><rect x=\"" + inset + "\" y=\"" + inset + "\" width=\"" + side +
       "\" height=\"" + side + "\" rx=\"" + radius + "\"/></clipPath>\n";
  s += "  </defs>\n";
  // The clip gives the square sky and band the rounded corners of the tile.
  s += "  <g clip-path=\"url(#tile)\">\n";
  s += "    <rect width=\"256\" height=\"256\" fill=\"url(#sky)\"/>\n";
  s += "    <rect y=\"" + Number(kBandTop) + "\" width=\"256\" height=\"" + Number(kGridSize - kBandTop) +
       "\" fill=\"url(#band)\"/>\n";
  s += "    <rect y=\"" + Number(kBandTop) + "\" width=\"256\" height=\"" + Number(kRuleHeight) +
       "\" fill=\"" + Colour(kRule) + "\"/>\n";
  s += "  </g>\n";
  // An SVG stroke straddles its path, so the path runs half a rim further in: it starts at 8 + 3 =
  // 11 with radius 44 - 3 = 41, and the stroke covers 8 to 14.
  s += "  <rect x=\"" + Number(kTileInset + kTileRim / 2) + "\" y=\"" + Number(kTileInset + kTileRim / 2) +
       "\" width=\"" + Number(kGridSize - 2 * kTileInset - kTileRim) + "\" height=\"" +
       Number(kGridSize - 2 * kTileInset - kTileRim) + "\" rx=\"" + Number(kTileRadius - kTileRim / 2) +
       "\" fill=\"none\" stroke=\"" + Colour(kTileRimColour) + "\" stroke-width=\"" + Number(kTileRim) +
       "\"/>\n";
  // Outlines first, fills over them: the union of the figures keeps one edge.
  const std::string edge = Colour(kBubbleEdgeColour), edgeWidth = Number(2 * kBubbleEdge);
  // Begins with the quote that closes the fill attribute, so it must directly follow a fill value.
  const std::string outline =
      "\" stroke=\"" + edge + "\" stroke-width=\"" + edgeWidth + "\" stroke-linejoin=\"round\"/>\n";
  s += "  <ellipse " + ellipse + " fill=\"" + edge + outline;
  s += "  <polygon points=\"" + tail + "\" fill=\"" + edge + outline;
  s += "  <ellipse " + ellipse + " fill=\"url(#bubble)\"/>\n";
  s += "  <polygon points=\"" + tail + "\" fill=\"url(#bubble)\"/>\n";
  const std::string line =
      "  <polyline points=\"" + z + "\" fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\" ";
  // The wider line, 2 * (12 + 4) = 32, lies under the 24-unit one and shows 4 units on each side.
  s += line + "stroke=\"" + Colour(kLetterEdgeColour) + "\" stroke-width=\"" +
       Number(2 * (kStroke + kLetterEdge)) + "\"/>\n";
  s += line + "stroke=\"url(#letter)\" stroke-width=\"" + Number(2 * kStroke) + "\"/>\n";
  s += "</svg>\n";
  return s;
}

}  // namespace artwork
