// The splash picture: the word "Zorby" in a speech bubble under a gradient sky,
// above a dark band that carries the program's white text lines.
#include <cmath>
#include <numbers>

#include "artwork.h"
#include "render.h"

namespace artwork {

namespace {

constexpr int kWidth = 240, kHeight = 151;
constexpr float kBandTop = 96;   // the dark band starts here
constexpr float kBaseline = 70;  // letters stand on this line
constexpr float kStroke = 4.6f;  // half the letters' stroke width
constexpr float kSlant = 0.18f;  // italic shear
constexpr float kPi = std::numbers::pi_v<float>;

// The word as thick strokes, each letter at its own left edge.
float Word(Pt p) {
  const float b = kBaseline;
  // Shear so that the letters lean forward.
  p.x += (p.y - b) * kSlant;
  float d = 1e9f;
  // Z
  float zx = 26;
  d = Union(d, SdCapsule(p, {zx, b - 36}, {zx + 27, b - 36}, kStroke));
  d = Union(d, SdCapsule(p, {zx + 27, b - 36}, {zx, b}, kStroke));
  d = Union(d, SdCapsule(p, {zx, b}, {zx + 28, b}, kStroke));
  // o
  d = Union(d, Subtract(SdCircle(p, {82, b - 13}, 13 + kStroke), SdCircle(p, {82, b - 13}, 13 - kStroke)));
  // r
  float rx = 112;
  d = Union(d, SdCapsule(p, {rx, b - 26}, {rx, b}, kStroke));
  d = Union(d, SdArc(p, {rx + 13, b - 13}, 13, -kPi, -kPi * 0.28f, kStroke));
  // b
  float bx = 146;
  d = Union(d, SdCapsule(p, {bx, b - 40}, {bx, b}, kStroke));
  float ring =
      Subtract(SdCircle(p, {bx + 13, b - 13}, 13 + kStroke), SdCircle(p, {bx + 13, b - 13}, 13 - kStroke));
  d = Union(d, ring);
  // y
  float yx = 184;
  d = Union(d, SdCapsule(p, {yx, b - 26}, {yx + 13, b - 1}, kStroke));
  d = Union(d, SdCapsule(p, {yx + 27, b - 26}, {yx + 7, b + 14}, kStroke));
  return d;
}

float Bubble(Pt p) {
  float body = SdEllipse(p, {120, 48}, 114, 42);
  float tail = SdPolygon(p, {{44, 74}, {70, 82}, {26, 96}});
  return Union(body, tail);
}

float SmallBubble(Pt p) {
  return Union(SdEllipse(p, {214, 22}, 18, 11), SdPolygon(p, {{203, 28}, {210, 30}, {198, 37}}));
}

Rgb Sky(Pt p) {
  Rgb c = Mix(Hex(0x2A6FD0), Hex(0x9AD4F6), SmoothStep(0, kBandTop, p.y));
  // Soft clouds near the horizon.
  float cloud = ValueNoise(p.x, p.y * 2.2f, 26, 5) * 0.5f + 0.5f;
  c = Mix(c, Hex(0xFFFFFF), 0.35f * SmoothStep(0.55f, 0.9f, cloud) * SmoothStep(30, 90, p.y));
  return c;
}

Rgb Band(Pt p) {
  Rgb c = Mix(Hex(0x1C2E5C), Hex(0x0C1430), SmoothStep(kBandTop, kHeight, p.y));
  // A faint glow behind the text lines' left part.
  float glow = std::exp(-((p.x - 40) * (p.x - 40)) / 9000.0f);
  return Mix(c, Hex(0x2C4A8A), 0.25f * glow);
}

Rgb Background(Pt p) {
  if (p.y < kBandTop) return Sky(p);
  if (p.y < kBandTop + 1.5f) return Hex(0xFF9A1E);  // orange rule above the band
  return Band(p);
}

Rgb BubbleFill(Pt p, float d, Rgb top, Rgb bottom, Rgb edge) {
  if (d > -1.4f) return edge;
  return Mix(top, bottom, SmoothStep(8, 90, p.y));
}

// A soft glare on the upper left of the big bubble.
float Glare(Pt p) {
  return SdEllipse(p, {80, 20}, 50, 7);
}

Rgb Letter(Pt p, float d) {
  if (d > -1.8f) return Hex(0x5A1E00);  // dark outline
  float t = SmoothStep(kBaseline - 40, kBaseline + 6, p.y);
  Rgb c = Mix(Hex(0xFFD040), Hex(0xF05A00), t);
  // Gloss on the upper half of every stroke.
  if (p.y < kBaseline - 22 || (p.y < kBaseline - 9 && p.y > kBaseline - 18)) {
    c = Mix(c, Hex(0xFFFFFF), 0.25f);
  }
  return c;
}

Layer Shape(float (*sdf)(Pt), Pt offset, std::function<Rgb(Pt, float)> paint) {
  return [=](Pt p) -> std::optional<Rgb> {
    Pt q{p.x - offset.x, p.y - offset.y};
    float d = sdf(q);
    if (d > 0) return std::nullopt;
    return paint(q, d);
  };
}

}  // namespace

Image DrawSplash() {
  Image image(kWidth, kHeight);
  Render(image, Background);
  auto shadow = [](Pt, float) { return Hex(0x0A2450); };
  Composite(image, Shape(SmallBubble, {2, 2}, shadow), 0.3f);
  Composite(image, Shape(SmallBubble, {0, 0}, [](Pt p, float d) {
              return BubbleFill(p, d, Hex(0xFFF4B0), Hex(0xFFD860), Hex(0xB07800));
            }));
  Composite(image, Shape(Bubble, {3, 3}, shadow), 0.35f);
  Composite(image, Shape(Bubble, {0, 0}, [](Pt p, float d) {
              return BubbleFill(p, d, Hex(0xFFFFFF), Hex(0xD8ECFA), Hex(0x2A5A9A));
            }));
  Composite(image,
            Shape(Glare, {0, 0},
                  [](Pt p, float) { return Mix(Hex(0xFFFFFF), Hex(0xE4F2FC), SmoothStep(13, 27, p.y)); }),
            0.5f);
  Composite(image, Shape(Word, {2.5f, 2.5f}, shadow), 0.4f);
  Composite(image, Shape(Word, {0, 0}, Letter));
  return image;
}

}  // namespace artwork
