// Painting a window's scroll bars: two arrow buttons, the track, and a thumb
// sized by the page; drawn after the client through a context on the whole window.
#include <algorithm>

#include "controls/control_common.h"
#include "controls/scrollbar_state.h"
#include "platform/gdi.h"

namespace platform {

namespace {

using controls::FillSolid;
using scrollbar::BarLayout;

// The track: halfway between the button face and its highlight, as the
// classic dotted track looks from arm's length.
COLORREF TrackColor() {
  // Averages each channel separately. The sums are taken as int, so they do not wrap at 255: 192
  // and 255 give 223.
  COLORREF a = GetSysColor(COLOR_BTNFACE);
  COLORREF b = GetSysColor(COLOR_BTNHIGHLIGHT);
  return RGB(static_cast<BYTE>((GetRValue(a) + GetRValue(b)) / 2),
             static_cast<BYTE>((GetGValue(a) + GetGValue(b)) / 2),
             static_cast<BYTE>((GetBValue(a) + GetBValue(b)) / 2));
}

// A raised button face, or a flat pressed one.
void Button(HDC hdc, RECT r, bool pressed) {
  if (IsRectEmpty(&r)) return;
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  // Pressed uses one shade for both sides of the frame, which removes the raised look.
  COLORREF light = GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
  COLORREF dark = GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW);
  controls::FrameTwoTone(hdc, r, light, dark);
}

// A small solid triangle pointing up, down, left or right, centred in r.
enum class Direction { Up, Down, Left, Right };
void Arrow(HDC hdc, const RECT& r, Direction d, COLORREF color, int shift) {
  // A quarter of the shorter side, but at least 1, so a tiny button still gets a mark.
  int size = std::max<int>(1, std::min(r.right - r.left, r.bottom - r.top) / 4);
  int cx = (r.left + r.right) / 2 + shift;
  int cy = (r.top + r.bottom) / 2 + shift;
  for (int i = 0; i < size; ++i) {
    // The triangle is built from slices one unit thick and 2 * half + 1 long. Up and Left grow
    // from the tip, Down and Right shrink towards it. In a 16 by 16 button the size is 4 and the
    // slices are 1, 3, 5 and 7 long.
    int half = (d == Direction::Up || d == Direction::Left) ? i : size - 1 - i;
    if (d == Direction::Up || d == Direction::Down) {
      int y = cy - size / 2 + i;
      FillSolid(hdc, RECT{cx - half - 1, y, cx + half, y + 1}, color);
    } else {
      int x = cx - size / 2 + i;
      FillSolid(hdc, RECT{x, cy - half - 1, x + 1, cy + half}, color);
    }
  }
}

// Turns a stretch along the bar into a rectangle across its full thickness, so the painting code
// needs no separate branch for each orientation.
RECT Span(const BarLayout& l, int from, int to) {
  if (l.vertical) return RECT{l.rect.left, from, l.rect.right, to};
  return RECT{from, l.rect.top, to, l.rect.bottom};
}

// Paints back to front: track, held page area, thumb, then arrows. The layout is computed afresh
// on each call, so the thumb follows the current values or the drag.
void PaintBar(HWND hwnd, HDC hdc, int bar, const ScrollBars& bars) {
  BarLayout l = scrollbar::Layout(hwnd, bar);
  if (IsRectEmpty(&l.rect)) return;
  const ScrollBar& sb = bars.of(bar);
  const BarTracking& t = bars.tracking;
  bool enabled = scrollbar::Enabled(sb);
  // The part must still be under the stylus, so sliding off it lifts the pressed look while the
  // hold itself goes on.
  auto pressed = [&](BarPart part) { return t.active && t.bar == bar && t.part == part && t.over; };

  FillSolid(hdc, Span(l, l.trackStart, l.trackEnd), TrackColor());
  // The thumb can disappear during a hold if the values change. Without it thumbStart and thumbEnd
  // are just 0 and mark no real stretch.
  if (pressed(BarPart::PageUp) && l.hasThumb) {
    FillSolid(hdc, Span(l, l.trackStart, l.thumbStart), GetSysColor(COLOR_BTNSHADOW));
  }
  if (pressed(BarPart::PageDown) && l.hasThumb) {
    FillSolid(hdc, Span(l, l.thumbEnd, l.trackEnd), GetSysColor(COLOR_BTNSHADOW));
  }
  // The thumb is drawn raised even while it is dragged.
  if (l.hasThumb) Button(hdc, Span(l, l.thumbStart, l.thumbEnd), false);

  // An arrow is greyed by its own disable bit or because the whole bar is disabled, for instance
  // when the page covers the range.
  bool upOn = enabled && !(sb.disabledArrows & ESB_DISABLE_LTUP);
  bool downOn = enabled && !(sb.disabledArrows & ESB_DISABLE_RTDN);
  RECT first = Span(l, l.start, l.trackStart);
  RECT last = Span(l, l.trackEnd, l.end);
  bool firstDown = pressed(BarPart::LineUp);
  bool lastDown = pressed(BarPart::LineDown);
  Button(hdc, first, firstDown);
  Button(hdc, last, lastDown);
  COLORREF on = GetSysColor(COLOR_BTNTEXT);
  COLORREF off = GetSysColor(COLOR_GRAYTEXT);
  // A pressed arrow moves one unit right and down, so that it appears to sink with its button.
  Arrow(hdc, first, l.vertical ? Direction::Up : Direction::Left, upOn ? on : off, firstDown ? 1 : 0);
  Arrow(hdc, last, l.vertical ? Direction::Down : Direction::Right, downOn ? on : off, lastDown ? 1 : 0);
}

}  // namespace

namespace scrollbar {

void Paint(HWND hwnd) {
  bool vert = scrollbar::BarShown(hwnd, SB_VERT);
  bool horz = scrollbar::BarShown(hwnd, SB_HORZ);
  if (!vert && !horz) return;
  ScrollBars* bars = scrollbar::BarsOf(hwnd);
  // The context covers the whole window, with its origin at the window's corner, which matches the
  // coordinates BarRect produces.
  HDC hdc = GetWindowDC(hwnd);
  if (!bars || !hdc) return;
  if (vert) PaintBar(hwnd, hdc, SB_VERT, *bars);
  if (horz) PaintBar(hwnd, hdc, SB_HORZ, *bars);
  // Neither bar covers the corner where they meet. Its horizontal extent comes from the vertical
  // bar and its vertical extent from the horizontal one.
  if (vert && horz) {
    RECT v = scrollbar::BarRect(hwnd, SB_VERT);
    RECT h = scrollbar::BarRect(hwnd, SB_HORZ);
    FillSolid(hdc, RECT{v.left, h.top, v.right, h.bottom}, GetSysColor(COLOR_BTNFACE));
  }
  ReleaseDC(hwnd, hdc);
}

}  // namespace scrollbar
}  // namespace platform
