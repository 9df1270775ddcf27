// The list view under the stylus and the keys: a tap selects and clicks, a
// drag scrolls, tap-and-hold asks for the context menu, keys move the
// selection.
#include <algorithm>
#include <cstdlib>

#include "controls/listview_state.h"
#include "controls/notify.h"
#include "platform/backend.h"
#include "platform/scrollbar.h"
#include "platform/shell.h"

namespace platform::controls::lv {
namespace {

POINT PointOf(LPARAM lParam) {
  return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
}

bool RowHits(HWND hwnd, const State& s) {
  return (s.exStyle & LVS_EX_FULLROWSELECT) || IsOwnerDraw(hwnd);
}

void NotifyActivate(HWND hwnd, UINT code, int item, int sub, POINT pt) {
  NMITEMACTIVATE nm;
  nm.iItem = item;
  nm.iSubItem = sub;
  nm.ptAction = pt;
  SendNotify(hwnd, code, nm.hdr);
}

std::uint64_t Now() {
  return HasBackend() ? CurrentBackend().NowMs() : 0;
}

void TakeFocus(HWND hwnd) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
}

void ColumnClick(HWND hwnd, int column) {
  NMLISTVIEW nm;
  nm.iItem = -1;
  nm.iSubItem = column;
  SendNotify(hwnd, LVN_COLUMNCLICK, nm.hdr);
}

}  // namespace

namespace {

// Asks the shell whether the stylus is held: then the context menu comes as
// its own message (the list's procedure sees it first) and the press is over.
bool HeldForContextMenu(HWND hwnd, POINT pt) {
  SHRGINFO info;
  info.cbSize = kShRgInfoSize;
  info.hwndClient = hwnd;
  info.ptDown = pt;
  info.dwFlags = SHRG_RETURNCMD;
  return SHRecognizeGesture(&info) == GN_CONTEXTMENU;
}

}  // namespace

void OnStylusDown(HWND hwnd, State& s, LPARAM lParam) {
  const POINT pt = PointOf(lParam);
  TakeFocus(hwnd);
  if (!Alive(hwnd, &s)) return;
  const Geometry g = Measure(hwnd, s);
  const int column = HeaderColumnAt(g, s, pt);
  if (column >= 0) {
    ColumnClick(hwnd, column);
    return;
  }
  const Hit hit = HitAt(g, s, pt, RowHits(hwnd, s));
  SelectOnly(hwnd, s, hit.item);
  if (!Alive(hwnd, &s)) return;
  if (hit.item >= 0) EnsureVisible(hwnd, s, hit.item, true);
  // The selection shows while the stylus is held.
  if (HeldForContextMenu(hwnd, pt) || !Alive(hwnd, &s)) return;
  SetCapture(hwnd);
  s.pressed = true;
  s.dragging = false;
  s.press = pt;
  s.pressTop = s.top;
  s.pressLeftColumn = s.leftColumn;
  s.pressScrollX = s.scrollX;
  const Hit any = HitAt(Measure(hwnd, s), s, pt, true);
  s.pressItem = any.item;
  s.pressSubItem = any.subItem;
}

void OnStylusMove(HWND hwnd, State& s, LPARAM lParam) {
  if (!s.pressed) return;
  const POINT pt = PointOf(lParam);
  if (std::abs(pt.y - s.press.y) > kDragThreshold || std::abs(pt.x - s.press.x) > kDragThreshold)
    s.dragging = true;
  if (!s.dragging) return;
  const Geometry g = Measure(hwnd, s);
  if (g.report) {
    SetTop(hwnd, s, s.pressTop + (s.press.y - pt.y) / g.rowHeight);
    SetScrollX(hwnd, s, s.pressScrollX + (s.press.x - pt.x));
  } else {
    SetLeftColumn(hwnd, s, s.pressLeftColumn + (s.press.x - pt.x) / g.columnWidth);
  }
}

void OnStylusUp(HWND hwnd, State& s, LPARAM lParam) {
  if (!s.pressed) return;
  const bool tap = !s.dragging;
  s.pressed = s.dragging = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (!tap) return;
  const POINT pt = PointOf(lParam);
  const std::uint64_t now = Now();
  const bool doubleTap =
      s.pressItem >= 0 && s.pressItem == s.lastTapItem && now - s.lastTapMs <= kDoubleTapMs;
  s.lastTapItem = doubleTap ? -1 : s.pressItem;
  s.lastTapMs = now;
  const int item = s.pressItem;
  const int sub = s.pressSubItem;
  NotifyActivate(hwnd, NM_CLICK, item, sub, pt);
  if (doubleTap && Alive(hwnd, &s)) NotifyActivate(hwnd, NM_DBLCLK, item, sub, pt);
}

void OnContextMenu(HWND hwnd, State& s, LPARAM lParam) {
  if (lParam == -1) return;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ScreenToClient(hwnd, &pt);
  const Hit hit = HitAt(Measure(hwnd, s), s, pt, RowHits(hwnd, s));
  if (hit.item >= 0) SelectOnly(hwnd, s, hit.item);
}

namespace {

// Horizontal scrolling of a report view goes by pixels.
constexpr int kLinePixels = 8;

// The position while the thumb is dragged: the bar keeps it whole, the
// message's high word only its low 16 bits.
int ThumbPos(HWND hwnd, bool vertical, WPARAM wParam) {
  SCROLLINFO si;
  si.fMask = SIF_POS | SIF_TRACKPOS;
  if (GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si) && si.nTrackPos != si.nPos) return si.nTrackPos;
  return HIWORD(wParam);
}

// Where a scroll request leaves the position; false for a code that moves nothing.
bool NextPos(WORD code, int pos, int line, int page, int end, int thumb, int* next) {
  switch (code) {
    case SB_LINEUP:
      *next = pos - line;
      return true;
    case SB_LINEDOWN:
      *next = pos + line;
      return true;
    case SB_PAGEUP:
      *next = pos - page;
      return true;
    case SB_PAGEDOWN:
      *next = pos + page;
      return true;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      *next = thumb;
      return true;
    case SB_TOP:
      *next = 0;
      return true;
    case SB_BOTTOM:
      *next = end;
      return true;
    default:
      return false;
  }
}

}  // namespace

void OnScrollRequest(HWND hwnd, State& s, WPARAM wParam, bool vertical) {
  // Positions count rows (report, vertical), pixels (report, horizontal) or
  // columns of items (list).
  const Geometry g = Measure(hwnd, s);
  if (vertical && !g.report) return;
  const WORD code = LOWORD(wParam);
  const int thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? ThumbPos(hwnd, vertical, wParam) : 0;
  int next = 0;
  if (g.report && vertical) {
    if (NextPos(code, s.top, 1, CountPerPage(g, s), s.Count(), thumb, &next)) SetTop(hwnd, s, next);
  } else if (g.report) {
    const int page = std::max(1, g.inner.right - g.inner.left);
    if (NextPos(code, s.scrollX, kLinePixels, page, TotalColumnsWidth(s), thumb, &next))
      SetScrollX(hwnd, s, next);
  } else if (NextPos(code, s.leftColumn, 1, VisibleColumns(g), s.Count(), thumb, &next)) {
    SetLeftColumn(hwnd, s, next);
  }
}

void OnKeyDown(HWND hwnd, State& s, WPARAM vk) {
  NMLVKEYDOWN nm;
  nm.wVKey = static_cast<WORD>(vk);
  SendNotify(hwnd, LVN_KEYDOWN, nm.hdr);
  if (!Alive(hwnd, &s)) return;
  if (vk == VK_RETURN) {
    SendNotify(hwnd, NM_RETURN);
    return;
  }
  if (s.Count() == 0) return;
  const Geometry g = Measure(hwnd, s);
  const int cur = FocusedItem(s);
  const int page = std::max(1, CountPerPage(g, s) - (g.report ? 1 : 0));
  std::optional<int> next = ListKeyTarget(vk, cur, page, s.Count());
  // In the list view the columns of items lie side by side.
  if (!g.report && (vk == VK_LEFT || vk == VK_RIGHT))
    next = vk == VK_LEFT ? cur - g.rowsPerColumn : cur + g.rowsPerColumn;
  if (!next) return;
  const int target = std::clamp(*next, 0, s.Count() - 1);
  SelectOnly(hwnd, s, target);
  if (Alive(hwnd, &s)) EnsureVisible(hwnd, s, target, false);
}

}  // namespace platform::controls::lv
