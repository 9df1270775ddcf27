// The client's bitmaps, each drawn from code.
#pragma once

#include "image.h"

namespace artwork {

// Transparent colours of the drawing calls that use the bitmaps.
constexpr Rgb kKeyBlack = Hex(0x000000);
constexpr Rgb kKeyWhite = Hex(0xFFFFFF);
// Background of the suggestion list, behind the tick and cross images.
constexpr Rgb kWhisperBackground = Hex(0xFFFFE0);

Image DrawButtonBase();           // 5202: orange glossy tile, black corners
Image DrawTabTile(bool current);  // 5201 yellow (current tab), 5203 grey

enum class Face { Yellow, Orange, Grey };
Image DrawFaceTile(Face face);  // 5210, 5211, 5212: 21 x 21, black corners

enum class GlyphKind { Slide, Outward, Inward };
// 5204..5209: glyph on white, its edges blended toward the base tile below it.
Image DrawGlyph(GlyphKind kind, bool pressed, const Image& base);

Image DrawTick();   // 502
Image DrawCross();  // 503
// 5213 pressed, 5214 normal: drawn over the thumb built from the current-tab tile.
Image DrawThumb(bool pressed, const Image& tab);

Image DrawTexture();  // 501: 240 x 320
Image DrawSplash();   // 504: 240 x 151

// Deterministic value noise in -1..1 with a feature size of `cell` pixels.
float ValueNoise(float x, float y, float cell, unsigned seed);

}  // namespace artwork
