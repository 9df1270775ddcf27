// The scrollback's lines, their word-wrapping text routine and their layout
// in a view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi.h"
#include "platform/types.h"

struct LineNode {
  std::u16string text;  // empty in the tail node
  platform::COLORREF colour = 0;
  LineNode* next = nullptr;  // newer; null in the tail
  LineNode* prev = nullptr;  // older; null in the oldest
  std::size_t index = 0;     // 0 for the oldest; the tail's index is the line count
};

// The lines of one view, oldest first, ending with the empty tail node. The
// nodes live in a deque, which never moves them: a LineNode pointer stays
// valid for as long as the list lives.
struct LineList {
  std::deque<LineNode> nodes;
  LineNode* head = nullptr;  // oldest
  LineNode* tail = nullptr;  // the empty node after the newest line

  LineList();
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;

  std::size_t LineCount() const { return tail ? tail->index : 0; }
  bool Empty() const { return head == tail; }
  LineNode* Newest() const { return tail ? tail->prev : nullptr; }
  LineNode* At(std::size_t i) { return &nodes[i]; }
};

// DrawText2 modes.
constexpr int DT2_DRAW = 1;
constexpr int DT2_HITTEST = 2;
constexpr int DT2_RUN = 4;

// Rows are one font height; the scrollback's font is 13 pixels, the splash's 12.
constexpr int kScrollbackFontHeight = 13;

int RegisterColorEdit();
platform::HFONT zmien_font(platform::HDC hdc, int height);

// Appends a fresh empty tail to the list (the first node of an empty list).
int ColorEdit_CreateLine(LineList& list);
// Writes the text and colour into the tail node and appends a new tail.
int ColorEdit_AddLine(LineList& list, std::u16string_view text, platform::COLORREF colour);
// Drops every node, the tail included.
int ColorEdit_DeleteAllLines(LineList& list);

// Wraps, draws or hit-tests the first `count` characters of a zero-terminated
// line within `right` pixels, its rows starting at x = `left`. Returns the
// height of the rows, or with DT2_HITTEST the index of the character under
// (pair[0], pair[1]), a point in the same coordinates as the drawing.
int DrawText2(platform::HDC hdc, const char16_t* text, int count, int left, int top, int right, int bottom,
              int pair[2], int flags);
// The same for a line whose end is known.
int DrawText2(platform::HDC hdc, std::u16string_view line, int count, int left, int top, int right,
              int bottom, int pair[2], int flags);

// Laying the lines out in a view: the total height, the line at the bottom
// edge and painting from the bottom up. Wrapped heights are cached for the
// current width and font, with a running sum, so that adding a line costs
// one measure and finding the bottom line a binary search. The cache can be
// switched off to measure everything again, as a check that both agree.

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
