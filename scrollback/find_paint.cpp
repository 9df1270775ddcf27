// Painting the search's matches over the lines already painted: the cells
// of every match filled like a marker pen's stroke, the current one in the
// selection's colours, the characters drawn again on top in their own faces.
// The cells come from the layout the lines are drawn and hit-tested with.
#include <algorithm>
#include <vector>

#include "base/diag_log.h"
#include "platform/gdi.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/find.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"ColorEdit_PaintMatches";

// A look: the fill and the colour the characters are drawn in over it.
class Look {
 public:
  Look(COLORREF fill, COLORREF text) : brush_(CreateSolidBrush(fill)), text_(text) {
    if (!brush_) LogError(u"CreateSolidBrush", kCaller);
  }
  ~Look() {
    if (brush_ && !DeleteObject(brush_)) LogError(u"DeleteObject", kCaller);
  }
  Look(const Look&) = delete;
  Look& operator=(const Look&) = delete;

  // Characters [start, start + count) of a line whose rows start at
  // (text.left, top).
  void Paint(HDC dc, const RECT& text, int top, const LineText& line, std::size_t start,
             std::size_t count) const {
    const std::vector<LineCell> cells =
        LineRangeCells(dc, line, start, count, text.left, top, WrapWidth(text));
    if (cells.empty()) return;
    for (const LineCell& c : cells)
      if (brush_ && !FillRect(dc, &c.cell, brush_)) LogError(u"FillRect", kCaller);
    if (SetTextColor(dc, text_) == CLR_INVALID) LogError(u"SetTextColor", kCaller);
    int pair[2] = {static_cast<int>(start), 0};
    DrawLineText(dc, line, static_cast<int>(count), text.left, top, WrapWidth(text), text.bottom, pair,
                 DT2_DRAW | DT2_RUN | DT2_OWN_COLOUR);
  }

 private:
  HBRUSH brush_;
  COLORREF text_;
};

}  // namespace

void ColorEdit_PaintMatches(HDC dc, const RECT& text, ColorEditState& st, BottomLine bottom) {
  const std::vector<FindMatch>& ms = st.find.matches;
  const LineNode* node = bottom.node;
  if (ms.empty() || !node || node == st.lines.tail) return;
  // Matches of lines up to the bottom one; walking up, each line takes its
  // own from the end of that range.
  std::size_t k = static_cast<std::size_t>(
      std::upper_bound(ms.begin(), ms.end(), node->index,
                       [](std::size_t line, const FindMatch& m) { return line < m.line; }) -
      ms.begin());
  const Look mark(kFindMarkColour, kFindMarkTextColour);
  const Look current(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT));
  const COLORREF previous = GetTextColor(dc);
  int e = text.bottom + bottom.overhang;
  int d = text.bottom;
  while (d >= 0 && k > 0) {
    const int t = e - ColorEdit_LineHeight(st.layout, dc, text, st.lines, *node);
    std::size_t first = k;
    while (first > 0 && ms[first - 1].line == node->index) --first;
    for (std::size_t i = first; i < k; ++i)
      (i == st.find.current ? current : mark).Paint(dc, text, t, node->text, ms[i].start, st.find.Length());
    k = first;
    node = node->prev;
    if (!node) break;
    d = e;
    e = t;
  }
  if (SetTextColor(dc, previous) == CLR_INVALID) LogError(u"SetTextColor2", kCaller);
}
