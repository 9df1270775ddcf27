// The toolbar's button requests (TB_ADDBUTTONS, TB_CHECKBUTTON, ...).
#pragma once

#include "controls/toolbar_state.h"

namespace platform::toolbar {

// Handles one button request; false when msg is not one of them.
bool OnButtonRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result);
// Checks a button, clearing the others of its check group.
void Check(HWND hwnd, State& s, int index, bool check);
// Relays out and repaints.
void Changed(HWND hwnd, State& s);

}  // namespace platform::toolbar
