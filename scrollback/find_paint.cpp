// Painting the search's matches over the lines already painted: the cells
// of every match filled like a marker pen's stroke, the current one in the
// selection's colours, the characters drawn again on top.
#include <algorithm>
#include <string>
#include <vector>

#include "base/diag_log.h"
#include "platform/gdi.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/find.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"ColorEdit_PaintMatches";
// As DrawText2 measures a row: this many characters first, then twice as
// many until the row's end is inside what was measured.
constexpr int kFirstMeasure = 96;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// The characters of the rest from `from` that fit in `width`, with their
// cumulative extents in dx; the same calls as DrawText2's, so the same cut.
int FitOfRest(HDC dc, std::u16string_view line, int from, int width, std::vector<int>& dx) {
  const int rest = static_cast<int>(line.size()) - from;
  int chunk = std::min(rest, kFirstMeasure);
  for (;;) {
    if (chunk < rest && IsHighSurrogate(line[from + chunk - 1])) ++chunk;
    if (dx.size() < static_cast<std::size_t>(chunk) + 1) dx.resize(static_cast<std::size_t>(chunk) + 1);
    int fit = 0;
    if (!GetTextExtentExPoint(dc, line.data() + from, chunk, width, &fit, dx.data(), nullptr)) {
      LogError(u"GetTextExtentExPoint", u"Find_Cells");
      std::fill(dx.begin(), dx.end(), 0);
      return 0;
    }
    if (fit < chunk || chunk == rest) return fit;
    chunk = static_cast<int>(std::min<long long>(rest, 2LL * chunk));
  }
}

// DrawText2's row length: cut after the last blank in the back half of what
// fits, else at the fit, never nothing.
int RowLength(std::u16string_view line, int from, int fit) {
  const int rest = static_cast<int>(line.size()) - from;
  int k = fit;
  if (fit >= rest) {
    k = rest;
  } else {
    for (int i = fit; i >= fit / 2; --i) {
      if (line[from + i] == u' ') {
        k = i + 1;
        break;
      }
    }
  }
  if (k <= 0 && rest > 0) k = (rest > 1 && IsHighSurrogate(line[from])) ? 2 : 1;
  return k;
}

int RowHeight(HDC dc) {
  SIZE size{};
  if (!GetTextExtentPoint32(dc, u"", 0, &size)) LogError(u"GetTextExtentPoint32", u"Find_Cells");
  return size.cy;
}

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

  void Paint(HDC dc, std::u16string_view line, const FindCell& c) const {
    if (brush_ && !FillRect(dc, &c.cell, brush_)) LogError(u"FillRect", kCaller);
    if (SetTextColor(dc, text_) == CLR_INVALID) LogError(u"SetTextColor", kCaller);
    if (!ExtTextOut(dc, c.cell.left, c.cell.top, 0, nullptr, line.data() + c.first,
                    static_cast<UINT>(c.count), nullptr))
      LogError(u"ExtTextOut", kCaller);
  }

 private:
  HBRUSH brush_;
  COLORREF text_;
};

}  // namespace

std::vector<FindCell> Find_Cells(HDC dc, std::u16string_view line, std::size_t start, std::size_t count,
                                 int left, int top, int width) {
  std::vector<FindCell> out;
  const int length = static_cast<int>(line.size());
  const int begin = static_cast<int>(std::min<std::size_t>(start, line.size()));
  const int end = static_cast<int>(std::min<std::size_t>(start + count, line.size()));
  if (begin >= end) return out;
  thread_local std::vector<int> dx;
  const int h = RowHeight(dc);
  int from = 0;
  int y = top;
  while (from < end) {
    const int fit = FitOfRest(dc, line, from, width, dx);
    const int k = RowLength(line, from, fit);
    const int a = std::max(begin, from);
    const int b = std::min(end, from + k);
    if (a < b) {
      const int x0 = left + (a > from ? dx[static_cast<std::size_t>(a - from - 1)] : 0);
      const int x1 = left + dx[static_cast<std::size_t>(b - from - 1)];
      out.push_back({RECT{x0, y, x1, y + h}, static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)});
    }
    from += k;
    y += h;
    if (from >= length) break;
  }
  return out;
}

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
    if (first < k) {
      const WideText chars(node->text);
      for (std::size_t i = first; i < k; ++i) {
        const Look& look = i == st.find.current ? current : mark;
        for (const FindCell& c :
             Find_Cells(dc, chars.view(), ms[i].start, st.find.Length(), text.left, t, WrapWidth(text)))
          look.Paint(dc, chars.view(), c);
      }
    }
    k = first;
    node = node->prev;
    if (!node) break;
    d = e;
    e = t;
  }
  if (SetTextColor(dc, previous) == CLR_INVALID) LogError(u"SetTextColor2", kCaller);
}
