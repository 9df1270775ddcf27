// The state of a "combobox" window, shared with its pop-up list.
#pragma once

#include "controls/control_common.h"
#include "controls/item_list.h"
#include "controls/list_paint.h"

namespace platform::controls {

struct ComboState {
  ItemList items;
  int cursel = -1;
  HWND edit = nullptr;  // the edit part (drop-down style only)
  HWND list = nullptr;  // the pop-up list, made on the first drop-down
  bool dropped = false;
  int hot = -1;           // the row highlighted in the open list
  int top = 0;            // first row shown in the list
  int droppedHeight = 0;  // the height a program gave the box: field plus list
  HFONT font = nullptr;
  bool focused = false;
  bool syncingEdit = false;  // the box itself writes its edit part's text
  bool resizing = false;
};

ComboState* ComboStateOf(HWND combo);
bool IsDropDownList(HWND combo);

// Geometry of the open list in its own client coordinates.
RowsLook ComboListLook(HWND combo, const ComboState& s);
// The user picked a row of the open list / dismissed it.
void ComboPick(HWND combo, int index);
void ComboCancel(HWND combo);

// Pop-up list of a combo box.
HWND CreateComboList(HWND combo);
// The open list's bar follows its items, the rows that fit and the top row.
void ComboSyncListBar(HWND combo, const ComboState& s);
// Moves the open list's rows to start at top (kept inside the items).
void ComboScrollList(HWND combo, ComboState& s, int top);
void PaintComboList(HWND list, HWND combo, HDC hdc);

}  // namespace platform::controls
