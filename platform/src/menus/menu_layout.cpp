/*
 * Computes where a menu's rows lie and where the menu goes on screen, without drawing anything.
 * LayoutMenu measures the item texts with the menu font and stacks one rectangle per item inside
 * the frame. RowAt maps a point back to an item through those rectangles. The resulting size goes
 * to PlaceAtPoint for a menu opened at a point or to PlaceBeside for a sub-menu, and both end by
 * clamping to the screen.
 */
#include "menus/menu_layout.h"

#include <algorithm>

#include "controls/control_common.h"
#include "platform/window.h"

namespace platform::menus {

namespace {

struct Measure {
  int rowHeight = 0;
  int textWidth = 0;
};

Measure MeasureItems(const Menu& menu) {
  Measure m;
  HDC hdc = CreateCompatibleDC(nullptr);
  // Without a context a fixed row height and text width still give a usable layout.
  if (!hdc) return Measure{18, 60};
  HFONT old = SelectObject(hdc, MenuFont());
  TEXTMETRIC tm;
  m.rowHeight = (GetTextMetrics(hdc, &tm) ? tm.tmHeight : 14) + kRowPadding;
  for (const MenuItem& item : menu.items) {
    if (item.separator) continue;
    SIZE ext;
    if (GetTextExtentPoint32(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &ext)) {
      m.textWidth = std::max<int>(m.textWidth, ext.cx);
    }
  }
  // The old font goes back first, so the menu font is no longer selected when the context is
  // deleted.
  SelectObject(hdc, old);
  DeleteDC(hdc);
  return m;
}

int Clamp(int v, int lo, int hi) {
  return std::max(lo, std::min(v, hi));
}

SIZE Screen() {
  return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// The inner max keeps the upper bound from going negative, so a menu larger than the screen is
// pinned to 0 and shows its top-left part.
POINT KeepOnScreen(SIZE size, POINT p) {
  const SIZE screen = Screen();
  return POINT{Clamp(p.x, 0, std::max<int>(0, screen.cx - size.cx)),
               Clamp(p.y, 0, std::max<int>(0, screen.cy - size.cy))};
}

// Rectangles that merely touch do not overlap, so a menu placed exactly at the excluded bottom
// edge passes.
bool Overlaps(SIZE size, POINT p, const RECT& r) {
  RECT menu{p.x, p.y, p.x + size.cx, p.y + size.cy};
  RECT common;
  return IntersectRect(&common, &menu, &r) != FALSE;
}

}  // namespace

HFONT MenuFont() {
  return controls::DefaultControlFont();
}

MenuLayout LayoutMenu(const Menu& menu) {
  const Measure m = MeasureItems(menu);
  MenuLayout layout;
  const int width =
      std::max(kMinWidth, kCheckColumn + kTextGap + m.textWidth + kTextGap + kArrowColumn) + 2 * kFrame;
  int y = kFrame;
  for (const MenuItem& item : menu.items) {
    const int h = item.separator ? kSeparatorHeight : m.rowHeight;
    // Separators get a row too, which keeps row indexes equal to item indexes.
    layout.rows.push_back(RECT{kFrame, y, width - kFrame, y + h});
    y += h;
  }
  layout.size = SIZE{width, y + kFrame};
  return layout;
}

// PtInRect leaves out the right and bottom edges, so a point on the border of two rows belongs to
// the lower one. The frame gives -1.
int RowAt(const MenuLayout& layout, POINT clientPt) {
  for (std::size_t i = 0; i < layout.rows.size(); ++i) {
    if (PtInRect(&layout.rows[i], clientPt)) return static_cast<int>(i);
  }
  return -1;
}

POINT PlaceAtPoint(SIZE size, POINT pt, UINT flags, const RECT* exclude) {
  POINT p = pt;
  // Without an alignment flag pt is the top-left corner. Right alignment of a menu 100 wide at x =
  // 50 gives -50, which the clamp moves to 0.
  if (flags & TPM_RIGHTALIGN) {
    p.x -= size.cx;
  } else if (flags & TPM_CENTERALIGN) {
    p.x -= size.cx / 2;
  }
  if (flags & TPM_BOTTOMALIGN) {
    p.y -= size.cy;
  } else if (flags & TPM_VCENTERALIGN) {
    p.y -= size.cy / 2;
  }
  p = KeepOnScreen(size, p);
  if (exclude && Overlaps(size, p, *exclude)) {
    // Below the excluded rectangle when there is room, else above it.
    const SIZE screen = Screen();
    // On a screen 320 high, a rectangle ending at 300 leaves no room for a menu of 80 (380 > 320),
    // so it goes to top - 80.
    p.y = exclude->bottom + size.cy <= screen.cy ? exclude->bottom : exclude->top - size.cy;
    p = KeepOnScreen(size, p);
  }
  return p;
}

POINT PlaceBeside(SIZE size, const RECT& parentScreen, const RECT& rowScreen) {
  const SIZE screen = Screen();
  // The frames overlap by kFrame, and as the first row starts kFrame down, it lines up with the
  // parent's row.
  POINT p{parentScreen.right - kFrame, rowScreen.top - kFrame};
  // With no room on the right, the sub-menu opens on the parent's left side, with the same
  // overlap.
  if (p.x + size.cx > screen.cx) p.x = parentScreen.left - size.cx + kFrame;
  return KeepOnScreen(size, p);
}

}  // namespace platform::menus
