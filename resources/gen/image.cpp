/*
 * Does the arithmetic on floating-point colours and allocates the pixels of a picture; values may
 * leave 0..255 on the way, as they are clamped and rounded only in ToByte.
 */
#include "image.h"

#include <algorithm>
#include <cmath>

namespace artwork {

Rgb Mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float f) {
  return {c.r * f, c.g * f, c.b * f};
}

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

float SmoothStep(float e0, float e1, float x) {
  // The two edges must differ, or this divides by zero.
  float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

uint8_t ToByte(float v) {
  return uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

bool SameBytes(Rgb a, Rgb b) {
  // Compares stored values, so 254.6 equals 255.
  return ToByte(a.r) == ToByte(b.r) && ToByte(a.g) == ToByte(b.g) && ToByte(a.b) == ToByte(b.b);
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(size_t(width) * height, fill) {}

}  // namespace artwork
