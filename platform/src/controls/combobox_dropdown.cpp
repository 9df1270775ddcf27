// Opening, placing and closing a combo box's list, and picking from it.
#include <algorithm>

#include "controls/combobox_internal.h"
#include "platform/scrollbar.h"

namespace platform::controls {
namespace {

constexpr int kListBorder = 1;

// Rows that fit in what is left of droppedHeight after the closed box and the list's two borders
// are taken off. With droppedHeight 150, a client height of 20 and 16-pixel rows, room is 128 and
// 8 rows fit. Three items cut that to 3, while an empty list keeps all 8 rows, and the result is
// at least 1 even when room is negative.
int ListRows(HWND combo, const ComboState& s) {
  const int itemH = ItemHeightFor(combo, s.font);
  RECT rc;
  GetClientRect(combo, &rc);
  const int room = s.droppedHeight - (rc.bottom - rc.top) - 2 * kListBorder;
  int rows = std::max(1, room / std::max(1, itemH));
  if (s.items.Count() > 0) rows = std::min(rows, s.items.Count());
  return rows;
}

// Below the box when it fits on the screen, else above, else where there is more room.
RECT ListScreenRect(HWND combo, const ComboState& s) {
  RECT box;
  GetWindowRect(combo, &box);
  const int itemH = ItemHeightFor(combo, s.font);
  int rows = ListRows(combo, s);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  const int below = screenH - box.bottom - 2 * kListBorder;
  const int above = box.top - 2 * kListBorder;
  const int want = rows * itemH;
  const bool down = want <= below || below >= above;
  // Cuts the rows to the chosen side but keeps at least one. With a screen height of 320, a box
  // from 200 to 220 and 8 rows of 16, want is 128, below is 98 and above is 198, so the list goes
  // above with all 8 rows and spans 70 to 200.
  rows = std::max(1, std::min(rows, std::max(down ? below : above, itemH) / itemH));
  const int h = rows * itemH + 2 * kListBorder;
  if (down) return RECT{box.left, box.bottom, box.right, box.bottom + h};
  return RECT{box.left, box.top - h, box.right, box.top};
}

// Updates what the closed box shows after the selection changed.
void ShowSelection(HWND combo, ComboState& s) {
  if (s.edit) {
    // The edit answers WM_SETTEXT with EN_UPDATE and EN_CHANGE before SendMessage returns, so the
    // flag must cover the whole exchange to mark them as the box's own write.
    s.syncingEdit = true;
    const std::u16string text = s.items.Valid(s.cursel) ? s.items.At(s.cursel).text : std::u16string();
    SendMessage(s.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Start 0 with end -1 selects the whole new text.
    SendMessage(s.edit, EM_SETSEL, 0, static_cast<LPARAM>(-1));
    s.syncingEdit = false;
  }
  InvalidateRect(combo, nullptr, TRUE);
}

void Close(HWND combo, ComboState& s) {
  // Cleared before the capture is released and the window hidden, so code run by either already
  // sees a closed list and a nested ComboCancel returns at once. The window is only hidden, and
  // the next ComboOpen uses it again.
  s.dropped = false;
  if (s.list) {
    if (GetCapture() == s.list) ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
  }
  InvalidateRect(combo, nullptr, TRUE);
}

// Typed text can equal an item that was never picked, so an exact match in the edit part wins over
// cursel. The result is -1 when there is neither a match nor a selection.
int FirstHot(const ComboState& s) {
  if (s.edit) {
    const int exact = s.items.FindExact(-1, WindowTextOf(s.edit));
    if (exact >= 0) return exact;
  }
  return s.cursel;
}

}  // namespace

RowsLook ComboListLook(HWND combo, const ComboState& s) {
  RowsLook look;
  if (s.list) GetClientRect(s.list, &look.area);
  InflateRect(&look.area, -kListBorder, -kListBorder);
  look.itemHeight = ItemHeightFor(combo, s.font);
  look.top = s.top;
  // The marked row is hot, not cursel: moving through the open list changes no selection until
  // ComboPick.
  look.selected = s.hot;
  return look;
}

void ComboSyncListBar(HWND combo, const ComboState& s) {
  if (!s.list) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range is inclusive, so nMax is the last index. With 20 items and 8 visible rows it is 19,
  // and the bar's last position is 12.
  si.nMax = std::max(0, s.items.Count() - 1);
  si.nPage = static_cast<UINT>(RowsVisible(ComboListLook(combo, s)));
  si.nPos = s.top;
  SetScrollInfo(s.list, SB_VERT, &si, TRUE);
}

void ComboScrollList(HWND combo, ComboState& s, int top) {
  top = ClampTop(top, s.items.Count(), RowsVisible(ComboListLook(combo, s)));
  if (top == s.top) return;
  s.top = top;
  if (s.list) InvalidateRect(s.list, nullptr, TRUE);
  ComboSyncListBar(combo, s);
}

void ComboSetSelection(HWND combo, ComboState& s, int index) {
  s.cursel = s.items.Valid(index) ? index : -1;
  ShowSelection(combo, s);
}

void ComboOpen(HWND combo) {
  ComboState* s = ComboStateOf(combo);
  if (!s || s->dropped || !IsWindowEnabled(combo)) return;
  // The parent may still fill the list now.
  NotifyParent(combo, CBN_DROPDOWN);
  // The parent's handler ran inside NotifyParent and may have destroyed the box, so the old state
  // pointer must not be used again.
  s = ComboStateOf(combo);
  if (!s || !IsWindow(combo)) return;
  if (!s->list) s->list = CreateComboList(combo);
  if (!s->list) return;
  HWND focusTarget = s->edit ? s->edit : combo;
  if (GetFocus() != focusTarget) SetFocus(focusTarget);
  // Worked out after CBN_DROPDOWN, because that handler may have changed the items.
  s->hot = FirstHot(*s);
  const RECT r = ListScreenRect(combo, *s);
  SetWindowPos(s->list, HWND_TOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Must follow SetWindowPos: the visible rows are counted from the list's client area, which has
  // its new size only now.
  const RowsLook look = ComboListLook(combo, *s);
  s->top = ClampTop(TopShowing(0, s->hot, RowsVisible(look)), s->items.Count(), RowsVisible(look));
  ComboSyncListBar(combo, *s);
  s->dropped = true;
  // With the capture, presses outside the list reach it too.
  SetCapture(s->list);
  InvalidateRect(s->list, nullptr, TRUE);
  InvalidateRect(combo, nullptr, TRUE);
}

void ComboClose(HWND combo) {
  ComboState* s = ComboStateOf(combo);
  if (!s || !s->dropped) return;
  Close(combo, *s);
  NotifyParent(combo, CBN_CLOSEUP);
}

void ComboPick(HWND combo, int index) {
  ComboState* s = ComboStateOf(combo);
  if (!s || !s->dropped) return;
  if (!s->items.Valid(index)) {
    ComboCancel(combo);
    return;
  }
  // Closing and selecting come before the notifications, so a CBN_SELCHANGE handler finds the list
  // closed and the new cursel in place. The state is not touched after the first notification,
  // since a handler may destroy the box. Picking the row already selected notifies as well.
  Close(combo, *s);
  ComboSetSelection(combo, *s, index);
  NotifyParent(combo, CBN_SELCHANGE);
  NotifyParent(combo, CBN_SELENDOK);
  NotifyParent(combo, CBN_CLOSEUP);
}

void ComboCancel(HWND combo) {
  ComboState* s = ComboStateOf(combo);
  if (!s || !s->dropped) return;
  Close(combo, *s);
  NotifyParent(combo, CBN_SELENDCANCEL);
  NotifyParent(combo, CBN_CLOSEUP);
}

void ComboMoveHot(HWND combo, ComboState& s, int index) {
  // Without this return an empty list would give std::clamp an upper bound of -1 below its lower
  // bound of 0, which is undefined.
  if (s.items.Count() == 0) return;
  // Callers may pass targets outside the list: page up from row 2 with a page of 8 asks for -6 and
  // lands on 0.
  index = std::clamp(index, 0, s.items.Count() - 1);
  if (index == s.hot) return;
  s.hot = index;
  const int rows = RowsVisible(ComboListLook(combo, s));
  s.top = ClampTop(TopShowing(s.top, s.hot, rows), s.items.Count(), rows);
  if (s.list) InvalidateRect(s.list, nullptr, TRUE);
  ComboSyncListBar(combo, s);
}

// For a closed list this is the place where it would open now.
RECT ComboDroppedRect(HWND combo, const ComboState& s) {
  RECT r;
  if (s.list && s.dropped) {
    GetWindowRect(s.list, &r);
  } else {
    r = ListScreenRect(combo, s);
  }
  return r;
}

}  // namespace platform::controls
