/*
 * Maps item indexes to equally high rows counted down from the area's upper edge, for painting,
 * hit testing and choosing the top index. Painting and hit testing use the same mapping, so a
 * point resolves to the item drawn under it. The functions keep no state; the caller owns the top
 * index and passes it in.
 */
#include "controls/list_paint.h"

#include <algorithm>

#include "controls/control_common.h"

namespace platform::controls {

constexpr int kRowPadding = 3;

int RowsVisible(const RowsLook& look) {
  return std::max(1, static_cast<int>(look.area.bottom - look.area.top) / std::max(1, look.itemHeight));
}

int ClampTop(int top, int count, int rows) {
  // The outer max matters when everything fits: 3 items in 5 rows give min(top, -2), which becomes
  // 0.
  return std::max(0, std::min(top, count - rows));
}

int TopShowing(int top, int item, int rows) {
  if (item < 0) return top;
  if (item < top) return item;
  // The item becomes the last full row: with 5 rows and item 7, top is 3.
  if (item >= top + rows) return item - rows + 1;
  return top;
}

int RowAt(const ItemList& items, const RowsLook& look, int y) {
  if (y < look.area.top || y >= look.area.bottom) return -1;
  const int index = look.top + (y - look.area.top) / std::max(1, look.itemHeight);
  return items.Valid(index) ? index : -1;
}

void PaintRows(HDC hdc, const ItemList& items, const RowsLook& look) {
  DcStateScope keep(hdc);
  IntersectClipRect(hdc, look.area.left, look.area.top, look.area.right, look.area.bottom);
  SetBkMode(hdc, TRANSPARENT);
  // Read before the loop, because a selected row changes the DC's colour and the rows after it
  // need this one back.
  const COLORREF normalText = GetTextColor(hdc);
  for (int i = std::max(0, look.top); i < items.Count(); ++i) {
    const int y = look.area.top + (i - look.top) * look.itemHeight;
    if (y >= look.area.bottom) break;
    RECT row{look.area.left, y, look.area.right, y + look.itemHeight};
    if (i == look.selected) {
      FillSolid(hdc, row, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(hdc, normalText);
    }
    RECT textRect{row.left + kRowPadding, row.top, row.right - kRowPadding, row.bottom};
    const std::u16string& text = items.At(i).text;
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (i == look.focusItem) DrawFocusRect(hdc, &row);
  }
}

}  // namespace platform::controls
