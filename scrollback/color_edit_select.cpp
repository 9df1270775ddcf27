// Painting a drag's selection. Lines are painted from the bottom up, so the
// first endpoint met is the later one in the text; the background mode
// carries the state from line to line: opaque inside the selection (the text
// background filled with the highlight colour), transparent outside.
#include "base/diag_log.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"

using namespace platform;

namespace {

// One line's rows in view coordinates: top t and bottom e, left and right
// those of the text rectangle.
using Band = RECT;

bool OnBand(const Band& band, int y) {
  return band.top < y && y < band.bottom;
}

int Length(const LineNode& line) {
  return static_cast<int>(line.text.size());
}

void DrawWhole(HDC dc, const Band& band, const LineNode& line) {
  int pair[2] = {0, 0};
  DrawLineText(dc, line.text, Length(line), band.left, band.top, WrapWidth(band), band.bottom, pair,
               DT2_DRAW);
}

void DrawPart(HDC dc, const Band& band, const LineNode& line, int start, int count) {
  int pair[2] = {start, 0};
  DrawLineText(dc, line.text, count, band.left, band.top, WrapWidth(band), band.bottom, pair,
               DT2_DRAW | DT2_RUN);
}

int HitIndex(HDC dc, const Band& band, const LineNode& line, int x, int y) {
  int pair[2] = {x, y};
  return DrawLineText(dc, line.text, Length(line), band.left, band.top, WrapWidth(band), band.bottom, pair,
                      DT2_HITTEST);
}

void SetMode(HDC dc, int mode, const char16_t* caller) {
  if (!SetBkMode(dc, mode)) LogError(u"SetBkMode", caller);
}

int ReadMode(HDC dc, const char16_t* caller) {
  const int mode = GetBkMode(dc);
  if (!mode) LogError(u"GetBkMode", caller);
  return mode;
}

void RecordStart(HWND hwnd, const LineNode& line, int index) {
  SendMessage(hwnd, UM_SELSTART, reinterpret_cast<WPARAM>(&line), index);
}

// A line holding one endpoint, at character k.
int ColorEdit_ChangeLineHighlight(HWND hwnd, HDC dc, const Band& band, const LineNode& line, int x, int y) {
  constexpr char16_t kCaller[] = u"ColorEdit_ChangeLineHighlight";
  const int k = HitIndex(dc, band, line, x, y);
  const int mode = ReadMode(dc, kCaller);
  if (mode == TRANSPARENT) {  // the later endpoint: the selection lies above it
    DrawWhole(dc, band, line);
    SetMode(dc, OPAQUE, kCaller);
    DrawPart(dc, band, line, 0, k);
    return k;
  }
  if (mode == OPAQUE) {  // the earlier endpoint: the selection starts here
    DrawPart(dc, band, line, k, Length(line) - k);
    SetMode(dc, TRANSPARENT, kCaller);
    RecordStart(hwnd, line, k);
    DrawWhole(dc, band, line);
    return Length(line) - k;
  }
  return 0;
}

int ColorEdit_ChangeHighlight(HWND hwnd, HDC dc, const Band& band, const LineNode& line, int ax, int ay,
                              int x, int y) {
  constexpr char16_t kCaller[] = u"ColorEdit_ChangeHighlight";
  const bool anchorHere = OnBand(band, ay);
  const bool pointHere = OnBand(band, y);
  if (!anchorHere && !pointHere) {
    const int mode = ReadMode(dc, kCaller);
    DrawWhole(dc, band, line);
    return mode == OPAQUE ? Length(line) : 0;
  }
  if (anchorHere != pointHere)
    return anchorHere ? ColorEdit_ChangeLineHighlight(hwnd, dc, band, line, ax, ay)
                      : ColorEdit_ChangeLineHighlight(hwnd, dc, band, line, x, y);
  SetMode(dc, TRANSPARENT, kCaller);
  DrawWhole(dc, band, line);
  const int a = HitIndex(dc, band, line, ax, ay);
  const int b = HitIndex(dc, band, line, x, y);
  SetMode(dc, OPAQUE, kCaller);
  if (a < b) DrawPart(dc, band, line, a, b - a);
  if (b < a) DrawPart(dc, band, line, b, a - b);
  SetMode(dc, TRANSPARENT, kCaller);
  RecordStart(hwnd, line, a < b ? a : b);
  return a < b ? b - a : a - b;
}

// Walks the visible lines bottom-up as the plain painting does. Lines wholly
// above the view hold no endpoint and count for nothing. When the walk ends
// inside the selection (its other end lay on no painted row), the selection
// starts at the first character of the topmost highlighted line.
int ColorEdit_HighlightLines(HWND hwnd, HDC dc, const RECT& text, ColorEditState& st, BottomLine bottom,
                             int ax, int ay, int x, int y) {
  constexpr char16_t kCaller[] = u"ColorEdit_HighlightLines";
  SetMode(dc, TRANSPARENT, kCaller);
  const LineNode* node = bottom.node;
  const LineNode* topmostSelected = nullptr;
  int sum = 0;
  int e = text.bottom + bottom.overhang;
  int d = text.bottom;
  while (node && node != st.lines.tail && d >= 0) {
    const int t = e - ColorEdit_LineHeight(st.layout, dc, text, st.lines, *node);
    if (SetTextColor(dc, node->colour) == CLR_INVALID) LogError(u"SetTextColor", kCaller);
    const int count =
        ColorEdit_ChangeHighlight(hwnd, dc, Band{text.left, t, text.right, e}, *node, ax, ay, x, y);
    if (e > 0) {
      sum += count;
      if (GetBkMode(dc) == OPAQUE) topmostSelected = node;
    }
    node = node->prev;
    d = e;
    e = t;
  }
  if (GetBkMode(dc) == OPAQUE && topmostSelected) RecordStart(hwnd, *topmostSelected, 0);
  SetMode(dc, TRANSPARENT, kCaller);
  return sum;
}

}  // namespace

int ColorEdit_SelectText(HWND hwnd, ColorEditState& st, int v, int total, int anchorX, int anchorY, int x,
                         int y) {
  constexpr char16_t kCaller[] = u"ColorEdit_SelectText";
  const RECT text = ColorEdit_TextRect(hwnd, st, kCaller);
  ScopedViewFont font(st.backDC, kCaller);
  const BottomLine bottom = ColorEdit_FindBottomLine(st.backDC, text, st.lines, v, total, st.layout);
  ColorEdit_RefreshBackground(hwnd, st.backDC);
  if (st.dirty) {
    st.dirty = false;
    ColorEdit_SetScrollBar(hwnd, st.pos, st.Height(), 0, st.total);
  }
  if (st.lines.Empty()) return 0;
  return ColorEdit_HighlightLines(hwnd, st.backDC, text, st, bottom, anchorX, anchorY, x, y);
}
