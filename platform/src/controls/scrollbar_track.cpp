// The stylus on a window's scroll bar: arrows and the track repeat while
// held, the thumb is dragged; each step is a WM_VSCROLL / WM_HSCROLL request
// to the window, which moves the bar itself if it wants to.
#include "controls/scrollbar_state.h"

namespace platform {

namespace {

using scrollbar::BarsOf;
using scrollbar::Layout;

// Held arrows and track repeat after a first pause.
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatIntervalMs = 80;
// The bar's own timer on the window; window procedures never see it.
constexpr UINT_PTR kRepeatTimer = 0x5C801;

UINT ScrollMessage(int bar) {
  return bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL;
}

void Request(HWND hwnd, int bar, WORD code, int pos = 0) {
  SendMessage(hwnd, ScrollMessage(bar), MAKEWPARAM(code, static_cast<WORD>(pos)), 0);
}

WORD CodeFor(BarPart part) {
  switch (part) {
    case BarPart::LineUp:
      return SB_LINEUP;
    case BarPart::LineDown:
      return SB_LINEDOWN;
    case BarPart::PageUp:
      return SB_PAGEUP;
    case BarPart::PageDown:
      return SB_PAGEDOWN;
    default:
      return SB_ENDSCROLL;
  }
}

bool ArrowDisabled(const ScrollBar& sb, BarPart part) {
  if (part == BarPart::LineUp) return (sb.disabledArrows & ESB_DISABLE_LTUP) != 0;
  if (part == BarPart::LineDown) return (sb.disabledArrows & ESB_DISABLE_RTDN) != 0;
  return false;
}

int Along(HWND hwnd, int bar, POINT screenPt) {
  RECT whole = detail::WindowScreenRect(hwnd);
  return bar == SB_HORZ ? screenPt.x - whole.left : screenPt.y - whole.top;
}

// One step of a held arrow or track, while the stylus is still on that part
// (the track stops once the thumb has come under the stylus).
void Step(HWND hwnd) {
  ScrollBars* bars = BarsOf(hwnd);
  if (!bars || !bars->tracking.active) return;
  BarTracking& t = bars->tracking;
  t.over = scrollbar::PartAt(Layout(hwnd, t.bar), t.along) == t.part;
  if (t.over) Request(hwnd, t.bar, CodeFor(t.part));
}

void OnRepeat(HWND hwnd, UINT, UINT_PTR, DWORD) {
  ScrollBars* bars = BarsOf(hwnd);
  if (!bars || !bars->tracking.active) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  SetTimer(hwnd, kRepeatTimer, kRepeatIntervalMs, OnRepeat);
  Step(hwnd);
  detail::InvalidateNonClient(hwnd);
}

void Down(HWND hwnd, int bar, POINT pt) {
  ScrollBars* bars = BarsOf(hwnd);
  BarTracking& t = bars->tracking;
  t = BarTracking{};
  t.bar = bar;
  t.along = Along(hwnd, bar, pt);
  scrollbar::BarLayout layout = Layout(hwnd, bar);
  const ScrollBar& sb = bars->of(bar);
  BarPart part = scrollbar::Enabled(sb) ? scrollbar::PartAt(layout, t.along) : BarPart::None;
  if (ArrowDisabled(sb, part)) part = BarPart::None;
  t.active = true;
  t.part = part;
  t.over = true;
  detail::SetNonClientCapture(hwnd, bar == SB_HORZ ? HTHSCROLL : HTVSCROLL);
  if (part == BarPart::Thumb) {
    t.grab = t.along - layout.thumbStart;
    t.trackPos = sb.pos;
  } else if (part != BarPart::None) {
    Request(hwnd, bar, CodeFor(part));
    SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, OnRepeat);
  }
  detail::InvalidateNonClient(hwnd);
}

void Move(HWND hwnd, POINT pt) {
  BarTracking& t = BarsOf(hwnd)->tracking;
  t.along = Along(hwnd, t.bar, pt);
  if (t.part != BarPart::Thumb) {
    bool over = scrollbar::PartAt(Layout(hwnd, t.bar), t.along) == t.part;
    if (over != t.over) detail::InvalidateNonClient(hwnd);
    t.over = over;
    return;
  }
  scrollbar::BarLayout layout = Layout(hwnd, t.bar);
  int pos = scrollbar::ThumbPosFor(hwnd, t.bar, layout, t.along - t.grab);
  if (pos == t.trackPos) return;
  t.trackPos = pos;
  detail::InvalidateNonClient(hwnd);
  Request(hwnd, t.bar, SB_THUMBTRACK, pos);
}

void Up(HWND hwnd) {
  ScrollBars* bars = BarsOf(hwnd);
  BarTracking t = bars->tracking;
  KillTimer(hwnd, kRepeatTimer);
  detail::ReleaseNonClientCapture();
  if (t.part == BarPart::Thumb) {
    // The final position is still readable as the track position.
    Request(hwnd, t.bar, SB_THUMBPOSITION, t.trackPos);
  }
  bars = BarsOf(hwnd);
  if (!bars) return;
  bars->tracking = BarTracking{};
  if (t.part != BarPart::None) Request(hwnd, t.bar, SB_ENDSCROLL);
  detail::InvalidateNonClient(hwnd);
}

}  // namespace

namespace scrollbar {

void CancelTracking(HWND hwnd) {
  ScrollBars* bars = BarsOf(hwnd);
  if (!bars || !bars->tracking.active) return;
  bars->tracking = BarTracking{};
  KillTimer(hwnd, kRepeatTimer);
  if (detail::GetNonClientCapture() == hwnd) detail::ReleaseNonClientCapture();
}

void Stylus(HWND hwnd, UINT msg, int hit, POINT screenPt) {
  if (hit != HTVSCROLL && hit != HTHSCROLL) return;
  int bar = hit == HTHSCROLL ? SB_HORZ : SB_VERT;
  ScrollBars* bars = scrollbar::BarsOf(hwnd);
  if (!bars) return;
  if (msg == WM_NCLBUTTONDOWN) {
    if (scrollbar::BarShown(hwnd, bar)) Down(hwnd, bar, screenPt);
    return;
  }
  if (!bars->tracking.active || bars->tracking.bar != bar) return;
  if (msg == WM_NCMOUSEMOVE) Move(hwnd, screenPt);
  if (msg == WM_NCLBUTTONUP) Up(hwnd);
}

}  // namespace scrollbar
}  // namespace platform
