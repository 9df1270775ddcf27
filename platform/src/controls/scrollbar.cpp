// The scroll bar calls of a window and the window system's hooks for the
// room the bars take and what lies under the stylus.
#include <algorithm>

#include "controls/scrollbar_state.h"
#include "platform/error.h"

namespace platform {

namespace {

using scrollbar::BarsOf;

// SB_BOTH is not accepted, since a caller of this check needs exactly one record; the calls that
// allow it test for it themselves.
bool ValidBar(int bar) {
  return bar == SB_VERT || bar == SB_HORZ;
}

// The bar's records, or null with the last error set.
ScrollBar* CheckedBar(HWND hwnd, int bar) {
  if (!detail::Checked(hwnd)) return nullptr;
  if (!ValidBar(bar)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return &BarsOf(hwnd)->of(bar);
}

// Repairs a record after any field was set. The order matters: the range is fixed first, then the
// page against it, then the position against both. Range 0 to 99 with page 200 has 100 units, so
// the page becomes 100.
void Clamp(ScrollBar& sb) {
  if (sb.max < sb.min) sb.max = sb.min;
  // Both ends count, hence the + 1. The sum is done in 64 bits because a range across most of int
  // would overflow.
  auto units = static_cast<long long>(sb.max) - sb.min + 1;
  if (static_cast<long long>(sb.page) > units) sb.page = static_cast<UINT>(units);
  sb.pos = std::clamp(sb.pos, sb.min, scrollbar::MaxPos(sb));
}

// A bar shows while it has something to scroll, or greyed when asked to stay.
void FollowRange(HWND hwnd, int bar, ScrollBar& sb, UINT mask) {
  bool needed = scrollbar::Scrollable(sb);
  // Only the mask of this call counts: a later range or page without SIF_DISABLENOSCROLL hides a
  // greyed bar again if there is still nothing to scroll.
  sb.greyedNoScroll = !needed && (mask & SIF_DISABLENOSCROLL);
  scrollbar::SetBarShown(hwnd, bar, needed || sb.greyedNoScroll);
}

}  // namespace

// Merges the fields named in the mask into the record and leaves the others as they were. Returns
// the position after clamping, which may differ from the one asked for; a failure gives 0 as well.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw) {
  if (!info || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  ScrollBar* sb = CheckedBar(hwnd, bar);
  if (!sb) return 0;
  if (info->fMask & SIF_RANGE) {
    sb->min = info->nMin;
    sb->max = info->nMax;
  }
  if (info->fMask & SIF_PAGE) sb->page = info->nPage;
  if (info->fMask & SIF_POS) sb->pos = info->nPos;
  Clamp(*sb);
  // Taken before FollowRange, during which the window may set the bar again and change the record.
  int result = sb->pos;
  if (redraw) detail::InvalidateNonClient(hwnd);
  // Last: showing or hiding resizes the client area, and the window may set
  // the bar again from its WM_SIZE.
  if (info->fMask & (SIF_RANGE | SIF_PAGE)) FollowRange(hwnd, bar, *sb, info->fMask);
  return result;
}

// Fills only the fields named in the mask and writes nothing on failure.
BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
  if (!info || info->cbSize != sizeof(SCROLLINFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Window* w = detail::Checked(hwnd);
  if (!w) return FALSE;
  // A hidden bar can still be read once the window has bar records; the call fails only if there
  // are none and the bar is not shown.
  if (!ValidBar(bar) || (!w->scrollBars && !scrollbar::BarShown(hwnd, bar))) {
    SetLastError(ERROR_NO_SCROLLBARS);
    return FALSE;
  }
  ScrollBars* bars = BarsOf(hwnd);
  const ScrollBar& sb = bars->of(bar);
  if (info->fMask & SIF_RANGE) {
    info->nMin = sb.min;
    info->nMax = sb.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = sb.page;
  if (info->fMask & SIF_POS) info->nPos = sb.pos;
  if (info->fMask & SIF_TRACKPOS) {
    const BarTracking& t = bars->tracking;
    // The live position applies only while this very bar's thumb is dragged; otherwise the stored
    // position stands in.
    bool dragging = t.active && t.bar == bar && t.part == BarPart::Thumb;
    info->nTrackPos = dragging ? t.trackPos : sb.pos;
  }
  return TRUE;
}

// Returns the position held before the call. With the position bit alone, SetScrollInfo clamps the
// value but never shows or hides the bar.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  ScrollBar* sb = CheckedBar(hwnd, bar);
  if (!sb) return 0;
  int old = sb->pos;
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetScrollInfo(hwnd, bar, &info, redraw);
  return old;
}

// A failure also reads as 0; GetScrollInfo tells the two apart.
int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  // Checked here because the result of SetScrollInfo is a position and cannot signal failure.
  if (!CheckedBar(hwnd, bar)) return FALSE;
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  info.nMin = minPos;
  info.nMax = maxPos;
  SetScrollInfo(hwnd, bar, &info, redraw);
  return TRUE;
}

// Both pointers are required, and neither target is touched on failure.
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  if (!minPos || !maxPos) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  SCROLLINFO info;
  info.fMask = SIF_RANGE;
  if (!GetScrollInfo(hwnd, bar, &info)) return FALSE;
  *minPos = info.nMin;
  *maxPos = info.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  if (!detail::Checked(hwnd)) return FALSE;
  if (bar != SB_VERT && bar != SB_HORZ && bar != SB_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // Each test excludes only the opposite bar, so SB_BOTH passes both.
  if (bar != SB_HORZ) scrollbar::SetBarShown(hwnd, SB_VERT, show != FALSE);
  if (bar != SB_VERT) scrollbar::SetBarShown(hwnd, SB_HORZ, show != FALSE);
  return TRUE;
}

// The flags replace the earlier ones instead of adding to them, so 0 enables both arrows again.
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
  if (!detail::Checked(hwnd)) return FALSE;
  if ((bar != SB_VERT && bar != SB_HORZ && bar != SB_BOTH) || arrows > ESB_DISABLE_BOTH) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ScrollBars* bars = BarsOf(hwnd);
  if (bar != SB_HORZ) bars->vert.disabledArrows = arrows;
  if (bar != SB_VERT) bars->horz.disabledArrows = arrows;
  // A bar with both arrows off takes no input, so a press in progress is dropped.
  if (arrows == ESB_DISABLE_BOTH) scrollbar::CancelTracking(hwnd);
  detail::InvalidateNonClient(hwnd);
  return TRUE;
}

BOOL GetScrollBarInfo(HWND hwnd, LONG idObject, SCROLLBARINFO* info) {
  if (!detail::Checked(hwnd)) return FALSE;
  if (!info || info->cbSize != sizeof(SCROLLBARINFO) ||
      (idObject != OBJID_VSCROLL && idObject != OBJID_HSCROLL)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int bar = idObject == OBJID_HSCROLL ? SB_HORZ : SB_VERT;
  ScrollBars* bars = BarsOf(hwnd);
  scrollbar::BarLayout l = scrollbar::Layout(hwnd, bar);
  RECT whole = detail::WindowScreenRect(hwnd);
  *info = SCROLLBARINFO{};
  info->rcScrollBar = l.rect;
  // The layout is relative to the window's corner, while the caller gets screen coordinates.
  OffsetRect(&info->rcScrollBar, whole.left, whole.top);
  info->dxyLineButton = l.arrow;
  // Thumb ends are measured from the start of the bar: start 10 with a thumb from 30 to 50 gives
  // 20 and 40. Without a thumb both are 0.
  info->xyThumbTop = l.hasThumb ? l.thumbStart - l.start : 0;
  info->xyThumbBottom = l.hasThumb ? l.thumbEnd - l.start : 0;
  // Entry 0 describes the bar as a whole. The pressed part below uses its BarPart value as index,
  // so that enum must keep the order of rgstate.
  if (!scrollbar::BarShown(hwnd, bar)) info->rgstate[0] |= STATE_SYSTEM_INVISIBLE;
  if (!scrollbar::Enabled(bars->of(bar))) info->rgstate[0] |= STATE_SYSTEM_UNAVAILABLE;
  const BarTracking& t = bars->tracking;
  if (t.active && t.bar == bar && t.over && t.part != BarPart::None) {
    info->rgstate[static_cast<int>(t.part)] |= STATE_SYSTEM_PRESSED;
  }
  return TRUE;
}

namespace scrollbar {

// Does nothing if the bar is already in the wanted state, which spares the window a needless
// change of its client area.
void SetBarShown(HWND hwnd, int bar, bool shown) {
  Window* w = detail::Lookup(hwnd);
  if (!w || BarShown(hwnd, bar) == shown) return;
  DWORD flag = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
  if (shown) {
    w->style |= flag;
  } else {
    // Tracking ends while the bar still has its style, and only if it belongs to this bar.
    if (w->scrollBars && w->scrollBars->tracking.bar == bar) CancelTracking(hwnd);
    w->style &= ~flag;
  }
  detail::NonClientChanged(hwnd);
  // Windows above a new bar are painted again over it.
  detail::InvalidateNonClient(hwnd);
}

namespace {

// The vertical bar takes its room from the right edge, the horizontal one from the bottom.
RECT Insets(HWND hwnd) {
  RECT inset{};
  if (BarShown(hwnd, SB_VERT)) inset.right = Thickness();
  if (BarShown(hwnd, SB_HORZ)) inset.bottom = Thickness();
  return inset;
}

int HitTest(HWND hwnd, POINT screenPt) {
  if (!detail::Lookup(hwnd)) return HTNOWHERE;
  RECT whole = detail::WindowScreenRect(hwnd);
  // Bar rectangles are relative to the window: with its corner at (100, 50), screen point (110,
  // 70) becomes (10, 20).
  POINT local{screenPt.x - whole.left, screenPt.y - whole.top};
  RECT vert = BarRect(hwnd, SB_VERT);
  if (PtInRect(&vert, local)) return HTVSCROLL;
  RECT horz = BarRect(hwnd, SB_HORZ);
  if (PtInRect(&horz, local)) return HTHSCROLL;
  return HTNOWHERE;
}

}  // namespace
}  // namespace scrollbar

void InstallScrollBars() {
  // The static's initialiser runs once, so repeated calls do not add a second provider.
  static const bool installed = [] {
    detail::NonClientProvider provider;
    provider.insets = &scrollbar::Insets;
    provider.hitTest = &scrollbar::HitTest;
    provider.stylus = &scrollbar::Stylus;
    provider.paint = &scrollbar::Paint;
    detail::AddNonClientProvider(provider);
    return true;
  }();
  (void)installed;
}

}  // namespace platform
