// The "SysListView32" class: report and list views of items with sub-items,
// images, selection, custom draw and owner drawing.
#include "controls/commctrl_registrars.h"
#include "controls/listview_state.h"
#include "controls/notify.h"
#include "platform/error.h"

namespace platform::controls {
namespace lv {

State* StateFor(HWND hwnd) {
  return StateOf<State>(hwnd);
}

namespace {

// Owner-drawn rows ask the parent for their height once the list exists and
// again when the font changes.
void AskItemHeight(HWND hwnd, State& s) {
  if (!IsOwnerDraw(hwnd)) return;
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_LISTVIEW;
  mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  mis.itemHeight = static_cast<UINT>(s.textHeight + 2);
  SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  if (Alive(hwnd, &s) && mis.itemHeight > 0) s.measuredHeight = static_cast<int>(mis.itemHeight);
}

void OnCreate(HWND hwnd, State& s) {
  s.vertBar = (StyleOf(hwnd) & WS_VSCROLL) != 0;
  s.horzBar = (StyleOf(hwnd) & WS_HSCROLL) != 0;
  s.bkColor = GetSysColor(COLOR_WINDOW);
  s.textColor = GetSysColor(COLOR_WINDOWTEXT);
  MeasureText(hwnd, s);
  AskItemHeight(hwnd, s);
  if (Alive(hwnd, &s)) ClampScroll(hwnd, s);
}

void OnSetFont(HWND hwnd, State& s, WPARAM font, LPARAM redraw) {
  s.font = reinterpret_cast<HFONT>(font);
  MeasureText(hwnd, s);
  AskItemHeight(hwnd, s);
  if (!Alive(hwnd, &s)) return;
  ClampScroll(hwnd, s);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

void OnSetRedraw(HWND hwnd, State& s, bool on) {
  const bool off = !on;
  if (s.redrawOff == off) return;
  s.redrawOff = off;
  if (off) return;
  // What the batch changed, shown at once.
  ClampScroll(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

void OnFocus(HWND hwnd, State& s, bool focused) {
  s.focused = focused;
  if (!focused) s.pressed = s.dragging = false;
  InvalidateRect(hwnd, nullptr, TRUE);
  SendNotify(hwnd, focused ? NM_SETFOCUS : NM_KILLFOCUS);
}

// The parent hears of every item still there while the list goes away.
void OnDestroy(HWND hwnd, State& s) {
  for (int i = 0; i < s.Count(); ++i) {
    NMLISTVIEW nm;
    nm.iItem = i;
    nm.lParam = s.items[static_cast<std::size_t>(i)].lParam;
    SendNotify(hwnd, LVN_DELETEITEM, nm.hdr);
    if (!Alive(hwnd, &s)) return;
  }
}

LRESULT OnRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled) {
  LRESULT result = OnItemMessage(hwnd, s, msg, wParam, lParam, handled);
  if (*handled) return result;
  result = OnColumnMessage(hwnd, s, msg, wParam, lParam, handled);
  if (*handled) return result;
  return OnViewMessage(hwnd, s, msg, wParam, lParam, handled);
}

// Reads of item and column data, which neither change nor depend on the
// scroll position. A sorted insert into a long list probes items by binary
// search; syncing the bars after each probe cost more than the insert.
bool ReadsDataOnly(UINT msg) {
  switch (msg) {
    case LVM_GETITEMCOUNT:
    case LVM_GETITEM:
    case LVM_GETITEMTEXT:
    case LVM_GETITEMSTATE:
    case LVM_GETNEXTITEM:
    case LVM_FINDITEM:
    case LVM_GETSELECTEDCOUNT:
    case LVM_GETCOLUMN:
    case LVM_GETCOLUMNWIDTH:
    case LVM_GETBKCOLOR:
    case LVM_GETTEXTCOLOR:
    case LVM_GETTEXTBKCOLOR:
    case LVM_GETIMAGELIST:
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return true;
    default:
      return false;
  }
}

// Items, columns, images and styles all change what there is to scroll, so
// the bars follow every other request (a style set with SetWindowLong is
// caught by the next one).
LRESULT OnListViewRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  bool handled = false;
  const LRESULT result = OnRequest(hwnd, s, msg, wParam, lParam, &handled);
  if (!handled) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (ReadsDataOnly(msg)) return result;
  // The request's own failure stays the last error.
  const DWORD error = GetLastError();
  if (Alive(hwnd, &s)) ClampScroll(hwnd, s);
  SetLastError(error);
  return result;
}

LRESULT OnMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      OnCreate(hwnd, s);
      return 0;
    case WM_DESTROY:
      OnDestroy(hwnd, s);
      return 0;
    case WM_ERASEBKGND:
      EraseBackground(hwnd, s, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT:
      Paint(hwnd, s);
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
      s.pressed = s.dragging = false;
      return 0;
    case WM_CONTEXTMENU:
      OnContextMenu(hwnd, s, lParam);
      if (!Alive(hwnd, &s)) return 0;
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
      OnKeyDown(hwnd, s, wParam);
      return 0;
    case WM_VSCROLL:
      OnScrollRequest(hwnd, s, wParam, true);
      return 0;
    case WM_HSCROLL:
      OnScrollRequest(hwnd, s, wParam, false);
      return 0;
    case WM_SETFOCUS:
      OnFocus(hwnd, s, true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, s, false);
      return 0;
    case WM_SIZE:
      ClampScroll(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      OnSetFont(hwnd, s, wParam, lParam);
      return 0;
    case WM_SETREDRAW:
      OnSetRedraw(hwnd, s, wParam != 0);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return OnListViewRequest(hwnd, s, msg, wParam, lParam);
  }
}

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return StatefulProc<State, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace
}  // namespace lv

void RegisterListViewClass() {
  RegisterControlClass(WC_LISTVIEW, &lv::ListViewProc, CS_DBLCLKS,
                       reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_WINDOW + 1)));
}

}  // namespace platform::controls
