// A view's lines: the store, oldest to newest with an empty tail, and their
// layout: total height, bottom line, bottom-up painting.
#include "scrollback/line_store.h"

#include <algorithm>
#include <limits>

#include "base/diag_log.h"
#include "platform/gdi.h"

using namespace platform;

// The store.

LineList::LineList() {
  ColorEdit_CreateLine(*this);
}

int ColorEdit_CreateLine(LineList& list) {
  LineNode& node = list.nodes.emplace_back();
  node.prev = list.tail;
  node.index = list.tail ? list.tail->index + 1 : 0;
  if (list.tail) list.tail->next = &node;
  list.tail = &node;
  if (!list.head) list.head = &node;
  return 1;
}

int ColorEdit_AddLine(LineList& list, std::u16string_view text, platform::COLORREF colour) {
  LineNode* node = list.tail;
  node->text.assign(text);
  node->colour = colour;
  return ColorEdit_CreateLine(list);
}

int ColorEdit_DeleteAllLines(LineList& list) {
  list.nodes.clear();
  list.head = nullptr;
  list.tail = nullptr;
  return 1;
}

// The layout.

namespace {

bool g_cacheOn = true;

int Measure(HDC dc, int width, const LineNode& node) {
  return DrawText2(dc, std::u16string_view(node.text), static_cast<int>(node.text.size()), 0, 0, width, 0,
                   nullptr, 0);
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool SameMetrics(const TEXTMETRIC& a, const TEXTMETRIC& b) {
  return a.tmHeight == b.tmHeight && a.tmAscent == b.tmAscent && a.tmDescent == b.tmDescent &&
         a.tmInternalLeading == b.tmInternalLeading && a.tmExternalLeading == b.tmExternalLeading &&
         a.tmAveCharWidth == b.tmAveCharWidth && a.tmMaxCharWidth == b.tmMaxCharWidth &&
         a.tmWeight == b.tmWeight;
}

int RowHeight(HDC dc) {
  SIZE size;
  if (!GetTextExtentPoint32(dc, u"", 0, &size)) return 0;
  return size.cy;
}

int NaturalWidth(HDC dc, const std::u16string& text) {
  SIZE size;
  if (!GetTextExtentPoint32(dc, text.data(), static_cast<int>(text.size()), &size)) return -1;
  return size.cx;
}

// A line no wider than the view takes one row; only wider ones are wrapped.
int HeightAtWidth(LineLayout& layout, HDC dc, const LineNode& node) {
  if (node.text.empty()) return 0;
  if (layout.naturalWidths.size() <= node.index) layout.naturalWidths.resize(node.index + 1, -1);
  int& natural = layout.naturalWidths[node.index];
  if (natural < 0) natural = NaturalWidth(dc, node.text);
  if (natural >= 0 && natural <= layout.width && layout.rowHeight > 0) return layout.rowHeight;
  return Measure(dc, layout.width, node);
}

}  // namespace

void ColorEdit_SetLayoutCache(bool on) {
  g_cacheOn = on;
}
bool ColorEdit_LayoutCacheOn() {
  return g_cacheOn;
}

void ColorEdit_SyncLayout(LineLayout& layout, LineList& lines, HDC dc, int width) {
  TEXTMETRIC tm;
  if (!GetTextMetrics(dc, &tm)) LogError(u"GetTextMetrics", u"ColorEdit_SyncLayout");
  if (!layout.fontKnown || !SameMetrics(layout.font, tm)) {
    layout.fontKnown = true;
    layout.font = tm;
    layout.naturalWidths.clear();
    layout.width = -1;
    layout.spareWidth = -1;
    layout.spareTops.assign(1, 0);
  }
  if (layout.width != width) {
    std::swap(layout.width, layout.spareWidth);
    std::swap(layout.tops, layout.spareTops);
    if (layout.width != width) {
      layout.width = width;
      layout.tops.assign(1, 0);
    }
    layout.rowHeight = RowHeight(dc);
  }
  const std::size_t count = lines.LineCount();
  for (std::size_t i = layout.MeasuredLines(); i < count; ++i)
    layout.tops.push_back(layout.tops.back() + HeightAtWidth(layout, dc, *lines.At(i)));
}

int ColorEdit_LineHeight(LineLayout& layout, HDC dc, const RECT& text, const LineNode& node) {
  if (g_cacheOn && layout.width == WrapWidth(text) && node.index < layout.MeasuredLines())
    return static_cast<int>(layout.tops[node.index + 1] - layout.tops[node.index]);
  return Measure(dc, WrapWidth(text), node);
}

int ColorEdit_CountHeight(HDC dc, const RECT& text, LineList& lines, LineLayout& layout) {
  if (g_cacheOn) {
    ColorEdit_SyncLayout(layout, lines, dc, WrapWidth(text));
    return ClampToInt(layout.tops.back());
  }
  std::int64_t sum = 0;
  for (LineNode* node = lines.Newest(); node; node = node->prev) sum += Measure(dc, WrapWidth(text), *node);
  return ClampToInt(sum);
}

BottomLine ColorEdit_FindBottomLine(HDC dc, const RECT& text, LineList& lines, int v, int total,
                                    LineLayout& layout) {
  BottomLine out{lines.tail, 0};
  if (lines.Empty()) return out;
  if (total <= v) return {lines.Newest(), 0};
  if (g_cacheOn) {
    ColorEdit_SyncLayout(layout, lines, dc, WrapWidth(text));
    // Bottom edges count down from `total`: line i's top is tops[i] + delta.
    const std::int64_t delta = static_cast<std::int64_t>(total) - layout.tops.back();
    const std::size_t count = lines.LineCount();
    auto end = layout.tops.begin() + static_cast<std::ptrdiff_t>(count);
    auto it = std::upper_bound(layout.tops.begin(), end, static_cast<std::int64_t>(v) - delta);
    const std::size_t i =
        it == layout.tops.begin() ? 0 : static_cast<std::size_t>(it - layout.tops.begin()) - 1;
    return {lines.At(i), ClampToInt(layout.tops[i + 1] + delta - v)};
  }
  std::int64_t bottom = total;
  for (LineNode* node = lines.Newest(); node; node = node->prev) {
    out = {node, ClampToInt(bottom - v)};
    bottom -= Measure(dc, WrapWidth(text), *node);
    if (bottom <= v) break;
  }
  return out;
}

int ColorEdit_DisplayAllLines(HDC dc, const RECT& text, const LineList& lines, BottomLine bottom,
                              LineLayout& layout) {
  LineNode* node = bottom.node;
  if (!node || node == lines.tail) return 1;
  int e = text.bottom + bottom.overhang;
  int d = text.bottom;
  while (d >= 0) {
    const int t = e - ColorEdit_LineHeight(layout, dc, text, *node);
    if (SetTextColor(dc, node->colour) == CLR_INVALID)
      LogError(u"SetTextColor", u"ColorEdit_DisplayAllLines");
    int pair[2] = {0, 0};
    DrawText2(dc, std::u16string_view(node->text), static_cast<int>(node->text.size()), text.left, t,
              WrapWidth(text), text.bottom, pair, DT2_DRAW);
    node = node->prev;
    if (!node) break;
    d = e;
    e = t;
  }
  return 1;
}
