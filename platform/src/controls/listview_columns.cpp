// The list view's columns: insert, delete, get and set, widths (fitted to
// the contents on request), and text measuring.
#include <algorithm>

#include "controls/listview_state.h"
#include "platform/error.h"

namespace platform::controls::lv {
namespace {

bool ValidColumn(const State& s, int c) {
  return c >= 0 && c < static_cast<int>(s.columns.size());
}

LRESULT InsertColumn(HWND hwnd, State& s, int at, const LVCOLUMN* in) {
  if (!in || at < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // An index past the end appends: with 3 columns, 10 becomes 3, and that is the index returned.
  at = std::min<int>(at, static_cast<int>(s.columns.size()));
  Column column;
  if (in->mask & LVCF_WIDTH) column.width = std::max(0, in->cx);
  if ((in->mask & LVCF_TEXT) && in->pszText) column.text = in->pszText;
  if (in->mask & LVCF_FMT) column.fmt = in->fmt;
  s.columns.insert(s.columns.begin() + at, std::move(column));
  // Sub-items after the new column move one place on with their columns.
  if (at > 0) {
    for (Item& item : s.items) {
      // Items with fewer cells are left short, since a missing cell counts as empty text.
      if (static_cast<int>(item.cells.size()) > at) item.cells.insert(item.cells.begin() + at, Cell{});
    }
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

LRESULT DeleteColumn(HWND hwnd, State& s, int c) {
  if (!ValidColumn(s, c)) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  s.columns.erase(s.columns.begin() + c);
  for (Item& item : s.items) {
    if (static_cast<int>(item.cells.size()) > c && c > 0) item.cells.erase(item.cells.begin() + c);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT SetColumn(HWND hwnd, State& s, int c, const LVCOLUMN* in) {
  if (!in || !ValidColumn(s, c)) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  Column& column = s.columns[static_cast<std::size_t>(c)];
  if (in->mask & LVCF_WIDTH) column.width = std::max(0, in->cx);
  // A null text clears the title here, while a request without LVCF_TEXT keeps it.
  if (in->mask & LVCF_TEXT) column.text = in->pszText ? in->pszText : u"";
  if (in->mask & LVCF_FMT) column.fmt = in->fmt;
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// The caller's mask chooses which fields are filled in; the others keep what they held.
LRESULT GetColumn(const State& s, int c, LVCOLUMN* out) {
  if (!out || !ValidColumn(s, c)) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  const Column& column = s.columns[static_cast<std::size_t>(c)];
  if (out->mask & LVCF_WIDTH) out->cx = column.width;
  if (out->mask & LVCF_FMT) out->fmt = column.fmt;
  // Not a stored value: it is the column's current position.
  if (out->mask & LVCF_SUBITEM) out->iSubItem = c;
  if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
    // One place is kept for the terminator, so a buffer of 4 receives at most 3 characters and
    // longer titles are cut.
    const int n = std::min<int>(static_cast<int>(column.text.size()), out->cchTextMax - 1);
    column.text.copy(out->pszText, static_cast<std::size_t>(n));
    out->pszText[n] = u'\0';
  }
  return TRUE;
}

// The width that shows every item's text (and image) of the column.
int FittedWidth(HWND hwnd, const State& s, int c, bool useHeader) {
  const Geometry g = Measure(hwnd, s);
  int widest = 0;
  for (int i = 0; i < s.Count(); ++i) {
    const Item& item = s.items[static_cast<std::size_t>(i)];
    const std::u16string text =
        c < static_cast<int>(item.cells.size()) ? item.cells[static_cast<std::size_t>(c)].text : u"";
    // An empty rectangle means the item shows no image in this column, so no room is added for
    // one.
    const RECT icon = IconRect(g, s, i, c);
    const int iconRoom = icon.right > icon.left ? g.iconWidth + kCellPadding : 0;
    widest = std::max(widest, iconRoom + TextWidth(hwnd, s, text));
  }
  // The header can only widen the result, never narrow it.
  if (useHeader && ValidColumn(s, c))
    widest = std::max(widest, TextWidth(hwnd, s, s.columns[static_cast<std::size_t>(c)].text));
  // Padding goes on both sides, plus two pixels: a widest content of 40 gives 42 and twice the
  // padding.
  return widest + 2 * kCellPadding + 2;
}

LRESULT SetColumnWidth(HWND hwnd, State& s, int c, int cx) {
  if (!IsReport(hwnd)) {
    // List view: one width for every column of items.
    if (c != 0) {
      SetLastError(ERROR_INVALID_INDEX);
      return FALSE;
    }
    // Zero and negative widths, the autosize values among them, go back to the default.
    s.listColumnWidth = cx > 0 ? cx : kDefaultListColumnWidth;
    ClampScroll(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
  }
  if (!ValidColumn(s, c)) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  int width = cx;
  // Both autosize values are negative, so they must be replaced by a measured width before the max
  // below would turn them into 0.
  if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER)
    width = FittedWidth(hwnd, s, c, cx == LVSCW_AUTOSIZE_USEHEADER);
  s.columns[static_cast<std::size_t>(c)].width = std::max(0, width);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetColumnWidth(HWND hwnd, const State& s, int c) {
  if (!IsReport(hwnd)) return s.listColumnWidth > 0 ? s.listColumnWidth : kDefaultListColumnWidth;
  if (!ValidColumn(s, c)) {
    SetLastError(ERROR_INVALID_INDEX);
    // A column may really be 0 wide, so the last error is what marks a failure.
    return 0;
  }
  return s.columns[static_cast<std::size_t>(c)].width;
}

}  // namespace

// Returns 0 for empty text and also when no DC is available or measuring fails, so a failed
// measurement adds nothing to a fitted width.
int TextWidth(HWND hwnd, const State& s, const std::u16string& text) {
  if (text.empty()) return 0;
  HDC hdc = GetDC(hwnd);
  if (!hdc) return 0;
  HFONT old = SelectObject(hdc, EffectiveFont(s.font));
  SIZE size;
  const bool ok = GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  // The DC gets its own font back before it is released, so it doesn't keep holding the list's
  // font.
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return ok ? size.cx : 0;
}

void MeasureText(HWND hwnd, State& s) {
  HDC hdc = GetDC(hwnd);
  // Without a DC the previous height stays in use.
  if (!hdc) return;
  HFONT old = SelectObject(hdc, EffectiveFont(s.font));
  s.textHeight = FontHeight(hdc);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
}

// One link in the list view's chain of handlers: clearing `*handled` passes the message on to the
// next one, and the 0 returned with it means nothing.
LRESULT OnColumnMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  const int c = IntArg(wParam);
  switch (msg) {
    case LVM_INSERTCOLUMN:
      return InsertColumn(hwnd, s, c, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(hwnd, s, c);
    case LVM_SETCOLUMN:
      return SetColumn(hwnd, s, c, reinterpret_cast<const LVCOLUMN*>(lParam));
    case LVM_GETCOLUMN:
      return GetColumn(s, c, reinterpret_cast<LVCOLUMN*>(lParam));
    case LVM_SETCOLUMNWIDTH:
      // The width is the low 16 bits read with their sign, so 0xFFFE arrives as -2 and the
      // negative autosize values survive.
      return SetColumnWidth(hwnd, s, c,
                            static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(lParam))));
    case LVM_GETCOLUMNWIDTH:
      return GetColumnWidth(hwnd, s, c);
    default:
      *handled = false;
      return 0;
  }
}

}  // namespace platform::controls::lv
