// Painting the tab row: tabs drawn by the owner or in the flat default look,
// and the scroll arrows when the row does not fit.
#include <algorithm>

#include "controls/tabcontrol_state.h"

namespace platform::controls::tc {
namespace {

// Sends WM_DRAWITEM to the parent and waits for it, so the parent draws into this paint's own DC.
// Without a parent the tab stays undrawn. The record carries the tab's index in itemID and its
// lParam in itemData, which is how the parent knows what to draw.
void OwnerDrawTab(HWND hwnd, HDC hdc, const State& s, int i, const RECT& r) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_TAB;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  dis.itemID = static_cast<UINT>(i);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = i == s.cursel ? ODS_SELECTED : 0;
  if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  dis.rcItem = r;
  dis.itemData = static_cast<UINT_PTR>(s.tabs[static_cast<std::size_t>(i)].lParam);
  // The parent may select fonts, change colours or clip further. Restoring the DC keeps that from
  // leaking into the next tab or the arrows.
  const int saved = SaveDC(hdc);
  SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
  RestoreDC(hdc, saved);
}

// Flat look: the current tab white and open towards the page, the others grey.
void DefaultDrawTab(HDC hdc, const State& s, int i, const RECT& r) {
  const bool current = i == s.cursel;
  const COLORREF frame = GetSysColor(COLOR_BTNSHADOW);
  // The current tab takes the full height and the others start 2 pixels lower. The last pixel
  // column stays free as a gap: r 0,0,60,20 gives a body of 0,0,59,20 when current and 0,2,59,20
  // otherwise.
  RECT body{r.left, r.top + (current ? 0 : 2), r.right - 1, r.bottom};
  FillSolid(hdc, body, GetSysColor(current ? COLOR_WINDOW : COLOR_BTNFACE));
  FillSolid(hdc, RECT{body.left, body.top, body.right, body.top + 1}, frame);
  FillSolid(hdc, RECT{body.left, body.top, body.left + 1, body.bottom}, frame);
  FillSolid(hdc, RECT{body.right - 1, body.top, body.right, body.bottom}, frame);
  const Tab& tab = s.tabs[static_cast<std::size_t>(i)];
  int left = body.left + s.padding.cx;
  int cx = 0;
  int cy = 0;
  // The size call comes last because it fills cx and cy. If any test fails, left stays put and the
  // caption gets the room of the image.
  if (tab.image >= 0 && s.images && ImageList_GetIconSize(s.images, &cx, &cy)) {
    ImageList_Draw(s.images, tab.image, hdc, left, body.top + (body.bottom - body.top - cy) / 2,
                   ILD_TRANSPARENT);
    left += cx + s.padding.cx;
  }
  // The caption is centred in what the image leaves. With a body from 0 to 59, padding 6 and a
  // 16-pixel image, left moves from 6 to 28 and the text spans 28 to 53.
  RECT text{left, body.top, body.right - s.padding.cx, body.bottom};
  SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
  SetBkMode(hdc, TRANSPARENT);
  DrawText(hdc, tab.text.c_str(), static_cast<int>(tab.text.size()), &text,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void DrawArrow(HDC hdc, const RECT& r, bool pointsLeft, bool enabled) {
  FillSolid(hdc, r, GetSysColor(COLOR_BTNFACE));
  FrameRect1(hdc, r, GetSysColor(COLOR_BTNSHADOW));
  const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int cx = (r.left + r.right) / 2;
  const int cy = (r.top + r.bottom) / 2;
  // A small triangle, one column at a time.
  for (int k = 0; k < 4; ++k) {
    // Column k is 2k+1 pixels tall, so the tip is 1 pixel and the base 7. Both directions fill
    // cx-2 to cx+1; only the end where the tip lies differs.
    const int x = pointsLeft ? cx - 2 + k : cx + 1 - k;
    FillSolid(hdc, RECT{x, cy - k, x + 1, cy + k + 1}, ink);
  }
}

// Draws along the last pixel row of the tab row, across the whole client width. Paint calls it
// before the tabs, so a tab reaching that row covers the line.
void PaintRowLine(HWND hwnd, HDC hdc, const State& s) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int y = RowHeight(s) - 1;
  FillSolid(hdc, RECT{rc.left, y, rc.right, y + 1}, GetSysColor(COLOR_BTNSHADOW));
}

}  // namespace

void Paint(HWND hwnd, State& s) {
  PaintScope paint(hwnd);
  HDC hdc = paint.dc();
  if (!hdc) return;
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  const bool ownerDraw = (StyleOf(hwnd) & TCS_OWNERDRAWFIXED) != 0;
  if (!ownerDraw) PaintRowLine(hwnd, hdc, s);
  const RECT area = TabArea(hwnd, s);
  {
    // The clip cuts off a tab that runs past the tab area. It ends with this block, because the
    // arrows are drawn afterwards and lie outside that area.
    DcStateScope clip(hdc);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    for (int i = s.firstVisible; i < s.Count(); ++i) {
      const RECT r = ItemRect(hwnd, s, i);
      if (r.left >= area.right) break;
      if (ownerDraw) {
        OwnerDrawTab(hwnd, hdc, s, i, r);
        // The parent's handler can destroy this control, and s with it. This must be checked
        // before the loop reads s again.
        if (!Alive(hwnd, &s)) return;
      } else {
        DefaultDrawTab(hdc, s, i, r);
      }
    }
  }
  if (NeedsArrows(hwnd, s)) {
    DrawArrow(hdc, LeftArrowRect(hwnd, s), true, s.firstVisible > 0);
    DrawArrow(hdc, RightArrowRect(hwnd, s), false, s.firstVisible < MaxFirstVisible(hwnd, s));
  }
}

}  // namespace platform::controls::tc
