// The "PopupMenu" class: paints the rows of one open menu.
#include "menus/popup_window.h"

#include <string>

#include "controls/control_common.h"
#include "platform/error.h"

namespace platform::menus {

namespace {

void PaintSeparator(HDC hdc, const RECT& row) {
  // A separator row from 40 to 47 gives y = 43, so the one-pixel line has three pixels above and
  // below it.
  const int y = (row.top + row.bottom) / 2;
  RECT line{row.left + 2, y, row.right - 2, y + 1};
  controls::FillSolid(hdc, line, GetSysColor(COLOR_BTNSHADOW));
}

void PaintCheck(HDC hdc, const RECT& row, COLORREF color) {
  // The tick is centred in the check column: for a row starting at 1, cx is 8 and the points run
  // from x = 4 to x = 12, clear of the text.
  const int cx = row.left + kCheckColumn / 2;
  const int cy = (row.top + row.bottom) / 2;
  HPEN pen = CreatePen(PS_SOLID, 2, color);
  HPEN old = SelectObject(hdc, pen);
  const POINT tick[] = {{cx - 4, cy}, {cx - 1, cy + 3}, {cx + 4, cy - 3}};
  Polyline(hdc, tick, 3);
  // A GDI object must not be deleted while selected into a device context, so the old pen goes
  // back first.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

void PaintArrow(HDC hdc, const RECT& row, COLORREF color) {
  // Centred in the arrow column: with the row's right edge at 100, cx is 93 and the triangle
  // points right from x = 91 to x = 95.
  const int cx = row.right - kArrowColumn / 2;
  const int cy = (row.top + row.bottom) / 2;
  HBRUSH brush = CreateSolidBrush(color);
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HBRUSH oldBrush = SelectObject(hdc, brush);
  HPEN oldPen = SelectObject(hdc, pen);
  const POINT arrow[] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
  Polygon(hdc, arrow, 3);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void PaintRow(HDC hdc, const MenuItem& item, const RECT& row, bool hot) {
  if (item.separator) {
    controls::FillSolid(hdc, row, GetSysColor(COLOR_MENU));
    PaintSeparator(hdc, row);
    return;
  }
  controls::FillSolid(hdc, row, GetSysColor(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  COLORREF text = GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  // Gray wins over the highlight's text colour, while the highlighted background stays, so a
  // grayed row still shows where the keys have moved. The check mark and arrow take the same
  // colour.
  if (item.grayed()) text = GetSysColor(COLOR_GRAYTEXT);
  SetTextColor(hdc, text);
  // Leaves out the check and arrow columns: a row starting at 1 has its text at 1 + 14 + 4 = 19.
  // DT_NOPREFIX below draws an ampersand as it is.
  RECT area{row.left + kCheckColumn + kTextGap, row.top, row.right - kArrowColumn, row.bottom};
  DrawText(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &area,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (item.checked()) PaintCheck(hdc, row, text);
  if (item.subMenu) PaintArrow(hdc, row, text);
}

void OnPaint(HWND hwnd) {
  controls::PaintScope paint(hwnd);
  HDC hdc = paint.dc();
  auto* view = reinterpret_cast<PopupView*>(GetWindowLong(hwnd, GWL_USERDATA));
  // There is no view before CreatePopupWindow attaches it, nor after the tracker detaches it on
  // closing.
  if (!hdc || !view) return;
  Menu* menu = detail::LiveMenu(view->menu);
  RECT client;
  GetClientRect(hwnd, &client);
  controls::FrameRect1(hdc, client, GetSysColor(COLOR_WINDOWFRAME));
  // A menu destroyed while on screen leaves just the frame.
  if (!menu) return;
  controls::DcStateScope keep(hdc);
  SelectObject(hdc, MenuFont());
  SetBkMode(hdc, TRANSPARENT);
  // The layout dates from the opening of the menu, and items may have been added or removed since;
  // the smaller count keeps both indexes in range.
  const std::size_t n = std::min(menu->items.size(), view->layout.rows.size());
  for (std::size_t i = 0; i < n; ++i) {
    PaintRow(hdc, menu->items[i], view->layout.rows[i], static_cast<int>(i) == view->hot);
  }
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // every pixel is painted in WM_PAINT
    case WM_PAINT:
      OnPaint(hwnd);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

// Registers the class on first use; later calls find it by name and leave it alone.
bool EnsureClass() {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, kPopupMenuClass, &existing)) return true;
  WNDCLASS wc;
  wc.style = CS_GLOBALCLASS;
  wc.lpfnWndProc = &PopupProc;
  wc.lpszClassName = kPopupMenuClass;
  return RegisterClass(&wc) != 0;
}

}  // namespace

// The window keeps a bare pointer to `view`, which must therefore live until the window is
// destroyed or the pointer is cleared. The size comes from the layout, so that has to be filled in
// before the call.
HWND CreatePopupWindow(PopupView* view, POINT topLeft, HWND owner) {
  if (!EnsureClass()) return nullptr;
  HWND hwnd = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupMenuClass, u"", WS_POPUP, topLeft.x,
                             topLeft.y, view->layout.size.cx, view->layout.size.cy,
                             IsWindow(owner) ? owner : nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return nullptr;
  // Before ShowWindow, so that the first paint already finds the view.
  SetWindowLong(hwnd, GWL_USERDATA, reinterpret_cast<LONG_PTR>(view));
  ShowWindow(hwnd, SW_SHOWNA);
  return hwnd;
}

// Repaints only the row that loses the highlight and the one that gains it. -1 means no row, and
// invalidateRow skips it.
void SetHot(HWND popup, PopupView& view, int row) {
  if (view.hot == row) return;
  auto invalidateRow = [&](int r) {
    if (r >= 0 && static_cast<std::size_t>(r) < view.layout.rows.size()) {
      InvalidateRect(popup, &view.layout.rows[static_cast<std::size_t>(r)], FALSE);
    }
  };
  invalidateRow(view.hot);
  view.hot = row;
  invalidateRow(row);
}

}  // namespace platform::menus
