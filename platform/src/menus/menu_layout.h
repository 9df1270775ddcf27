// Sizes and places of pop-up menus and their items.
#pragma once

#include <vector>

#include "menus/menu_internal.h"
#include "platform/gdi.h"

namespace platform::menus {

// Pixels of the look: a one-pixel frame, rows tall enough for a stylus.
constexpr int kFrame = 1;
constexpr int kRowPadding = 6;  // added to the font height
constexpr int kSeparatorHeight = 7;
constexpr int kCheckColumn = 14;  // left of the text: the check mark
constexpr int kArrowColumn = 14;  // right of the text: the sub-menu arrow
constexpr int kTextGap = 4;
constexpr int kMinWidth = 60;

struct MenuLayout {
  std::vector<RECT> rows;  // one per item, in the pop-up window's client coordinates
  SIZE size;               // the whole pop-up window
};

HFONT MenuFont();
MenuLayout LayoutMenu(const Menu& menu);
// The item under a client point, or -1.
int RowAt(const MenuLayout& layout, POINT clientPt);

// Top-left corner of a menu of `size` for a TrackPopupMenu point and flags,
// kept inside the screen and off `exclude` when given.
POINT PlaceAtPoint(SIZE size, POINT pt, UINT flags, const RECT* exclude);
// A sub-menu beside its parent's row (screen rectangle of the row and of the parent).
POINT PlaceBeside(SIZE size, const RECT& parentScreen, const RECT& rowScreen);

}  // namespace platform::menus
