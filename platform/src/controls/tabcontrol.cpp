// The "SysTabControl32" class: one row of tabs with text and a value each;
// a tap picks a tab, the arrows scroll a row that does not fit.
#include <algorithm>

#include "controls/commctrl_registrars.h"
#include "controls/notify.h"
#include "controls/tabcontrol_state.h"
#include "platform/error.h"

namespace platform::controls {
namespace tc {

State* StateFor(HWND hwnd) {
  return StateOf<State>(hwnd);
}
// Used after a notification, whose handler may have destroyed the window. s is only compared,
// never dereferenced, so it may already dangle. The comparison also catches a handle that now
// carries another state.
bool Alive(HWND hwnd, const State* s) {
  return IsWindow(hwnd) && StateFor(hwnd) == s;
}

namespace {

// The false converts to a result of 0. Messages that report failure as -1 put this call before a
// comma and return -1 instead.
bool Fail(DWORD code) {
  SetLastError(code);
  return false;
}

// Keeps the low 32 bits and their sign, so an index sent as 0xFFFFFFFF arrives as -1 and the range
// checks can reject it.
int IntArg(WPARAM w) {
  return static_cast<int>(static_cast<std::int32_t>(w));
}

// The order matters: the scroll limit is computed from tab widths, so they must be fresh before
// ScrollTo clamps the current first tab again.
void Remeasure(HWND hwnd, State& s) {
  MeasureTexts(hwnd, s);
  ScrollTo(hwnd, s, s.firstVisible);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Only the fields named in the mask are touched, so the same code serves insertion and partial
// updates. Null text becomes empty text.
void ApplyItem(Tab& tab, const TCITEM& in) {
  if (in.mask & TCIF_TEXT) tab.text = in.pszText ? in.pszText : u"";
  if (in.mask & TCIF_PARAM) tab.lParam = in.lParam;
  if (in.mask & TCIF_IMAGE) tab.image = in.iImage;
  // Changes only the bits chosen by dwStateMask. State 0101 with mask 0011 and new bits 0010
  // becomes 0110.
  if (in.mask & TCIF_STATE) tab.state = (tab.state & ~in.dwStateMask) | (in.dwState & in.dwStateMask);
}

// A negative index is refused, while one past the end appends. The return value is the index
// actually used. No selection notification is sent, even when the first tab becomes current.
LRESULT InsertItem(HWND hwnd, State& s, int at, const TCITEM* in) {
  if (!in || at < 0) return Fail(ERROR_INVALID_PARAMETER), -1;
  at = std::min(at, s.Count());
  Tab tab;
  ApplyItem(tab, *in);
  s.tabs.insert(s.tabs.begin() + at, std::move(tab));
  // The first tab becomes the current one; later ones leave the current tab as it was.
  if (s.cursel < 0 && s.Count() == 1) {
    s.cursel = 0;
  } else if (s.cursel >= at) {
    // The current tab has moved one place right. With tab 2 current, inserting at 1 or 2 makes it
    // 3, and inserting at 3 leaves it at 2.
    ++s.cursel;
  }
  Remeasure(hwnd, s);
  return at;
}

// Deleting the current tab leaves none selected; no neighbour takes over and the parent is not
// notified. Deleting an earlier tab lowers the index so that it still names the same tab.
LRESULT DeleteItem(HWND hwnd, State& s, int i) {
  if (!s.Valid(i)) return Fail(ERROR_INVALID_INDEX);
  s.tabs.erase(s.tabs.begin() + i);
  if (i == s.cursel) {
    s.cursel = -1;
  } else if (i < s.cursel) {
    --s.cursel;
  }
  // With fewer tabs the row may fit, or its furthest scroll position may shrink, so the first
  // visible tab is clamped again.
  ScrollTo(hwnd, s, s.firstVisible);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetItem(const State& s, int i, TCITEM* out) {
  if (!out || !s.Valid(i)) return Fail(ERROR_INVALID_INDEX);
  const Tab& tab = s.tabs[static_cast<std::size_t>(i)];
  if ((out->mask & TCIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    // One place is kept for the terminator. With cchTextMax of 5, "Settings" is returned as "Sett"
    // and a null.
    const int n = std::min<int>(static_cast<int>(tab.text.size()), out->cchTextMax - 1);
    tab.text.copy(out->pszText, static_cast<std::size_t>(n));
    out->pszText[n] = u'\0';
  }
  if (out->mask & TCIF_PARAM) out->lParam = tab.lParam;
  if (out->mask & TCIF_IMAGE) out->iImage = tab.image;
  if (out->mask & TCIF_STATE) out->dwState = tab.state & out->dwStateMask;
  return TRUE;
}

LRESULT SetItem(HWND hwnd, State& s, int i, const TCITEM* in) {
  if (!in || !s.Valid(i)) return Fail(ERROR_INVALID_INDEX);
  ApplyItem(s.tabs[static_cast<std::size_t>(i)], *in);
  Remeasure(hwnd, s);
  return TRUE;
}

// Selection by program: unlike UserSelect it sends no notifications, so the parent cannot refuse
// it. Returns the previous index, which is -1 if there was none, and also -1 for an invalid index.
LRESULT SetCurSel(HWND hwnd, State& s, int i) {
  if (!s.Valid(i)) return -1;
  const int old = s.cursel;
  if (old != i) {
    s.cursel = i;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Runs even if the tab was already current, because it may have been scrolled out of view.
  EnsureTabVisible(hwnd, s, i);
  return old;
}

LRESULT SetItemSize(HWND hwnd, State& s, LPARAM size) {
  // The old size is read before it is overwritten. If no width was set, the first tab's width
  // stands in, or 0 for an empty row.
  const int oldWidth = s.itemSize.cx > 0 ? s.itemSize.cx : (s.Count() > 0 ? TabWidth(hwnd, s, 0) : 0);
  const int oldHeight = RowHeight(s);
  // The low word is the width and the high word the height. Zero in either returns that dimension
  // to one measured from the tabs.
  s.itemSize.cx = LOWORD(static_cast<std::uintptr_t>(size));
  s.itemSize.cy = HIWORD(static_cast<std::uintptr_t>(size));
  ScrollTo(hwnd, s, s.firstVisible);
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(oldWidth), static_cast<WORD>(oldHeight)));
}

// A point on the scroll arrows counts as nowhere, because TabAt looks only inside the tab area.
LRESULT HitTest(HWND hwnd, const State& s, TCHITTESTINFO* info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER), -1;
  const int i = TabAt(hwnd, s, info->pt);
  info->flags = i >= 0 ? TCHT_ONITEMLABEL : TCHT_NOWHERE;
  return i;
}

LRESULT ItemRectOut(HWND hwnd, const State& s, int i, RECT* out) {
  if (!out || !s.Valid(i)) return Fail(ERROR_INVALID_INDEX);
  *out = ItemRect(hwnd, s, i);
  return TRUE;
}

// A pick by the user: the parent may refuse it while it is changing.
void UserSelect(HWND hwnd, State& s, int i) {
  if (!s.Valid(i) || i == s.cursel) return;
  // A non-zero answer from the parent vetoes the change, and the old tab stays current.
  if (SendNotify(hwnd, TCN_SELCHANGING) != 0) return;
  // The handler may have destroyed the control or deleted tabs, so both the state and the index
  // are checked again before use.
  if (!Alive(hwnd, &s) || !s.Valid(i)) return;
  s.cursel = i;
  EnsureTabVisible(hwnd, s, i);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Sent last: the new selection is already readable by the handler, and the state is not touched
  // afterwards, when it may be gone.
  SendNotify(hwnd, TCN_SELCHANGE);
}

void OnStylusDown(HWND hwnd, State& s, LPARAM lParam) {
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (StyleOf(hwnd) & TCS_FOCUSONBUTTONDOWN) SetFocus(hwnd);
  // The arrows are tested before the tabs. A tap on one only scrolls by a tab; it neither changes
  // the selection nor starts a press, so no NM_CLICK follows. At either end ScrollTo clamps the
  // step away.
  if (NeedsArrows(hwnd, s)) {
    const RECT left = LeftArrowRect(hwnd, s);
    const RECT right = RightArrowRect(hwnd, s);
    if (PtInRect(&left, pt)) {
      ScrollTo(hwnd, s, s.firstVisible - 1);
      return;
    }
    if (PtInRect(&right, pt)) {
      ScrollTo(hwnd, s, s.firstVisible + 1);
      return;
    }
  }
  const int i = TabAt(hwnd, s, pt);
  if (i < 0) return;
  UserSelect(hwnd, s, i);
  // UserSelect runs the parent's handlers, which may have destroyed the control, so the state is
  // not written until this check passes.
  if (!Alive(hwnd, &s)) return;
  // Set even if the tab was already current or the parent refused the change, so lifting the
  // stylus still reports a click.
  s.pressed = true;
  SetCapture(hwnd);
}

void OnStylusUp(HWND hwnd, State& s) {
  if (!s.pressed) return;
  // Cleared before the release, since losing the capture brings WM_CAPTURECHANGED, which clears it
  // too. The click is sent last because its handler may destroy the control.
  s.pressed = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  SendNotify(hwnd, NM_CLICK);
}

void OnKeyDown(HWND hwnd, State& s, WPARAM vk) {
  // Selection stops at either end instead of wrapping. With no current tab, right picks tab 0. For
  // a left key the second test fails on vk alone, so s is not read after the parent's handlers
  // have run.
  if (vk == VK_LEFT && s.cursel > 0) UserSelect(hwnd, s, s.cursel - 1);
  if (vk == VK_RIGHT && s.cursel + 1 < s.Count()) UserSelect(hwnd, s, s.cursel + 1);
}

LRESULT OnTabRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  const int i = IntArg(wParam);
  switch (msg) {
    case TCM_INSERTITEM:
      return InsertItem(hwnd, s, i, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_DELETEITEM:
      return DeleteItem(hwnd, s, i);
    case TCM_DELETEALLITEMS:
      // The selection and scroll position are reset together with the tabs, so no index outlives
      // the tab it named.
      s.tabs.clear();
      s.cursel = -1;
      s.firstVisible = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEM:
      return GetItem(s, i, reinterpret_cast<TCITEM*>(lParam));
    case TCM_SETITEM:
      return SetItem(hwnd, s, i, reinterpret_cast<const TCITEM*>(lParam));
    case TCM_GETITEMCOUNT:
      return s.Count();
    case TCM_GETCURSEL:
      return s.cursel;
    case TCM_SETCURSEL:
      return SetCurSel(hwnd, s, i);
    case TCM_GETITEMRECT:
      return ItemRectOut(hwnd, s, i, reinterpret_cast<RECT*>(lParam));
    case TCM_SETITEMSIZE:
      return SetItemSize(hwnd, s, lParam);
    case TCM_SETPADDING:
      s.padding =
          SIZE{LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam))};
      Remeasure(hwnd, s);
      return 0;
    case TCM_ADJUSTRECT:
      AdjustRect(s, wParam != 0, reinterpret_cast<RECT*>(lParam));
      return 0;
    case TCM_HITTEST:
      return HitTest(hwnd, s, reinterpret_cast<TCHITTESTINFO*>(lParam));
    case TCM_GETROWCOUNT:
      return 1;
    case TCM_GETIMAGELIST:
      return reinterpret_cast<LRESULT>(s.images);
    case TCM_SETIMAGELIST: {
      HIMAGELIST old = s.images;
      // The control keeps the handle without destroying the list it replaces; the old one goes
      // back to the caller. Icon size affects tab widths, hence the remeasure.
      s.images = reinterpret_cast<HIMAGELIST>(lParam);
      Remeasure(hwnd, s);
      return reinterpret_cast<LRESULT>(old);
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT OnMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // Measures the font height at once, so that RowHeight has a value before any tab is
      // inserted.
      MeasureTexts(hwnd, s);
      return 0;
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(hwnd, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(hwnd, s);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the capture ends the press without a click.
      s.pressed = false;
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, s, wParam);
      return 0;
    case WM_SIZE:
      // A wider window can show more tabs, which lowers the furthest scroll position.
      ScrollTo(hwnd, s, s.firstVisible);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      MeasureTexts(hwnd, s);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      // Asks a dialog to pass the arrow keys here instead of using them to move the focus.
      return DLGC_WANTARROWS;
    default:
      return OnTabRequest(hwnd, s, msg, wParam, lParam);
  }
}

LRESULT TabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return StatefulProc<State, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace
}  // namespace tc

void RegisterTabControlClass() {
  // The background is a system colour index plus one, the form a window class expects in place of
  // a real brush handle.
  RegisterControlClass(WC_TABCONTROL, &tc::TabControlProc, 0,
                       reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1)));
}

}  // namespace platform::controls
