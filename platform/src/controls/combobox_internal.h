// What the files of the combo box share beyond its state record.
#pragma once

#include "controls/combobox_state.h"

namespace platform::controls {

void ComboOpen(HWND combo);
// Closes without changing the selection (a program's CB_SHOWDROPDOWN FALSE).
void ComboClose(HWND combo);
// Selects (or clears with -1) and updates the field; no notification.
void ComboSetSelection(HWND combo, ComboState& s, int index);
// Moves the highlight of the open list, scrolling it into view.
void ComboMoveHot(HWND combo, ComboState& s, int index);
RECT ComboDroppedRect(HWND combo, const ComboState& s);

// CB_ messages about the items; false when msg is not one of them.
bool ComboItemMessage(HWND combo, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Geometry and painting of the closed box.
RECT ComboButtonRect(HWND combo);
RECT ComboEditRect(HWND combo);
void PaintComboField(HWND combo, ComboState& s, HDC hdc);

}  // namespace platform::controls
