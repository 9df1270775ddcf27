// Rows of text items, shared by the list box and the combo box's list.
#pragma once

#include "controls/item_list.h"
#include "platform/gdi.h"

namespace platform::controls {

struct RowsLook {
  RECT area;    // where the rows go
  int top = 0;  // first item shown
  int itemHeight = 16;
  int selected = -1;   // drawn highlighted
  int focusItem = -1;  // gets a focus rectangle (-1: none)
};

// hdc holds the text colour for unselected rows; the area is already filled.
void PaintRows(HDC hdc, const ItemList& items, const RowsLook& look);

// Item under a y inside the area, or -1.
int RowAt(const ItemList& items, const RowsLook& look, int y);
// Rows that fit completely (at least one).
int RowsVisible(const RowsLook& look);
// The top index that shows `item`, moving as little as possible.
int TopShowing(int top, int item, int rows);
int ClampTop(int top, int count, int rows);

}  // namespace platform::controls
