// Button bases, tab tiles and the textured face tiles.
#include <cmath>

#include "artwork.h"
#include "gloss.h"
#include "render.h"

namespace artwork {

namespace {

constexpr int kTile = 20;
constexpr int kFace = 21;
// What shows around a tab's rounded top corners: a light strip colour.
constexpr Rgb kTabStrip = Hex(0xD8D8D8);

// Small brightness change per pixel row: brushed look that survives
// horizontal stretching of a tile's middle columns.
float RowGrain(float y) {
  unsigned row = unsigned(std::floor(y));
  unsigned h = row * 2654435761u ^ 0x5bd1e995u;
  h ^= h >> 13;
  h *= 0x85ebca6bu;
  h ^= h >> 16;
  return float(h & 0xFFFF) / 65535.0f * 2 - 1;
}

}  // namespace

Image DrawButtonBase() {
  const GlossStyle style{Hex(0xFFB347), Hex(0xEC6A08), Hex(0x8A3A00), kTile, kTile};
  Image image(kTile, kTile);
  Render(image, [&](Pt p) {
    float d = SdRoundRect(p, 0, 0, kTile, kTile, 4.5f);
    if (d > 0) return kKeyBlack;
    return GlossAt(p, -d, style, 1.5f, 3.0f);
  });
  return image;
}

Image DrawTabTile(bool current) {
  const GlossStyle yellow{Hex(0xFFF08C), Hex(0xF6C414), Hex(0x94700A), kTile, 18};
  const GlossStyle grey{Hex(0xF2F2F2), Hex(0xBCBCBC), Hex(0x707070), kTile, 18};
  const GlossStyle& style = current ? yellow : grey;
  Image image(kTile, kTile);
  Render(image, [&](Pt p) {
    // The tab is open at the bottom: its outline runs well below the tile.
    float d = SdRoundRect(p, 0, 0, kTile, kTile + 10, 4.0f);
    if (d > 0) return kTabStrip;
    return GlossAt(p, -d, style, 1.5f, 2.5f);
  });
  return image;
}

Image DrawFaceTile(Face face) {
  GlossStyle style;
  switch (face) {
    case Face::Yellow:
      style = {Hex(0xFFE25A), Hex(0xE0A800), Hex(0x805A00), kFace, kFace};
      break;
    case Face::Orange:
      style = {Hex(0xFFAA46), Hex(0xE4600A), Hex(0x823200), kFace, kFace};
      break;
    case Face::Grey:
      style = {Hex(0xECECEC), Hex(0xB8B8B8), Hex(0x707070), kFace, kFace};
      break;
  }
  style.shine = 0.5f;
  Image image(kFace, kFace);
  Render(image, [&](Pt p) {
    float d = SdRoundRect(p, 0, 0, kFace, kFace, 5.0f);
    if (d > 0) return kKeyBlack;
    Rgb c = GlossAt(p, -d, style, 1.5f, 3.5f);
    return Scale(c, 1 + 0.035f * RowGrain(p.y));
  });
  return image;
}

}  // namespace artwork
