#include "gloss.h"

namespace artwork {

Rgb GlossAt(Pt p, float depth, const GlossStyle& s, float bandInset, float bandRadius) {
  Rgb body = Mix(s.top, s.bottom, SmoothStep(0, s.height, p.y));
  // A soft glow along the bottom, as light coming through the tile.
  body = Mix(body, s.top, 0.35f * SmoothStep(s.height * 0.7f, s.height, p.y));
  float half = s.height / 2;
  float band = SdRoundRect(p, bandInset, bandInset, s.width - bandInset, half, bandRadius);
  if (band <= 0 && depth > s.rimWidth) {
    float t = Clamp01((p.y - bandInset) / (half - bandInset));
    body = Mix(body, Hex(0xFFFFFF), s.shine * (1 - 0.7f * t));
  }
  float rim = Clamp01(1 - depth / s.rimWidth);
  return Mix(body, s.rim, rim * 0.9f);
}

}  // namespace artwork
