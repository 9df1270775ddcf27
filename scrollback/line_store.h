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

#include "base/irc_format.h"
#include "platform/gdi.h"
#include "platform/types.h"

// A run of a styled line's text in one look; a link is drawn underlined.
struct LineSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  IrcStyle style;
  bool link = false;
};

// A line's text as the store keeps it: one record in the list's text
// chunks, a 4-byte header (length << 2 | styled << 1 | wide) then the
// characters, one byte each when every one is below U+0100, else UTF-16.
// A styled line (formatting codes or an address) has its spans after the
// characters: a 4-byte count, then 13 bytes each. Null for an empty line.
class LineText {
 public:
  LineText() = default;
  explicit LineText(const std::byte* record) : record_(record) {}

  std::size_t size() const;
  bool empty() const { return size() == 0; }
  char16_t operator[](std::size_t i) const;
  // Characters [from, from + count) appended to out as UTF-16.
  void AppendTo(std::u16string& out, std::size_t from, std::size_t count) const;
  std::u16string str() const;
  operator std::u16string() const { return str(); }
  // The characters in place when they are stored as UTF-16, else null.
  const char16_t* Wide() const;
  const unsigned char* Narrow() const;
  // Plain lines, the most, carry no spans and are drawn in one run.
  bool Styled() const;
  // The spans of a styled line, in order and covering it; out is cleared.
  void Spans(std::vector<LineSpan>& out) const;

 private:
  std::uint32_t Header() const;
  const std::byte* record_ = nullptr;
};

// A line's text as UTF-16 for the text routines: in place when stored so,
// otherwise widened into a buffer of its own (on the stack for short lines).
class WideText {
 public:
  explicit WideText(const LineText& text);
  WideText(const WideText&) = delete;
  WideText& operator=(const WideText&) = delete;
  std::u16string_view view() const { return view_; }
  int size() const { return static_cast<int>(view_.size()); }

 private:
  char16_t small_[160];
  std::u16string large_;
  std::u16string_view view_;
};

struct LineNode {
  LineText text;  // empty in the tail node
  platform::COLORREF colour = 0;
  LineNode* next = nullptr;  // newer; null in the tail
  LineNode* prev = nullptr;  // older; null in the oldest held
  // The line's number in the list: 0 for the first ever added, dropped
  // lines counted; the tail's is the number of lines added.
  std::size_t index = 0;
};

// The texts of a list's lines, in chunks filled in the order lines come:
// the oldest lines leave first, so a chunk is freed once its newest line is
// gone. No allocation per line.
class TextArena {
 public:
  // Room for `bytes` (2-byte aligned) holding the text of line number
  // `line`; null when no memory is left.
  std::byte* Allocate(std::size_t bytes, std::size_t line);
  // Frees the chunks that hold only lines numbered below `first`.
  void Release(std::size_t first);
  void Clear();
  std::size_t Chunks() const { return chunks_.size(); }

 private:
  struct Chunk {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
    std::size_t used = 0;
    std::size_t newest = 0;  // number of the newest line with text here
  };
  std::deque<Chunk> chunks_;
  std::size_t nextSize_ = 0;
};

// The lines of one view, oldest first, ending with the empty tail node. The
// nodes live in a deque, which never moves them: a LineNode pointer stays
// valid until its line is dropped or the list is freed.
struct LineList {
  std::deque<LineNode> nodes;  // the front is the oldest held line
  TextArena texts;
  LineNode* head = nullptr;  // oldest held
  LineNode* tail = nullptr;  // the empty node after the newest line

  LineList();
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;

  // Lines added since the list was made, dropped ones included.
  std::size_t LineCount() const { return tail ? tail->index : 0; }
  // Lines held now; the layout counts these.
  std::size_t Held() const { return tail ? tail->index - head->index : 0; }
  // Where a held line stands: 0 the oldest held.
  std::size_t Position(const LineNode& node) const { return node.index - head->index; }
  bool Empty() const { return head == tail; }
  LineNode* Newest() const { return tail ? tail->prev : nullptr; }
  LineNode* At(std::size_t i) { return &nodes[i]; }  // by position
};

// DrawText2 modes.
constexpr int DT2_DRAW = 1;
constexpr int DT2_HITTEST = 2;
constexpr int DT2_RUN = 4;
// With DT2_DRAW, a styled line's spans all in dc's text colour, each in its
// own face, without their fills: the text over a mark of another colour.
constexpr int DT2_OWN_COLOUR = 8;

// Rows are one font height; the scrollback's font is 13 pixels, the splash's 12.
constexpr int kScrollbackFontHeight = 13;

int RegisterColorEdit();
platform::HFONT zmien_font(platform::HDC hdc, int height);

// Appends a fresh empty tail to the list (the first node of an empty list).
int ColorEdit_CreateLine(LineList& list);
// Writes the text and colour into the tail node and appends a new tail.
// Formatting codes are read out of the text and kept as its spans.
int ColorEdit_AddLine(LineList& list, std::u16string_view text, platform::COLORREF colour);
// Drops every node, the tail included.
int ColorEdit_DeleteAllLines(LineList& list);
// Drops the `count` oldest lines (fewer when fewer are held).
void ColorEdit_DropOldest(LineList& list, std::size_t count);

// Wraps, draws or hit-tests the first `count` characters of a zero-terminated
// line within `right` pixels, its rows starting at x = `left`. Returns the
// height of the rows, or with DT2_HITTEST the index of the character under
// (pair[0], pair[1]), a point in the same coordinates as the drawing.
int DrawText2(platform::HDC hdc, const char16_t* text, int count, int left, int top, int right, int bottom,
              int pair[2], int flags);
// The same for a line whose end is known.
int DrawText2(platform::HDC hdc, std::u16string_view line, int count, int left, int top, int right,
              int bottom, int pair[2], int flags);
// The same for a stored line: a plain one as above, a styled one span by
// span, each in its own font and colours (styled_text.cpp). The text colour
// of dc is the line's own; the background mode is left as it was found.
int DrawLineText(platform::HDC hdc, const LineText& line, int count, int left, int top, int right, int bottom,
                 int pair[2], int flags);
// The character of a stored line under (x, y), its rows laid out as
// DrawLineText lays them out; -1 when the point is on none.
int LineCharAt(platform::HDC hdc, const LineText& line, int left, int top, int right, int x, int y);
// A stretch of a line on one of its rows: the rectangle its characters
// take and which characters those are.
struct LineCell {
  platform::RECT cell;
  std::size_t first = 0;
  std::size_t count = 0;
};
// The cells of characters [start, start + count) of a stored line, its rows
// laid out as DrawLineText lays them out within `right` pixels from (left,
// top), with the extents LineCharAt hit-tests: one per row the range is on.
std::vector<LineCell> LineRangeCells(platform::HDC hdc, const LineText& line, std::size_t start,
                                     std::size_t count, int left, int top, int right);
// The same for plain text, laid out as DrawText2 lays it out.
std::vector<LineCell> TextRangeCells(platform::HDC hdc, std::u16string_view line, std::size_t start,
                                     std::size_t count, int left, int top, int right);
// The unwrapped width of a stored line in the font selected into dc; -1
// when it cannot be measured.
int LineNaturalWidth(platform::HDC hdc, const LineText& line);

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
  // Entries are by position in the list (0 the oldest held line).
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
                         const LineList& lines, const LineNode& node);
// The wrapped height of the `count` oldest lines, before they are dropped.
std::int64_t ColorEdit_OldestHeight(platform::HDC dc, const platform::RECT& text, LineList& lines,
                                    LineLayout& layout, std::size_t count);
// The layout's entries of the `count` oldest lines dropped with them: the
// heights of the rest stay, their tops counted from the new oldest line.
void ColorEdit_DropLayout(LineLayout& layout, std::size_t count);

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
