// A floating-point RGB picture and the colour arithmetic the artwork uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artwork {

// Channels in 0..255, kept as floats until the picture is written.
struct Rgb {
  float r = 0, g = 0, b = 0;
};

constexpr Rgb Hex(uint32_t rrggbb) {
  return {float((rrggbb >> 16) & 0xFF), float((rrggbb >> 8) & 0xFF), float(rrggbb & 0xFF)};
}

Rgb Mix(Rgb a, Rgb b, float t);  // t = 0 gives a, 1 gives b
Rgb Scale(Rgb c, float f);       // multiplies every channel, clamped later
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// One 8-bit channel value as it will be stored.
uint8_t ToByte(float v);
bool SameBytes(Rgb a, Rgb b);

class Image {
 public:
  Image(int width, int height, Rgb fill = {});
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb& at(int x, int y) { return pixels_[std::size_t(y) * width_ + x]; }
  const Rgb& at(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }

 private:
  int width_;
  int height_;
  std::vector<Rgb> pixels_;
};

}  // namespace artwork
