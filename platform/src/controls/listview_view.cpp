// The list view's look and view queries: colours, image lists, extended
// styles, item rectangles, hit tests and scrolling requests.
#include <algorithm>
#include <utility>

#include "controls/listview_state.h"
#include "platform/error.h"

namespace platform::controls::lv {
namespace {

// Shared by the three colour setters. The slot is a reference into the record, so the new value is
// stored there, and an unchanged colour costs no repaint. The answer is TRUE either way.
LRESULT SetColour(HWND hwnd, COLORREF& slot, LPARAM value) {
  const auto colour = static_cast<COLORREF>(value);
  if (slot != colour) {
    slot = colour;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return TRUE;
}

// Swaps in the new list and hands back the previous handle, null if there was none. An unknown
// kind changes nothing and gives 0 with the last error set.
LRESULT SetImageList(HWND hwnd, State& s, int which, HIMAGELIST list) {
  HIMAGELIST* slot = nullptr;
  switch (which) {
    case LVSIL_NORMAL:
      slot = &s.normalImages;
      break;
    case LVSIL_SMALL:
      slot = &s.smallImages;
      break;
    case LVSIL_STATE:
      slot = &s.stateImages;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  HIMAGELIST old = std::exchange(*slot, list);
  // The small list's cell size is part of the geometry, so a new list can leave the old scroll
  // position outside the content. It is pulled back before the repaint.
  ClampScroll(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

HIMAGELIST GetImageList(const State& s, int which) {
  switch (which) {
    case LVSIL_NORMAL:
      return s.normalImages;
    case LVSIL_SMALL:
      return s.smallImages;
    case LVSIL_STATE:
      return s.stateImages;
    default:
      return nullptr;
  }
}

// Column 0 stands for the whole item in the default case, which also takes unknown codes, while
// other columns get just their cell. For the selection bounds column 0 widens to the item only
// with full-row select.
RECT RectByCode(const Geometry& g, const State& s, int item, int column, int code) {
  switch (code) {
    case LVIR_ICON:
      return IconRect(g, s, item, column);
    case LVIR_LABEL:
      return LabelRect(g, s, item, column);
    case LVIR_SELECTBOUNDS:
      return (s.exStyle & LVS_EX_FULLROWSELECT) && column == 0 ? ItemBounds(g, s, item)
                                                               : CellRect(g, s, item, column);
    default:
      return column == 0 ? ItemBounds(g, s, item) : CellRect(g, s, item, column);
  }
}

// The rectangle carries the request in and the answer out: left holds the LVIR_ code and, for a
// sub-item, top holds the column. Both are read before the result overwrites them. Sub-items exist
// only in report view, so in list view that request fails.
LRESULT ItemRect(HWND hwnd, const State& s, int item, RECT* io, bool subItem) {
  if (!io || !s.Valid(item)) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  const Geometry g = Measure(hwnd, s);
  const int column = subItem ? io->top : 0;
  if (subItem && (!g.report || column < 0 || column >= static_cast<int>(s.columns.size()))) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  *io = RectByCode(g, s, item, column, io->left);
  return TRUE;
}

LRESULT HitTest(HWND hwnd, const State& s, LVHITTESTINFO* info, bool subItem) {
  if (!info) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  const Geometry g = Measure(hwnd, s);
  // Without one of these a point has to meet the narrower test of HitAt; an owner-drawn row counts
  // as a whole.
  const bool wholeRow = subItem || (s.exStyle & LVS_EX_FULLROWSELECT) || IsOwnerDraw(hwnd);
  const Hit hit = HitAt(g, s, info->pt, wholeRow);
  info->flags = hit.flags;
  info->iItem = hit.item;
  // The plain hit test reports sub-item 0 even when the whole row counted and HitAt found another
  // column.
  info->iSubItem = hit.item >= 0 ? (subItem ? hit.subItem : 0) : 0;
  return hit.item;
}

// Only bits in the mask change, and a mask of 0 means all of them. With old style 0x21, mask 0x20
// and style 0 the result is 0x01; with mask 0 the style replaces everything. Returns the style
// from before the call.
LRESULT SetExtendedStyle(HWND hwnd, State& s, WPARAM mask, LPARAM style) {
  const DWORD old = s.exStyle;
  const DWORD m = mask ? static_cast<DWORD>(mask) : 0xFFFFFFFFu;
  s.exStyle = (s.exStyle & ~m) | (static_cast<DWORD>(style) & m);
  if (s.exStyle != old) InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

}  // namespace

LRESULT OnViewMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  *handled = true;
  // Cut to a signed 32-bit value so that negative arguments stay negative. It serves as item
  // index, image list kind or horizontal scroll distance, depending on the message.
  const int index = IntArg(wParam);
  switch (msg) {
    case LVM_GETBKCOLOR:
      return s.bkColor;
    case LVM_SETBKCOLOR:
      return SetColour(hwnd, s.bkColor, lParam);
    case LVM_GETTEXTCOLOR:
      return s.textColor;
    case LVM_SETTEXTCOLOR:
      return SetColour(hwnd, s.textColor, lParam);
    case LVM_GETTEXTBKCOLOR:
      return s.textBkColor;
    case LVM_SETTEXTBKCOLOR:
      return SetColour(hwnd, s.textBkColor, lParam);
    case LVM_SETIMAGELIST:
      return SetImageList(hwnd, s, index, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(GetImageList(s, index));
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
      return SetExtendedStyle(hwnd, s, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return s.exStyle;
    case LVM_GETITEMRECT:
      return ItemRect(hwnd, s, index, reinterpret_cast<RECT*>(lParam), false);
    case LVM_GETSUBITEMRECT:
      return ItemRect(hwnd, s, index, reinterpret_cast<RECT*>(lParam), true);
    case LVM_HITTEST:
      return HitTest(hwnd, s, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST:
      return HitTest(hwnd, s, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_ENSUREVISIBLE:
      // TRUE tells that the item exists, not that the view had to move.
      if (!s.Valid(index)) return FALSE;
      EnsureVisible(hwnd, s, index, lParam != 0);
      return TRUE;
    case LVM_SCROLL:
      ScrollBy(hwnd, s, index, static_cast<int>(lParam));
      return TRUE;
    case LVM_GETTOPINDEX:
      return FirstVisible(Measure(hwnd, s), s);
    case LVM_GETCOUNTPERPAGE:
      return CountPerPage(Measure(hwnd, s), s);
    case LVM_UPDATE:
    case LVM_REDRAWITEMS:
      // The item arguments are ignored and the whole client area is repainted.
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    default:
      *handled = false;
      // The cleared flag, not the 0, tells the caller that the message was not taken, as 0 is also
      // a valid answer above.
      return 0;
  }
}

}  // namespace platform::controls::lv
