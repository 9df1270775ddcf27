// The "ComboLBox" class: the pop-up list of a combo box. It holds the stylus
// while open, so a tap outside it closes it.
#include <cstdlib>
#include <memory>

#include "controls/combobox_state.h"
#include "platform/scrollbar.h"

namespace platform::controls {
namespace {

// State of one pop-up list. The items, the scroll position and the highlighted row live in the
// combo box's ComboState; this holds the link to it and the stylus gesture in progress.
struct ComboListState {
  HWND combo = nullptr;
  bool pressed = false;   // the stylus went down inside the list
  bool dragging = false;  // ... and moved far enough to scroll it
  // Where the press began and which row was on top then. Dragging computes the new top from this
  // fixed pair.
  int pressY = 0;
  int pressTop = 0;
};

bool Inside(HWND list, POINT p) {
  RECT rc;
  GetClientRect(list, &rc);
  return PtInRect(&rc, p) != FALSE;
}

// A client point on the list's own scroll bar.
bool OnBar(HWND list, POINT p) {
  // The bar's rectangle comes in screen coordinates, so the client point is converted before the
  // test.
  SCROLLBARINFO sbi;
  if (!GetScrollBarInfo(list, OBJID_VSCROLL, &sbi) || (sbi.rgstate[0] & STATE_SYSTEM_INVISIBLE)) return false;
  POINT screen = p;
  ClientToScreen(list, &screen);
  return PtInRect(&sbi.rcScrollBar, screen) != FALSE;
}

POINT PointOf(LPARAM lParam) {
  // The coordinates are extracted as signed values: while the list holds the stylus, points left
  // of it or above it are negative.
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

void SetHot(HWND list, ComboState& cs, int row) {
  // A negative row means that no item lies under the point; the previous highlight then stays.
  if (row < 0 || row == cs.hot) return;
  cs.hot = row;
  InvalidateRect(list, nullptr, TRUE);
}

void OnStylusDown(HWND list, ComboListState& s, LPARAM lParam) {
  // Looked up anew in each handler rather than kept, as the combo box may be gone by now; the
  // lookup then gives null.
  ComboState* cs = ComboStateOf(s.combo);
  if (!cs) return;
  const POINT p = PointOf(lParam);
  // Must come before the Inside test: the bar lies outside the client area, so a tap on it would
  // otherwise close the list.
  if (OnBar(list, p)) {
    // The list holds the stylus, so its bar hears of the tap from here.
    POINT screen = p;
    ClientToScreen(list, &screen);
    DefWindowProc(list, WM_NCLBUTTONDOWN, HTVSCROLL,
                  MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
    return;
  }
  if (!Inside(list, p)) {
    ComboCancel(s.combo);
    return;
  }
  s.pressed = true;
  s.dragging = false;
  s.pressY = p.y;
  // The highlight moves at once, but the pick waits for OnStylusUp, because the press may still
  // turn into a drag.
  s.pressTop = cs->top;
  SetHot(list, *cs, RowAt(cs->items, ComboListLook(s.combo, *cs), p.y));
}

void OnStylusMove(HWND list, ComboListState& s, LPARAM lParam) {
  ComboState* cs = ComboStateOf(s.combo);
  if (!cs) return;
  const POINT p = PointOf(lParam);
  const RowsLook look = ComboListLook(s.combo, *cs);
  // Once set, dragging lasts until the release, so moving back to the starting point does not turn
  // the gesture into a tap again.
  if (s.pressed && std::abs(p.y - s.pressY) > kDragThreshold) s.dragging = true;
  if (s.dragging) {
    // Dragging up moves later rows into view. With rows 20 high, a press at y 100 with row 5 on
    // top and a move to y 55 gives 5 + 45 / 20 = 7. Counting from the press keeps rounding errors
    // from adding up.
    ComboScrollList(s.combo, *cs, s.pressTop + (s.pressY - p.y) / look.itemHeight);
    return;
  }
  if (Inside(list, p)) SetHot(list, *cs, RowAt(cs->items, look, p.y));
}

void OnStylusUp(HWND list, ComboListState& s, LPARAM lParam) {
  // Read before the flags are cleared. A release with no press inside the list, such as that of
  // the tap which opened it, picks nothing, and neither does the end of a drag.
  const bool tap = s.pressed && !s.dragging;
  s.pressed = s.dragging = false;
  ComboState* cs = ComboStateOf(s.combo);
  if (!cs || !tap) return;
  const POINT p = PointOf(lParam);
  const int row = Inside(list, p) ? RowAt(cs->items, ComboListLook(s.combo, *cs), p.y) : -1;
  if (row >= 0) ComboPick(s.combo, row);
}

// Turns a scroll bar request into a new top row. The result is passed on unclamped: a line up from
// row 0 gives -1, and SB_BOTTOM gives the item count.
void OnScrollRequest(HWND list, const ComboListState& s, WPARAM wParam) {
  ComboState* cs = ComboStateOf(s.combo);
  if (!cs) return;
  const int rows = RowsVisible(ComboListLook(s.combo, *cs));
  int top = cs->top;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= rows;
      break;
    case SB_PAGEDOWN:
      top += rows;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The bar keeps the dragged position whole; the high word has 16 bits.
      SCROLLINFO si;
      si.fMask = SIF_POS | SIF_TRACKPOS;
      const bool held = GetScrollInfo(list, SB_VERT, &si) && si.nTrackPos != si.nPos;
      // While the thumb is dragged, the tracked position differs from the set one and is used
      // whole. Position 70000 would arrive in the high word as 4464.
      top = held ? si.nTrackPos : HIWORD(wParam);
      break;
    }
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      top = cs->items.Count();
      break;
    default:
      return;
  }
  ComboScrollList(s.combo, *cs, top);
}

void OnPaint(HWND list, const ComboListState& s) {
  PaintScope paint(list);
  if (paint.dc()) PaintComboList(list, s.combo, paint.dc());
}

LRESULT OnMessage(HWND list, ComboListState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      OnPaint(list, s);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(list, s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(list, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(list, s, lParam);
      return 0;
    case WM_VSCROLL:
      OnScrollRequest(list, s, wParam);
      return 0;
    case WM_CAPTURECHANGED: {
      // Someone else took the stylus: the list cannot stay open.
      ComboState* cs = ComboStateOf(s.combo);
      if (cs && cs->dropped && reinterpret_cast<HWND>(lParam) != list) ComboCancel(s.combo);
      return 0;
    }
    default:
      return DefWindowProc(list, msg, wParam, lParam);
  }
}

// The list belongs to the combo box passed as its creation parameter.
std::unique_ptr<ComboListState> MakeState(HWND, const CREATESTRUCT* cs) {
  auto state = std::make_unique<ComboListState>();
  // With no creation data the link stays null; ComboStateOf then returns null and the handlers do
  // nothing.
  state->combo = cs ? static_cast<HWND>(cs->lpCreateParams) : nullptr;
  return state;
}

LRESULT ComboListProc(HWND list, UINT msg, WPARAM wParam, LPARAM lParam) {
  return StatefulProc<ComboListState, &OnMessage, &MakeState>(list, msg, wParam, lParam);
}

}  // namespace

// Created hidden and one pixel in size. It gets no parent or owner, so the creation parameter is
// its one link to the combo box, and the combo box has to destroy it itself.
HWND CreateComboList(HWND combo) {
  return CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, WC_COMBOLBOX, u"", WS_POPUP | WS_VSCROLL, 0, 0, 1,
                        1, nullptr, nullptr, nullptr, combo);
}

void PaintComboList(HWND list, HWND combo, HDC hdc) {
  ComboState* cs = ComboStateOf(combo);
  if (!cs) return;
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(cs->font));
  RECT rc;
  GetClientRect(list, &rc);
  // The colours are requested in the name of the combo box, since the list has no parent to ask.
  HBRUSH brush = AskColors(combo, hdc, WM_CTLCOLORLISTBOX);
  FillRect(hdc, &rc, brush);
  FrameRect1(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
  PaintRows(hdc, cs->items, ComboListLook(combo, *cs));
}

void RegisterComboListClass() {
  RegisterControlClass(WC_COMBOLBOX, &ComboListProc);
}

}  // namespace platform::controls
