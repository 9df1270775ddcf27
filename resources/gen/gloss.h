// The shared look of the glossy tiles: gradient body, highlight band, darker rim.
#pragma once

#include "image.h"
#include "shapes.h"

namespace artwork {

struct GlossStyle {
  Rgb top;     // body colour at the top edge
  Rgb bottom;  // body colour at the bottom edge
  Rgb rim;     // colour of the outline
  float width = 20;
  float height = 20;  // height over which the body gradient runs
  float rimWidth = 1.4f;
  float shine = 0.6f;  // white mixed in at the top of the highlight band
};

// Colour of a point inside a tile; `depth` is how far inside the outline it lies.
Rgb GlossAt(Pt p, float depth, const GlossStyle& style, float bandInset, float bandRadius);

}  // namespace artwork
