// The records behind a window's scroll bars and the geometry of one bar.
#pragma once

#include <cstddef>

#include "platform/scrollbar.h"
#include "window/nonclient.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform {

// One bar's values, as SetScrollInfo leaves them.
struct ScrollBar {
  int min = 0;
  int max = 100;  // a fresh bar runs from 0 to 100
  UINT page = 0;
  int pos = 0;
  UINT disabledArrows = ESB_ENABLE_BOTH;
  bool greyedNoScroll = false;  // shown disabled because nothing scrolls
};

// The parts of a bar, in the order they lie along it.
enum class BarPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The stylus holding a part of a bar, from the tap to the lift.
struct BarTracking {
  bool active = false;
  int bar = SB_VERT;
  BarPart part = BarPart::None;
  bool over = false;  // the stylus is still on the part it pressed
  int along = 0;      // stylus position along the bar, window coordinates
  int grab = 0;       // stylus offset from the thumb's start edge
  int trackPos = 0;   // the dragged thumb's position
};

struct ScrollBars {
  ScrollBar vert;
  ScrollBar horz;
  BarTracking tracking;
  ScrollBar& of(int bar) { return bar == SB_HORZ ? horz : vert; }
  const ScrollBar& of(int bar) const { return bar == SB_HORZ ? horz : vert; }
};

namespace scrollbar {

// Thickness of a bar: the system's scroll bar width.
int Thickness();
// The thumb is never shorter than this.
constexpr int kMinThumb = 8;

// The window's records, made on first use; null for a dead window.
ScrollBars* BarsOf(HWND hwnd);
bool BarShown(HWND hwnd, int bar);

// Largest position: max - page + 1, or max without a page; never below min.
int MaxPos(const ScrollBar& sb);
// There is something to scroll: the page does not cover the range.
bool Scrollable(const ScrollBar& sb);
bool Enabled(const ScrollBar& sb);

// Where a bar's parts lie, along the bar in window coordinates.
struct BarLayout {
  RECT rect;  // the whole bar, window coordinates
  bool vertical = true;
  int start = 0;  // the bar's first and last coordinate along it
  int end = 0;
  int arrow = 0;  // length of each arrow button
  int trackStart = 0;
  int trackEnd = 0;
  bool hasThumb = false;
  int thumbStart = 0;
  int thumbEnd = 0;
};

// The bar's rectangle in window coordinates (empty when hidden).
RECT BarRect(HWND hwnd, int bar);
// Lays the bar out; with the thumb held, it is drawn where it is dragged.
BarLayout Layout(HWND hwnd, int bar);
BarPart PartAt(const BarLayout& layout, int along);
int ThumbPosFor(HWND hwnd, int bar, const BarLayout& layout, int thumbStart);

// The window system's hooks: the stylus on a bar and painting the bars.
void Stylus(HWND hwnd, UINT msg, int hit, POINT screenPt);
void Paint(HWND hwnd);

// Shows or hides one bar; the client area follows.
void SetBarShown(HWND hwnd, int bar, bool shown);
// Ends a hold on the bar without sending anything more.
void CancelTracking(HWND hwnd);

}  // namespace scrollbar
}  // namespace platform
