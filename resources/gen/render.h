// Supersampled rendering: every picture is a colour function of the plane.
#pragma once

#include <functional>
#include <optional>

#include "image.h"
#include "shapes.h"

namespace artwork {

// Pixel (x, y) covers [x, x + 1) x [y, y + 1); samples are taken on a grid inside it.
constexpr int kGrid = 6;

using Sampler = std::function<Rgb(Pt)>;
// A layer answers nothing where it leaves the picture below untouched.
using Layer = std::function<std::optional<Rgb>(Pt)>;

struct Coverage {
  float amount = 0;  // share of the pixel's samples that the layer covers
  Rgb colour;        // average colour of the covered samples
};

void Render(Image& image, const Sampler& sampler);
Coverage SampleLayer(const Layer& layer, int x, int y);
// Blends a layer over the picture, anti-aliased by its coverage.
void Composite(Image& image, const Layer& layer, float opacity = 1.0f);

}  // namespace artwork
