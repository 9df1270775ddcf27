// Shaped text: clusters of glyphs from HarfBuzz, ordered by FriBiDi inside a
// left-to-right line, with per-unit extents for measuring.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

struct FontFace;

namespace text {

// Whether a character above the Latin blocks is one that needs no shaping.
bool PlainAbove(char32_t ch);
// Whether text with the character needs shaping or reordering. Text without
// any (plain Latin, CJK, symbols...) is measured and drawn one character at
// a time.
inline bool NeedsShaping(char32_t ch) {
  return ch >= 0x300 && !PlainAbove(ch);
}
bool NeedsShaping(std::u16string_view text);

struct ShapedGlyph {
  int slot = 0;        // face slot of the font face
  unsigned index = 0;  // glyph index in that face
  int x = 0;           // from the left edge of its cluster to the glyph's pen
  int y = 0;           // up from the baseline
};

// A run of glyphs that stands for whole characters: the units of a cluster
// are measured, wrapped and drawn together.
struct ShapedCluster {
  int first = 0;  // first UTF-16 unit
  int units = 0;
  int width = 0;
  int glyphBegin = 0, glyphEnd = 0;  // into ShapedText::glyphs
};

struct ShapedText {
  std::vector<ShapedGlyph> glyphs;
  std::vector<ShapedCluster> clusters;  // left to right as drawn
  std::vector<int> extents;             // per unit: width of the logical prefix through its cluster
  int width = 0;
};

// The text shaped with the face. The result stays valid until the next call
// (a few recent texts are kept, as a line is measured, then drawn).
const ShapedText& Shape(FontFace& face, std::u16string_view text);

}  // namespace text
}  // namespace platform
