// Where the tab control's tabs and scroll arrows are.
#include <algorithm>

#include "controls/tabcontrol_state.h"

namespace platform::controls::tc {
namespace {

// A set width counts only together with one of these styles; otherwise each tab is sized from its
// own text.
bool FixedWidth(HWND hwnd, const State& s) {
  return s.itemSize.cx > 0 && (StyleOf(hwnd) & (TCS_FIXEDWIDTH | TCS_OWNERDRAWFIXED));
}

int ClientWidth(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return rc.right - rc.left;
}

int TotalWidth(HWND hwnd, const State& s, int from) {
  int total = 0;
  for (int i = from; i < s.Count(); ++i) total += TabWidth(hwnd, s, i);
  return total;
}

// Includes one padding as the gap beside the icon. Without an image list, or if its size cannot be
// read, tabs get no room for an icon.
int IconWidth(const State& s) {
  int cx = 0;
  int cy = 0;
  if (s.images && ImageList_GetIconSize(s.images, &cx, &cy)) return cx + s.padding.cx;
  return 0;
}

}  // namespace

int RowHeight(const State& s) {
  if (s.itemSize.cy > 0) return s.itemSize.cy;
  return s.textHeight + 2 * s.padding.cy + kExtraHeight;
}

// i must be a valid index, as it is not checked here. A fixed width ignores text, padding and icon
// alike.
int TabWidth(HWND hwnd, const State& s, int i) {
  if (FixedWidth(hwnd, s)) return s.itemSize.cx;
  const Tab& tab = s.tabs[static_cast<std::size_t>(i)];
  return tab.textWidth + 2 * s.padding.cx + kExtraWidth + (tab.image >= 0 ? IconWidth(s) : 0);
}

// Measures from tab 0 rather than from the first visible tab, so the arrows do not vanish once the
// row has been scrolled.
bool NeedsArrows(HWND hwnd, const State& s) {
  return TotalWidth(hwnd, s, 0) > ClientWidth(hwnd);
}

// The arrows take their room from the right end of the row. In a window narrower than both arrows
// the tab area becomes empty instead of negative.
RECT TabArea(HWND hwnd, const State& s) {
  const int width = ClientWidth(hwnd);
  const int right = NeedsArrows(hwnd, s) ? std::max(0, width - 2 * kArrowWidth) : width;
  return RECT{0, 0, right, RowHeight(s)};
}

RECT LeftArrowRect(HWND hwnd, const State& s) {
  const RECT area = TabArea(hwnd, s);
  return RECT{area.right, 0, area.right + kArrowWidth, RowHeight(s)};
}

RECT RightArrowRect(HWND hwnd, const State& s) {
  const RECT left = LeftArrowRect(hwnd, s);
  return RECT{left.right, 0, left.right + kArrowWidth, RowHeight(s)};
}

// Positions count from the first visible tab, which sits at 0, and tabs scrolled off have negative
// ones. With widths 50, 60 and 70 and tab 1 first, tab 0 starts at -50 and tab 2 at 60.
RECT ItemRect(HWND hwnd, const State& s, int i) {
  int x = 0;
  for (int n = s.firstVisible; n < i; ++n) x += TabWidth(hwnd, s, n);
  for (int n = i; n < s.firstVisible; ++n) x -= TabWidth(hwnd, s, n);
  return RECT{x, 0, x + TabWidth(hwnd, s, i), RowHeight(s)};
}

int TabAt(HWND hwnd, const State& s, POINT pt) {
  const RECT area = TabArea(hwnd, s);
  // Limits hits to the tab area, so the hidden part of a tab that runs under the arrows cannot be
  // picked.
  if (!PtInRect(&area, pt)) return -1;
  for (int i = s.firstVisible; i < s.Count(); ++i) {
    const RECT r = ItemRect(hwnd, s, i);
    if (PtInRect(&r, pt)) return i;
    if (r.left >= area.right) break;
  }
  return -1;
}

// The last tab can reach the arrows but no further.
int MaxFirstVisible(HWND hwnd, const State& s) {
  if (!NeedsArrows(hwnd, s)) return 0;
  const int room = TabArea(hwnd, s).right;
  // Walks back from the last tab while the tail still fits. With five tabs of 60 and room for 150,
  // the tail from 3 takes 120 and from 2 takes 180, so the answer is 3. A last tab wider than the
  // room is still allowed to be first.
  int first = s.Count() - 1;
  while (first > 0 && TotalWidth(hwnd, s, first - 1) <= room) --first;
  return std::max(0, first);
}

// Callers may pass any index, since it is clamped here. Passing the current one just restores the
// limit after tabs, widths or the window change. A repaint is requested only if the row moved, so
// callers that changed something else must ask for their own.
bool ScrollTo(HWND hwnd, State& s, int first) {
  first = std::clamp(first, 0, MaxFirstVisible(hwnd, s));
  if (first == s.firstVisible) return false;
  s.firstVisible = first;
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

void EnsureTabVisible(HWND hwnd, State& s, int i) {
  if (!s.Valid(i)) return;
  if (i < s.firstVisible) {
    ScrollTo(hwnd, s, i);
    return;
  }
  const int room = TabArea(hwnd, s).right;
  // Where tab i would end if the row began at the given tab.
  auto rightEdge = [&](int first) {
    int x = 0;
    for (int n = first; n <= i; ++n) x += TabWidth(hwnd, s, n);
    return x;
  };
  // Drops tabs from the left until tab i fits, moving no further than needed. With widths of 60,
  // room for 150 and tab 3 wanted, starts 0, 1 and 2 give 240, 180 and 120, so it stops at 2. A
  // tab wider than the room ends up first, with its left edge showing.
  int first = s.firstVisible;
  while (first < i && rightEdge(first) > room) ++first;
  ScrollTo(hwnd, s, first);
}

// The two branches are exact inverses. Larger turns a display area into the control rectangle
// around it; the other finds the display area below the row of tabs.
void AdjustRect(const State& s, bool larger, RECT* r) {
  if (!r) return;
  const int top = RowHeight(s) + kDisplayMargin;
  if (larger) {
    r->top -= top;
    r->left -= kDisplayMargin;
    r->right += kDisplayMargin;
    r->bottom += kDisplayMargin;
  } else {
    r->top += top;
    r->left += kDisplayMargin;
    r->right -= kDisplayMargin;
    r->bottom -= kDisplayMargin;
  }
}

void MeasureTexts(HWND hwnd, State& s) {
  HDC hdc = GetDC(hwnd);
  // Without a context the earlier measurements stay in place.
  if (!hdc) return;
  HFONT old = SelectObject(hdc, EffectiveFont(s.font));
  s.textHeight = FontHeight(hdc);
  for (Tab& tab : s.tabs) {
    SIZE size;
    // A failed measurement counts as zero width, so the uninitialised size is never read.
    tab.textWidth =
        GetTextExtentPoint32(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &size) ? size.cx : 0;
  }
  // The previous font must go back into the context before it is released.
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
}

}  // namespace platform::controls::tc
