// Laying the lines out in a view: the total height, the line at the bottom
// edge and painting from the bottom up. Wrapped heights are cached for the
// current width and font, with a running sum, so that adding a line costs
// one measure and finding the bottom line a binary search. The cache can be
// switched off to measure everything again, as a check that both agree.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"
#include "scrollback/line_store.h"

struct LineLayout {
  // What the heights were measured for.
  int width = -1;
  platform::TEXTMETRIC font{};  // metrics of the font they were measured in
  bool fontKnown = false;
  int rowHeight = 0;
  // tops[i]: content row of line i's top edge; tops[count]: the total.
  std::vector<std::int64_t> tops{0};
  // Unwrapped width of each line in this font; -1 not yet measured. A line
  // no wider than the view is one row, whatever the view's width.
  std::vector<int> naturalWidths;
  // The heights at the width before the last change, kept for the same
  // font: the input panel toggles the view between two widths, and coming
  // back to one then only measures the lines added since.
  int spareWidth = -1;
  std::vector<std::int64_t> spareTops{0};

  std::size_t MeasuredLines() const { return tops.size() - 1; }
};

// Rows start this far in from the client's left edge: a glyph whose ink
// reaches left of its origin ("j", "T" in the default face) is then not cut
// by the edge. Measuring, drawing and hit-testing all use the same inset.
constexpr int kTextInset = 1;

// The rectangle the rows are laid out in ("text rectangle" below): each row
// starts at its left and wraps to its width, right - left.
inline int WrapWidth(const platform::RECT& text) {
  return text.right - text.left;
}

// On by default; off makes every operation measure every line it needs.
void ColorEdit_SetLayoutCache(bool on);
bool ColorEdit_LayoutCacheOn();

// Brings the cache up to date for the font selected into dc and the width:
// a new width or font drops the heights, new lines are measured.
void ColorEdit_SyncLayout(LineLayout& layout, LineList& lines, platform::HDC dc, int width);
// The wrapped height of one line in the text rectangle.
int ColorEdit_LineHeight(LineLayout& layout, platform::HDC dc, const platform::RECT& text,
                         const LineNode& node);

// Total height of all lines wrapped to the text rectangle's width, measured
// with the font selected into dc.
int ColorEdit_CountHeight(platform::HDC dc, const platform::RECT& text, LineList& lines, LineLayout& layout);

struct BottomLine {
  LineNode* node = nullptr;  // the tail when the list is empty
  int overhang = 0;          // pixels of its bottom edge below the bottom row
};
// `text` is the text rectangle; its bottom is the client's.
BottomLine ColorEdit_FindBottomLine(platform::HDC dc, const platform::RECT& text, LineList& lines, int v,
                                    int total, LineLayout& layout);

// Paints lines from `bottom` upward until one lies wholly above the view.
int ColorEdit_DisplayAllLines(platform::HDC dc, const platform::RECT& text, const LineList& lines,
                              BottomLine bottom, LineLayout& layout);
