// The "listbox" class: a single-selection list of text items that scrolls
// by stylus drag and keys.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "controls/control_common.h"
#include "controls/item_list.h"
#include "controls/list_paint.h"
#include "platform/backend.h"
#include "platform/scrollbar.h"

namespace platform::controls {
namespace {

// State of one list box window. `cursel` and `top` are indexes into `items`, so code that adds or
// removes items must adjust both before the next paint.
struct ListBoxState {
  ItemList items;
  int cursel = -1;
  int top = 0;
  HFONT font = nullptr;
  bool focused = false;
  bool pressed = false;
  bool dragging = false;
  int pressY = 0;
  // Top row at the moment of the press; together with `pressY` it anchors the whole drag.
  int pressTop = 0;
  std::uint64_t lastTapMs = 0;
  int lastTapItem = -1;
  bool vertBar = false;  // created with WS_VSCROLL (a hidden bar drops the style)
  bool syncingBar = false;
  bool barResized = false;
};

bool Notifies(HWND hwnd) {
  return (StyleOf(hwnd) & LBS_NOTIFY) != 0;
}

RowsLook LookOf(HWND hwnd, const ListBoxState& s) {
  RowsLook look;
  GetClientRect(hwnd, &look.area);
  if (StyleOf(hwnd) & WS_BORDER) InflateRect(&look.area, -1, -1);
  look.itemHeight = ItemHeightFor(hwnd, s.font);
  look.top = s.top;
  look.selected = s.cursel;
  // With the focus but no selection, the rectangle goes to item 0. The check below drops it again
  // when the list is empty.
  look.focusItem = s.focused ? std::max(0, s.cursel) : -1;
  if (!s.items.Valid(look.focusItem)) look.focusItem = -1;
  return look;
}

int Rows(HWND hwnd, const ListBoxState& s) {
  return RowsVisible(LookOf(hwnd, s));
}

void SetBarOnce(HWND hwnd, ListBoxState& s) {
  s.top = ClampTop(s.top, s.items.Count(), Rows(hwnd, s));
  SCROLLINFO want;
  want.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // The range is inclusive, so 10 items give a maximum of 9. An empty list gives 0 rather than -1.
  want.nMax = std::max(0, s.items.Count() - 1);
  want.nPage = static_cast<UINT>(Rows(hwnd, s));
  want.nPos = s.top;
  SCROLLINFO have;
  have.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  // An unchanged bar is left alone, which spares a redraw and a possible resize of the client
  // area.
  if (GetScrollInfo(hwnd, SB_VERT, &have) && have.nMin == want.nMin && have.nMax == want.nMax &&
      have.nPage == want.nPage && have.nPos == want.nPos)
    return;
  SetScrollInfo(hwnd, SB_VERT, &want, TRUE);
}

// The bar shows the items, the rows that fit and the top row; it hides when
// everything fits, which widens the rows and may change what fits again.
void SyncBar(HWND hwnd, ListBoxState& s) {
  if (!s.vertBar) return;
  // Showing or hiding the bar can resize the client area, and WM_SIZE then comes back here through
  // SetTop. The inner call only leaves a mark, and the outer loop runs another round with the new
  // size.
  if (s.syncingBar) {
    s.barResized = true;
    return;
  }
  s.syncingBar = true;
  // Usually one or two rounds settle it. The limit stops a bar whose own presence changes what
  // fits from toggling forever.
  for (int round = 0; round < 3; ++round) {
    s.barResized = false;
    SetBarOnce(hwnd, s);
    if (!s.barResized) break;
  }
  s.syncingBar = false;
}

// Clamps the wanted row, so callers may pass values outside the range. The bar is synced even when
// the top row stays put, because callers also come here after the item count, size or font has
// changed.
void SetTop(HWND hwnd, ListBoxState& s, int top) {
  top = ClampTop(top, s.items.Count(), Rows(hwnd, s));
  const bool moved = top != s.top;
  s.top = top;
  if (moved) InvalidateRect(hwnd, nullptr, TRUE);
  SyncBar(hwnd, s);
}

// Selects without telling anyone; returns whether the selection moved.
bool Select(HWND hwnd, ListBoxState& s, int index) {
  if (!s.items.Valid(index)) index = -1;
  if (index == s.cursel) return false;
  s.cursel = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  // For a cleared selection (-1) TopShowing returns the current top, so the list does not scroll.
  SetTop(hwnd, s, TopShowing(s.top, index, Rows(hwnd, s)));
  return true;
}

// The path for taps and keys. The parent hears only of a real change, and only after selection and
// scroll position are updated. Messages such as LB_SETCURSEL call Select directly and so stay
// silent.
void UserSelect(HWND hwnd, ListBoxState& s, int index) {
  if (Select(hwnd, s, index) && Notifies(hwnd)) NotifyParent(hwnd, LBN_SELCHANGE);
}

void OnStylusDown(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // With the capture, moves and the release still arrive when the stylus leaves the window.
  SetCapture(hwnd);
  s.pressed = true;
  s.dragging = false;
  s.pressY = GET_Y_LPARAM(lParam);
  s.pressTop = s.top;
}

void OnStylusMove(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  if (!s.pressed) return;
  const int y = GET_Y_LPARAM(lParam);
  // Once set, this holds until the press ends, so moving back to the starting point does not turn
  // a drag into a tap.
  if (std::abs(y - s.pressY) > kDragThreshold) s.dragging = true;
  if (!s.dragging) return;
  // Counted from the press, not from the previous move, so fractions of a row are not lost along
  // the way. With 16-pixel rows, a press at y 100 on top row 4 and a move to y 60 give 4 + 40 / 16
  // = 6.
  SetTop(hwnd, s, s.pressTop + (s.pressY - y) / std::max(1, ItemHeightFor(hwnd, s.font)));
}

// A tap (no drag) selects; a second tap on the same item soon after is a double tap.
void OnStylusUp(HWND hwnd, ListBoxState& s, LPARAM lParam) {
  if (!s.pressed) return;
  const bool tap = !s.dragging;
  // `tap` has to be taken before this: the flags are cleared here, and again by the
  // WM_CAPTURECHANGED that ReleaseCapture causes.
  s.pressed = s.dragging = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!tap) return;
  const int item = RowAt(s.items, LookOf(hwnd, s), GET_Y_LPARAM(lParam));
  if (item < 0) return;
  const std::uint64_t now = HasBackend() ? CurrentBackend().NowMs() : 0;
  const bool doubleTap = item == s.lastTapItem && now - s.lastTapMs <= kDoubleTapMs;
  // A double tap forgets its item, so a third quick tap starts a new pair instead of counting as
  // another double tap.
  s.lastTapItem = doubleTap ? -1 : item;
  s.lastTapMs = now;
  UserSelect(hwnd, s, item);
  if (doubleTap && Notifies(hwnd)) NotifyParent(hwnd, LBN_DBLCLK);
}

void OnScrollRequest(HWND hwnd, ListBoxState& s, WPARAM wParam) {
  const int rows = Rows(hwnd, s);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      SetTop(hwnd, s, s.top - 1);
      break;
    case SB_LINEDOWN:
      SetTop(hwnd, s, s.top + 1);
      break;
    case SB_PAGEUP:
      SetTop(hwnd, s, s.top - rows);
      break;
    case SB_PAGEDOWN:
      SetTop(hwnd, s, s.top + rows);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The bar keeps the dragged position whole; the high word has 16 bits.
      SCROLLINFO si;
      si.fMask = SIF_POS | SIF_TRACKPOS;
      // The two positions differ while the thumb is being dragged. When they agree, or the bar
      // can't be read, the position in the message is used.
      const bool held = GetScrollInfo(hwnd, SB_VERT, &si) && si.nTrackPos != si.nPos;
      SetTop(hwnd, s, held ? si.nTrackPos : HIWORD(wParam));
      break;
    }
    case SB_TOP:
      SetTop(hwnd, s, 0);
      break;
    case SB_BOTTOM:
      // One past the last item on purpose; SetTop clamps it. With 20 items and 5 rows the top
      // becomes 15.
      SetTop(hwnd, s, s.items.Count());
      break;
    default:
      break;
  }
}

void OnKeyDown(HWND hwnd, ListBoxState& s, WPARAM vk) {
  const std::optional<int> target = ListKeyTarget(vk, s.cursel, Rows(hwnd, s), s.items.Count());
  // The empty list must be ruled out before the clamp, whose upper bound would be -1, below its
  // lower bound.
  if (!target || s.items.Count() == 0) return;
  UserSelect(hwnd, s, std::clamp(*target, 0, s.items.Count() - 1));
}

void OnChar(HWND hwnd, ListBoxState& s, WPARAM ch) {
  // Control characters such as Enter and Backspace don't start a search.
  if (ch < 0x20) return;
  const char16_t c = static_cast<char16_t>(ch);
  // The search begins after the selection, so typing the same letter again steps through the items
  // that start with it and wraps around. A sole match finds itself, and nothing is notified.
  const int found = s.items.FindPrefix(s.cursel, std::u16string_view(&c, 1));
  if (found >= 0) UserSelect(hwnd, s, found);
}

void OnFocus(HWND hwnd, ListBoxState& s, bool focused) {
  s.focused = focused;
  // A press can't outlive the focus; the later release is then ignored.
  if (!focused) s.pressed = s.dragging = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (Notifies(hwnd)) NotifyParent(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void OnPaint(HWND hwnd, ListBoxState& s) {
  PaintScope paint(hwnd);
  HDC hdc = paint.dc();
  if (!hdc) return;
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH brush = AskColors(hwnd, hdc, WM_CTLCOLORLISTBOX);
  FillRect(hdc, &rc, brush);
  if (StyleOf(hwnd) & WS_BORDER) FrameRect1(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));
  // Must follow AskColors, so that grey replaces the text colour left in the DC. PaintRows reads
  // that colour back for its unselected rows.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  PaintRows(hdc, s.items, LookOf(hwnd, s));
}

// A null pointer counts as an empty string.
std::u16string_view TextArg(LPARAM lParam) {
  auto* p = reinterpret_cast<LPCWSTR>(lParam);
  return p ? std::u16string_view(p) : std::u16string_view();
}

int IndexArg(WPARAM wParam) {
  // Keeping the low 32 bits makes -1 come out as -1 whether the sender widened it with or without
  // its sign.
  return static_cast<int>(static_cast<std::int32_t>(wParam));
}

// Finishes both ways of adding. The selection stays on the same item, whose index may have grown
// by one; a negative index is a refused insertion and changes nothing.
LRESULT Added(HWND hwnd, ListBoxState& s, int index) {
  if (index < 0) return LB_ERR;
  s.cursel = SelectionAfterInsert(s.cursel, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  SyncBar(hwnd, s);
  return index;
}

LRESULT Deleted(HWND hwnd, ListBoxState& s, int index) {
  const int left = s.items.Delete(index);
  if (left < 0) return LB_ERR;
  s.cursel = SelectionAfterDelete(s.cursel, index);
  SetTop(hwnd, s, s.top);
  // SetTop repaints only when the top row moves, but the rows below the deleted item have moved up
  // in any case.
  InvalidateRect(hwnd, nullptr, TRUE);
  return left;
}

// The message carries no buffer size, so the caller's buffer must hold the text and its
// terminator. The result leaves the terminator out, and a null buffer just asks for the length.
LRESULT GetText(const ListBoxState& s, int index, LPARAM buffer) {
  if (!s.items.Valid(index)) return LB_ERR;
  const std::u16string& text = s.items.At(index).text;
  if (auto* out = reinterpret_cast<char16_t*>(buffer)) {
    text.copy(out, text.size());
    out[text.size()] = u'\0';
  }
  return static_cast<LRESULT>(text.size());
}

LRESULT ItemRect(HWND hwnd, const ListBoxState& s, int index, LPARAM out) {
  auto* r = reinterpret_cast<RECT*>(out);
  if (!s.items.Valid(index) || !r) return LB_ERR;
  const RowsLook look = LookOf(hwnd, s);
  // The row need not be visible: with top 5, item 3 lies two row heights above the area.
  const int y = look.area.top + (index - s.top) * look.itemHeight;
  *r = RECT{look.area.left, y, look.area.right, y + look.itemHeight};
  return LB_OKAY;
}

LRESULT FindResult(int found) {
  return found < 0 ? LB_ERR : found;
}

LRESULT OnListMessage(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int index = IndexArg(wParam);
  switch (msg) {
    case LB_ADDSTRING:
      return Added(hwnd, s, s.items.Add(TextArg(lParam), (StyleOf(hwnd) & LBS_SORT) != 0));
    case LB_INSERTSTRING:
      return Added(hwnd, s, s.items.Insert(index, TextArg(lParam)));
    case LB_DELETESTRING:
      return Deleted(hwnd, s, index);
    case LB_RESETCONTENT:
      s.items.Clear();
      s.cursel = -1;
      s.top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      SyncBar(hwnd, s);
      return LB_OKAY;
    case LB_GETCOUNT:
      return s.items.Count();
    case LB_GETCURSEL:
      return s.cursel;
    case LB_SETCURSEL:
      Select(hwnd, s, index);
      // Clearing the selection with -1 also returns LB_ERR, as is usual for this message, so that
      // result doesn't always mean failure.
      return s.items.Valid(index) ? index : LB_ERR;
    case LB_GETTEXT:
      return GetText(s, index, lParam);
    case LB_GETTEXTLEN:
      return s.items.Valid(index) ? static_cast<LRESULT>(s.items.At(index).text.size()) : LB_ERR;
    case LB_GETITEMDATA:
      return s.items.Valid(index) ? s.items.At(index).data : LB_ERR;
    case LB_SETITEMDATA:
      return s.items.SetData(index, lParam) ? LB_OKAY : LB_ERR;
    case LB_FINDSTRING:
      return FindResult(s.items.FindPrefix(index, TextArg(lParam)));
    case LB_FINDSTRINGEXACT:
      return FindResult(s.items.FindExact(index, TextArg(lParam)));
    case LB_SELECTSTRING: {
      const int found = s.items.FindPrefix(index, TextArg(lParam));
      // Without a match the previous selection stays.
      if (found >= 0) Select(hwnd, s, found);
      return FindResult(found);
    }
    case LB_GETTOPINDEX:
      return s.top;
    case LB_SETTOPINDEX:
      if (!s.items.Valid(index)) return LB_ERR;
      // The row is clamped, so an item near the end may appear below the top: of 20 items with 5
      // rows, asking for 18 gives 15.
      SetTop(hwnd, s, index);
      return LB_OKAY;
    case LB_GETITEMRECT:
      return ItemRect(hwnd, s, index, lParam);
    case LB_GETITEMHEIGHT:
      return ItemHeightFor(hwnd, s.font);
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT OnMessage(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // Must come before SyncBar, which does nothing until `vertBar` is set.
      s.vertBar = (StyleOf(hwnd) & WS_VSCROLL) != 0;
      SyncBar(hwnd, s);
      return 0;
    case WM_VSCROLL:
      OnScrollRequest(hwnd, s, wParam);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      OnPaint(hwnd, s);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(hwnd, s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(hwnd, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(hwnd, s, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture cancels the press, so no tap follows.
      s.pressed = s.dragging = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, s, wParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, s, wParam);
      return 0;
    case WM_SETFOCUS:
      OnFocus(hwnd, s, true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, s, false);
      return 0;
    case WM_SIZE:
      // A new height changes how many rows fit, so the top row is clamped again.
      SetTop(hwnd, s, s.top);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      SetTop(hwnd, s, s.top);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      // Inside a dialog, this keeps arrow keys and typed characters coming here instead of moving
      // between controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return OnListMessage(hwnd, s, msg, wParam, lParam);
  }
}

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return StatefulProc<ListBoxState, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterListBoxClass() {
  RegisterControlClass(WC_LISTBOX, &ListBoxProc);
}

}  // namespace platform::controls
