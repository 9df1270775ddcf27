// The options dialog's background texture and the noise it is made of.
#include <cmath>

#include "artwork.h"
#include "render.h"

namespace artwork {

namespace {

// Gives a lattice point a repeatable value from -1 to 1, so the same seed draws the same picture.
// Unsigned arithmetic lets the products wrap without undefined behaviour.
float Hash(int x, int y, unsigned seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return float(h & 0xFFFFFF) / float(0xFFFFFF) * 2 - 1;
}

}  // namespace

float ValueNoise(float x, float y, float cell, unsigned seed) {
  float fx = x / cell, fy = y / cell;
  // floor, unlike a plain cast, keeps tx and ty within 0 to 1 for negative coordinates too: fx =
  // -0.25 gives ix = -1 and tx = 0.75.
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // This easing is flat at 0 and 1, so neighbouring cells meet without visible creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
  float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

Image DrawTexture() {
  constexpr int kWidth = 240, kHeight = 320;
  const Rgb paper = Hex(0xEEEBE3);
  Image image(kWidth, kHeight);
  Render(image, [&](Pt p) {
    float grain = 0.6f * ValueNoise(p.x, p.y, 1.5f, 7) + 0.4f * ValueNoise(p.x, p.y, 9, 11);
    float cloud = ValueNoise(p.x, p.y, 48, 3);
    // A fine diagonal weave, barely visible.
    int diagonal = (int(std::floor(p.x)) + int(std::floor(p.y))) % 6;
    // The stripes repeat every 6 pixels along x + y: one light, one dark three pixels on, the
    // other four neutral.
    float weave = diagonal == 0 ? 1.0f : (diagonal == 3 ? -1.0f : 0.0f);
    // The variations are small fractions around 1; the last term darkens the paper steadily by up
    // to 3 % towards the bottom.
    float light = 1 + 0.02f * grain + 0.025f * cloud + 0.012f * weave - 0.03f * (p.y / kHeight);
    Rgb c = Scale(paper, light);
    return Mix(c, Hex(0xF4E6C8), 0.15f * Clamp01(cloud + 0.3f));
  });
  return image;
}

}  // namespace artwork
