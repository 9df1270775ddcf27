// Where the list view's rows, columns and cells are, what lies under a
// point, and scrolling.
#include <algorithm>

#include "controls/listview_state.h"
#include "platform/scrollbar.h"

namespace platform::controls::lv {
namespace {

// PaintFrame uses the same test. The two must agree, since the inset made in Measure is the place
// where the frame is drawn.
bool HasFrame(HWND hwnd) {
  const LONG_PTR ex = GetWindowLong(hwnd, GWL_EXSTYLE);
  return (StyleOf(hwnd) & WS_BORDER) || (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
}

// Rounds down where C++ division rounds towards zero: -1 by 100 gives -1, not 0, and -100 also
// gives -1. The divisor must be positive.
int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

// Works everything out afresh from the window and the state. The result is a snapshot: scrolling
// sideways changes originX and a scroll bar changes the client area, so measure again after
// either.
Geometry Measure(HWND hwnd, const State& s) {
  Geometry g;
  g.report = IsReport(hwnd);
  GetClientRect(hwnd, &g.inner);
  // Taken before the frame is cut off, so horizontal scrolling reckons with the full client width.
  g.scrollWidth = std::max<int>(0, g.inner.right - g.inner.left);
  if (HasFrame(hwnd)) InflateRect(&g.inner, -1, -1);
  // In a tiny window the inset can cross the edges over; an empty rectangle keeps the later widths
  // from going negative.
  if (g.inner.right < g.inner.left) g.inner.right = g.inner.left;
  if (g.inner.bottom < g.inner.top) g.inner.bottom = g.inner.top;
  if (s.smallImages) ImageList_GetIconSize(s.smallImages, &g.iconWidth, &g.iconHeight);
  // Text 13 high with icons 16 high gives rows of 18. The extra 2 also avoids a division by zero
  // when both heights are 0.
  g.rowHeight = std::max(s.textHeight, g.iconHeight) + 2;
  if (IsOwnerDraw(hwnd) && s.measuredHeight > 0) g.rowHeight = s.measuredHeight;
  const bool header = g.report && !(StyleOf(hwnd) & LVS_NOCOLUMNHEADER);
  g.headerHeight = header ? s.textHeight + 4 : 0;
  g.rowsTop = g.inner.top + g.headerHeight;
  // At least one, because items are placed by dividing by this number.
  g.rowsPerColumn = std::max(1, (g.inner.bottom - g.inner.top) / g.rowHeight);
  g.columnWidth = s.listColumnWidth > 0 ? s.listColumnWidth : kDefaultListColumnWidth;
  // Only a report scrolls by pixels; the plain list moves by whole columns through leftColumn.
  g.originX = g.inner.left - (g.report ? s.scrollX : 0);
  return g;
}

int ColumnWidth(const State& s, int column) {
  if (column < 0 || column >= static_cast<int>(s.columns.size())) return 0;
  return s.columns[static_cast<std::size_t>(column)].width;
}

int TotalColumnsWidth(const State& s) {
  int total = 0;
  for (const Column& c : s.columns) total += c.width;
  return total;
}

// The horizontal scroll is already in originX, so the result may lie left of the view. An index
// past the end gives the right edge of the last column.
int ColumnLeft(const Geometry& g, const State& s, int column) {
  int x = g.originX;
  for (int c = 0; c < column && c < static_cast<int>(s.columns.size()); ++c)
    x += s.columns[static_cast<std::size_t>(c)].width;
  return x;
}

// The result is not clipped: items scrolled out of view get coordinates outside the inner area.
RECT ItemBounds(const Geometry& g, const State& s, int item) {
  if (g.report) {
    const int y = g.rowsTop + (item - s.top) * g.rowHeight;
    return RECT{g.originX, y, g.originX + TotalColumnsWidth(s), y + g.rowHeight};
  }
  // With 10 rows per column and leftColumn 1, item 23 is in column 2, shown as the second one
  // (offset 1), at row 3.
  const int column = item / g.rowsPerColumn - s.leftColumn;
  const int row = item % g.rowsPerColumn;
  const int x = g.inner.left + column * g.columnWidth;
  const int y = g.inner.top + row * g.rowHeight;
  return RECT{x, y, x + g.columnWidth, y + g.rowHeight};
}

RECT CellRect(const Geometry& g, const State& s, int item, int column) {
  RECT r = ItemBounds(g, s, item);
  if (!g.report) return r;
  r.left = ColumnLeft(g, s, column);
  r.right = r.left + ColumnWidth(s, column);
  return r;
}

namespace {
bool CellHasIcon(const Geometry& g, const State& s, int item, int column) {
  if (!s.smallImages) return false;
  if (column == 0) return true;  // the first column keeps room for the item's image
  // Other columns need the extended style as well as an image of their own, so their text
  // otherwise starts at the cell's edge.
  if (!(s.exStyle & LVS_EX_SUBITEMIMAGES) || !s.Valid(item)) return false;
  const auto& cells = s.items[static_cast<std::size_t>(item)].cells;
  return column < static_cast<int>(cells.size()) && cells[static_cast<std::size_t>(column)].image >= 0 &&
         g.iconWidth > 0;
}
}  // namespace

// Without an icon the result has no width but still sits at the cell's left edge; LabelRect relies
// on that to tell the two cases apart.
RECT IconRect(const Geometry& g, const State& s, int item, int column) {
  RECT cell = CellRect(g, s, item, column);
  if (!CellHasIcon(g, s, item, column)) return RECT{cell.left, cell.top, cell.left, cell.bottom};
  // Both edges are held to the cell's right side, so a narrow column cuts the icon room short
  // instead of spilling into the next column.
  const int left = std::min<int>(cell.left + kCellPadding, cell.right);
  return RECT{left, cell.top, std::min<int>(left + g.iconWidth, cell.right), cell.bottom};
}

RECT LabelRect(const Geometry& g, const State& s, int item, int column) {
  RECT cell = CellRect(g, s, item, column);
  RECT icon = IconRect(g, s, item, column);
  cell.left = icon.right > icon.left ? std::min<int>(icon.right + kCellPadding, cell.right) : cell.left;
  return cell;
}

RECT SelectBounds(const Geometry& g, const State& s, int item) {
  if (!g.report) return ItemBounds(g, s, item);
  RECT r = CellRect(g, s, item, 0);
  return r;
}

// Counts whole columns only: 250 pixels with columns of 100 give 2, though part of a third can be
// seen.
int VisibleColumns(const Geometry& g) {
  return std::max(1, (g.inner.right - g.inner.left) / g.columnWidth);
}

// Counts rows that fit completely, so that paging skips nothing: 95 pixels with rows of 20 give 4.
int CountPerPage(const Geometry& g, const State&) {
  if (g.report) return std::max(1, (g.inner.bottom - g.rowsTop) / g.rowHeight);
  return g.rowsPerColumn * VisibleColumns(g);
}

int FirstVisible(const Geometry& g, const State& s) {
  return g.report ? s.top : s.leftColumn * g.rowsPerColumn;
}

// Gives the index after the last item in view, counting a row or column that is only partly shown:
// 95 pixels with rows of 20 give five rows here.
int LastVisible(const Geometry& g, const State& s) {
  int last = 0;
  if (g.report) {
    last = s.top + (g.inner.bottom - g.rowsTop + g.rowHeight - 1) / g.rowHeight;
  } else {
    const int columns = (g.inner.right - g.inner.left + g.columnWidth - 1) / g.columnWidth;
    last = (s.leftColumn + columns) * g.rowsPerColumn;
  }
  return std::min(last, s.Count());
}

// Returns -1 without a header, outside its band, and over the blank part after the last column. A
// column of width 0 cannot be hit.
int HeaderColumnAt(const Geometry& g, const State& s, POINT pt) {
  if (g.headerHeight == 0 || pt.y < g.inner.top || pt.y >= g.rowsTop) return -1;
  for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
    const int left = ColumnLeft(g, s, c);
    if (pt.x >= left && pt.x < left + ColumnWidth(s, c)) return c;
  }
  return -1;
}

Hit HitAt(const Geometry& g, const State& s, POINT pt, bool wholeRow) {
  Hit hit;
  UINT outside = 0;
  if (pt.x < g.inner.left) outside |= LVHT_TOLEFT;
  if (pt.x >= g.inner.right) outside |= LVHT_TORIGHT;
  if (pt.y < g.rowsTop) outside |= LVHT_ABOVE;
  if (pt.y >= g.inner.bottom) outside |= LVHT_BELOW;
  // Points outside end here, so the divisions below work on offsets that are not negative. The
  // header counts as above the rows.
  if (outside) {
    hit.flags = outside;
    return hit;
  }
  int item = -1;
  if (g.report) {
    item = s.top + (pt.y - g.rowsTop) / g.rowHeight;
  } else {
    const int column = s.leftColumn + FloorDiv(pt.x - g.inner.left, g.columnWidth);
    // With leftColumn 1, 10 rows per column, columns of 100 and rows of 20, a point 130 across and
    // 45 down is in column 2, row 2: item 22.
    item = column * g.rowsPerColumn + (pt.y - g.inner.top) / g.rowHeight;
  }
  if (!s.Valid(item)) return hit;
  int sub = 0;
  if (g.report) {
    sub = -1;
    for (int c = 0; c < static_cast<int>(s.columns.size()); ++c) {
      const int left = ColumnLeft(g, s, c);
      if (pt.x >= left && pt.x < left + ColumnWidth(s, c)) {
        sub = c;
        break;
      }
    }
    // Beyond the last column nothing is hit, even with wholeRow; without it only the first column
    // counts.
    if (sub < 0 || (sub > 0 && !wholeRow)) return hit;
  }
  const RECT icon = IconRect(g, s, item, sub);
  hit.item = item;
  hit.subItem = sub;
  hit.flags = PtInRect(&icon, pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  return hit;
}

namespace {

// Columns 300 wide in a view of 240 can scroll by 60.
int MaxScrollX(const Geometry& g, const State& s) {
  return std::max(0, TotalColumnsWidth(s) - g.scrollWidth);
}

// Rounds up for a last column that is not full: 23 items at 10 each need 3.
int ItemColumns(const Geometry& g, const State& s) {
  return (s.Count() + g.rowsPerColumn - 1) / g.rowsPerColumn;
}

// Changes only the state and leaves the scroll bars alone, which lets SyncScrollBars call it in
// its loop without recursion.
void ClampOnly(HWND hwnd, State& s) {
  const Geometry g = Measure(hwnd, s);
  if (g.report) {
    // The inner max() covers lists shorter than a page; clamp with an upper bound below 0 would be
    // undefined.
    s.top = std::clamp(s.top, 0, std::max(0, s.Count() - CountPerPage(g, s)));
    s.scrollX = std::clamp(s.scrollX, 0, MaxScrollX(g, s));
    // The offset of the view not in use is kept at 0, here and in the other branch.
    s.leftColumn = 0;
  } else {
    s.leftColumn = std::clamp(s.leftColumn, 0, std::max(0, ItemColumns(g, s) - VisibleColumns(g)));
    s.top = 0;
    s.scrollX = 0;
  }
}

// A page that covers the range hides the bar.
SCROLLINFO BarInfo(int count, int page, int pos) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = 0;
  // The maximum is inclusive: 50 rows give 0 to 49. With a page of 10 the thumb stops at 40, the
  // same limit ClampOnly sets.
  si.nMax = std::max(0, count - 1);
  si.nPage = static_cast<UINT>(std::max(1, page));
  si.nPos = pos;
  return si;
}

bool SameBar(HWND hwnd, int bar, const SCROLLINFO& want) {
  SCROLLINFO have;
  have.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // If the bar cannot be read it counts as different, so it gets set.
  if (!GetScrollInfo(hwnd, bar, &have)) return false;
  return have.nMin == want.nMin && have.nMax == want.nMax && have.nPage == want.nPage &&
         have.nPos == want.nPos;
}

// Skipping an unchanged bar avoids needless redrawing and another round of size changes.
void SetBar(HWND hwnd, int bar, const SCROLLINFO& info) {
  if (!SameBar(hwnd, bar, info)) SetScrollInfo(hwnd, bar, &info, TRUE);
}

// What each bar should say for the view as it is now.
void SetBarsOnce(HWND hwnd, State& s) {
  const Geometry g = Measure(hwnd, s);
  const SCROLLINFO none = BarInfo(0, 0, 0);
  if (g.report) {
    if (s.vertBar) SetBar(hwnd, SB_VERT, BarInfo(s.Count(), CountPerPage(g, s), s.top));
    if (s.horzBar) SetBar(hwnd, SB_HORZ, BarInfo(TotalColumnsWidth(s), g.scrollWidth, s.scrollX));
    return;
  }
  // The plain list never scrolls vertically, so its vertical bar gets the empty range.
  if (s.vertBar) SetBar(hwnd, SB_VERT, none);
  if (s.horzBar) SetBar(hwnd, SB_HORZ, BarInfo(ItemColumns(g, s), VisibleColumns(g), s.leftColumn));
}

}  // namespace

// Setting a bar can resize the client area and lead back into this function. The inner call only
// leaves a mark, and the outer loop sees it and works the bars out again with the new size.
void SyncScrollBars(HWND hwnd, State& s) {
  if (s.redrawOff || (!s.vertBar && !s.horzBar)) return;
  if (s.syncingBars) {
    // A bar appeared or went away: the client area changed under us.
    s.barsResized = true;
    return;
  }
  s.syncingBars = true;
  // Showing one bar can make the other needed; a few rounds settle it.
  for (int round = 0; round < 4; ++round) {
    // Cleared before the bars are set, so the flag tells about this round alone.
    s.barsResized = false;
    // The page size may have changed with the last round's bars, so the positions are limited
    // again first.
    ClampOnly(hwnd, s);
    SetBarsOnce(hwnd, s);
    // The state is gone with the window, so not even syncingBars may be reset.
    if (!Alive(hwnd, &s)) return;
    if (!s.barsResized) break;
  }
  s.syncingBars = false;
}

// The positions are put in range even while redrawing is off; only the bars wait.
void ClampScroll(HWND hwnd, State& s) {
  ClampOnly(hwnd, s);
  SyncScrollBars(hwnd, s);
}

// Callers may pass any value, since it is clamped. The result tells whether the view really moved:
// with 50 rows, a page of 10 and top at 40, a request for 45 ends at 40, returns false and
// repaints nothing.
bool SetTop(HWND hwnd, State& s, int top) {
  const int before = s.top;
  s.top = top;
  ClampScroll(hwnd, s);
  if (s.top == before) return false;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool SetLeftColumn(HWND hwnd, State& s, int column) {
  const int before = s.leftColumn;
  s.leftColumn = column;
  ClampScroll(hwnd, s);
  if (s.leftColumn == before) return false;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

bool SetScrollX(HWND hwnd, State& s, int x) {
  const int before = s.scrollX;
  s.scrollX = x;
  ClampScroll(hwnd, s);
  if (s.scrollX == before) return false;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Scrolls by the least that brings the item into view and returns whether anything moved.
bool EnsureVisible(HWND hwnd, State& s, int item, bool partialOk) {
  if (!s.Valid(item)) return false;
  const Geometry g = Measure(hwnd, s);
  if (g.report) {
    const int page = CountPerPage(g, s);
    const int lastFull = s.top + page - 1;
    if (item < s.top) return SetTop(hwnd, s, item);
    if (item > lastFull) {
      // With partialOk a row cut off at the bottom counts as visible, so a tapped row does not
      // jump from under the stylus.
      if (partialOk && item < LastVisible(g, s)) return false;
      // Puts the item on the last full row: item 25 with a page of 10 makes top 16, showing 16 to
      // 25.
      return SetTop(hwnd, s, item - page + 1);
    }
    return false;
  }
  const int column = item / g.rowsPerColumn;
  const int visible = VisibleColumns(g);
  if (column < s.leftColumn) return SetLeftColumn(hwnd, s, column);
  // The same for columns: to show column 5 where 2 fit, the first becomes 4.
  if (column >= s.leftColumn + visible) return SetLeftColumn(hwnd, s, column - visible + 1);
  return false;
}

bool ScrollBy(HWND hwnd, State& s, int dx, int dy) {
  const Geometry g = Measure(hwnd, s);
  // Whole rows or columns; a small non-zero request still moves one.
  auto steps = [](int pixels, int unit) {
    if (pixels == 0) return 0;
    // With rows of 20, a request of 45 moves two and one of -5 moves one back.
    const int n = pixels / unit;
    return n != 0 ? n : (pixels > 0 ? 1 : -1);
  };
  if (g.report) {
    const bool moved = dx != 0 && SetScrollX(hwnd, s, s.scrollX + dx);
    // SetTop stands first because || would skip it once the horizontal move had succeeded.
    return SetTop(hwnd, s, s.top + steps(dy, g.rowHeight)) || moved;
  }
  // The plain list has no vertical scrolling, so dy is ignored.
  return SetLeftColumn(hwnd, s, s.leftColumn + steps(dx, g.columnWidth));
}

}  // namespace platform::controls::lv
