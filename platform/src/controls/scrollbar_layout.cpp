// Geometry of a window's scroll bars: where each sits, its arrows, track and thumb.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "controls/scrollbar_state.h"

namespace platform {

namespace scrollbar {

namespace {

// a * b / c rounded to the nearest, in 64 bits.
int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  // A zero divisor yields 0 rather than a fault. Otherwise half of c, carrying the sign of n, is
  // added before the truncating division, so halves round away from zero: 7 * 1 / 2 gives 4 and -7
  // * 1 / 2 gives -4.
  if (c == 0) return 0;
  std::int64_t n = a * b;
  return static_cast<int>((n + (n >= 0 ? c / 2 : -c / 2)) / c);
}

DWORD BarStyle(int bar) {
  return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

}  // namespace

int Thickness() {
  return GetSystemMetrics(SM_CXVSCROLL);
}

ScrollBars* BarsOf(HWND hwnd) {
  Window* w = detail::Lookup(hwnd);
  if (!w) return nullptr;
  // The records are created on the first request, so even a query such as Layout can allocate
  // them. The window owns them and callers only borrow the pointer.
  if (!w->scrollBars) w->scrollBars = std::make_shared<ScrollBars>();
  return w->scrollBars.get();
}

bool BarShown(HWND hwnd, int bar) {
  Window* w = detail::Lookup(hwnd);
  return w && (w->style & BarStyle(bar)) != 0;
}

// Worked in 64 bits because max - page can leave the int range. With 0 to 100 and a page of 10 the
// result is 91, where the page shows 91 to 100. A page of 200 would give -99 and is raised to min.
int MaxPos(const ScrollBar& sb) {
  std::int64_t top = sb.page == 0 ? sb.max : static_cast<std::int64_t>(sb.max) - sb.page + 1;
  return static_cast<int>(std::max<std::int64_t>(top, sb.min));
}

bool Scrollable(const ScrollBar& sb) {
  std::int64_t span = static_cast<std::int64_t>(sb.max) - sb.min;
  return span > 0 && static_cast<std::int64_t>(sb.page) <= span;
}

bool Enabled(const ScrollBar& sb) {
  return !sb.greyedNoScroll && sb.disabledArrows != ESB_DISABLE_BOTH && Scrollable(sb);
}

// Coordinates are relative to the window's own corner. When both bars show, each stops short of
// the shared corner: a 100 by 80 window with a thickness of 16 gives (84, 0, 100, 64) for the
// vertical bar and (0, 64, 84, 80) for the horizontal one.
RECT BarRect(HWND hwnd, int bar) {
  Window* w = detail::Lookup(hwnd);
  if (!w || !BarShown(hwnd, bar)) return RECT{};
  LONG width = w->rect.right - w->rect.left;
  LONG height = w->rect.bottom - w->rect.top;
  LONG t = Thickness();
  if (bar == SB_VERT) {
    LONG bottom = BarShown(hwnd, SB_HORZ) ? height - t : height;
    return RECT{std::max<LONG>(0, width - t), 0, width, std::max<LONG>(0, bottom)};
  }
  LONG right = BarShown(hwnd, SB_VERT) ? width - t : width;
  return RECT{0, std::max<LONG>(0, height - t), std::max<LONG>(0, right), height};
}

BarLayout Layout(HWND hwnd, int bar) {
  BarLayout l;
  l.rect = BarRect(hwnd, bar);
  l.vertical = bar != SB_HORZ;
  l.start = l.vertical ? l.rect.top : l.rect.left;
  l.end = l.vertical ? l.rect.bottom : l.rect.right;
  int length = l.end - l.start;
  int thickness = l.vertical ? l.rect.right - l.rect.left : l.rect.bottom - l.rect.top;
  // On a very short bar the two arrows share the length and leave no track, so they never overlap.
  l.arrow = std::min(thickness, length / 2);
  l.trackStart = l.start + l.arrow;
  l.trackEnd = l.end - l.arrow;
  ScrollBars* bars = BarsOf(hwnd);
  if (!bars || IsRectEmpty(&l.rect)) return l;
  const ScrollBar& sb = bars->of(bar);
  int trackLen = l.trackEnd - l.trackStart;
  // The arrows and track are already filled in, so a disabled bar keeps them and only lacks a
  // thumb. The length test also guarantees the ordered bounds that the clamp below needs.
  if (!Enabled(sb) || trackLen < kMinThumb) return l;
  std::int64_t units = static_cast<std::int64_t>(sb.max) - sb.min + 1;
  // Range 0 to 99, page 10 and a track of 200 give 200 * 10 / 100 = 20. Without a page the thumb
  // is as long as the bar is thick.
  int thumbLen = sb.page == 0 ? thickness : MulDivRound(trackLen, sb.page, units);
  thumbLen = std::clamp(thumbLen, kMinThumb, trackLen);
  const BarTracking& t = bars->tracking;
  bool dragged = t.active && t.bar == bar && t.part == BarPart::Thumb;
  // During a drag the stored position may lag behind, since it changes only if the window acts on
  // the scroll request.
  int pos = dragged ? t.trackPos : sb.pos;
  int steps = MaxPos(sb) - sb.min;
  // Maps the position onto the free track. Continuing the example, MaxPos is 90, so position 45
  // gives 45 * 180 / 90 = 90.
  int offset = steps > 0 ? MulDivRound(pos - sb.min, trackLen - thumbLen, steps) : 0;
  l.hasThumb = true;
  l.thumbStart = l.trackStart + std::clamp(offset, 0, trackLen - thumbLen);
  l.thumbEnd = l.thumbStart + thumbLen;
  return l;
}

// Each part includes its first coordinate and excludes its end, so neighbouring parts never both
// claim a point. A track without a thumb belongs to no part.
BarPart PartAt(const BarLayout& l, int along) {
  if (along < l.start || along >= l.end) return BarPart::None;
  if (along < l.trackStart) return BarPart::LineUp;
  if (along >= l.trackEnd) return BarPart::LineDown;
  if (!l.hasThumb) return BarPart::None;
  if (along < l.thumbStart) return BarPart::PageUp;
  if (along >= l.thumbEnd) return BarPart::PageDown;
  return BarPart::Thumb;
}

// The inverse of the offset step in Layout. With 180 free units and positions 0 to 90, a thumb
// start 90 into the track gives position 45. A thumb that fills its track can only mean min.
int ThumbPosFor(HWND hwnd, int bar, const BarLayout& l, int thumbStart) {
  ScrollBars* bars = BarsOf(hwnd);
  if (!bars || !l.hasThumb) return 0;
  const ScrollBar& sb = bars->of(bar);
  int room = (l.trackEnd - l.trackStart) - (l.thumbEnd - l.thumbStart);
  int offset = std::clamp(thumbStart - l.trackStart, 0, std::max(room, 0));
  if (room <= 0) return sb.min;
  return sb.min + MulDivRound(offset, MaxPos(sb) - sb.min, room);
}

}  // namespace scrollbar
}  // namespace platform
