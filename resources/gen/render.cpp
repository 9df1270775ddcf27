/*
 * Turns colour functions into pixels by averaging a kGrid x kGrid set of samples inside each one.
 * Render overwrites the whole image, so it has to run before Composite, which blends a layer over
 * the colours already there. Composite gets each pixel's coverage and colour from SampleLayer, and
 * SamplePoint gives both routes the same sample positions.
 */
#include "render.h"

namespace artwork {

namespace {

Pt SamplePoint(int x, int y, int i, int j) {
  // The half step centres each sample in its cell: with kGrid 6, i = 0 gives x + 0.083 and i = 5
  // gives x + 0.917.
  return {x + (i + 0.5f) / kGrid, y + (j + 0.5f) / kGrid};
}

}  // namespace

void Render(Image& image, const Sampler& sampler) {
  const float n = kGrid * kGrid;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      Rgb sum;
      for (int j = 0; j < kGrid; ++j) {
        for (int i = 0; i < kGrid; ++i) {
          Rgb c = sampler(SamplePoint(x, y, i, j));
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
        }
      }
      image.at(x, y) = Scale(sum, 1.0f / n);
    }
  }
}

Coverage SampleLayer(const Layer& layer, int x, int y) {
  Rgb sum;
  int hits = 0;
  for (int j = 0; j < kGrid; ++j) {
    for (int i = 0; i < kGrid; ++i) {
      if (auto c = layer(SamplePoint(x, y, i, j))) {
        sum = {sum.r + c->r, sum.g + c->g, sum.b + c->b};
        ++hits;
      }
    }
  }
  if (hits == 0) return {};
  // Dividing by hits, not by all samples, keeps edge colours undimmed: 18 hits of 36 give amount
  // 0.5 and the layer's full colour.
  return {float(hits) / (kGrid * kGrid), Scale(sum, 1.0f / hits)};
}

void Composite(Image& image, const Layer& layer, float opacity) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      Coverage c = SampleLayer(layer, x, y);
      if (c.amount > 0) image.at(x, y) = Mix(image.at(x, y), c.colour, c.amount * opacity);
    }
  }
}

}  // namespace artwork
