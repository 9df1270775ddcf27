// Painting the track bar: the background its parent chooses, then ticks,
// channel and thumb, each of which the parent may draw itself.
#include "controls/control_common.h"
#include "controls/trackbar_state.h"
#include "platform/gdi.h"

namespace platform::trackbar {

namespace {

using controls::FillSolid;
using controls::FrameTwoTone;

// The parent's brush (WM_CTLCOLORSTATIC); a parent that answers nothing
// gets the dialog face. A null brush leaves the background as it is.
void Background(HWND hwnd, HDC hdc) {
  HWND parent = GetParent(hwnd);
  auto brush =
      parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                                    reinterpret_cast<LPARAM>(hwnd)))
             : nullptr;
  if (!brush) brush = GetSysColorBrush(COLOR_BTNFACE);
  if (brush == GetStockBrush(NULL_BRUSH)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, brush);
}

void DrawTicks(HDC hdc, const Layout& l, bool enabled) {
  COLORREF color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  // Each entry is a single pixel along the channel and is drawn in whichever rows the styles
  // turned on. The far edge of a rectangle is exclusive, so t to t + 1 is one pixel.
  for (int t : l.ticks) {
    if (l.vertical) {
      if (l.ticksBefore) FillSolid(hdc, RECT{l.tickBefore, t, l.tickBefore + kTickLength, t + 1}, color);
      if (l.ticksAfter) FillSolid(hdc, RECT{l.tickAfter, t, l.tickAfter + kTickLength, t + 1}, color);
    } else {
      if (l.ticksBefore) FillSolid(hdc, RECT{t, l.tickBefore, t + 1, l.tickBefore + kTickLength}, color);
      if (l.ticksAfter) FillSolid(hdc, RECT{t, l.tickAfter, t + 1, l.tickAfter + kTickLength}, color);
    }
  }
}

void DrawChannel(HDC hdc, const Layout& l) {
  // The fill covers the whole rectangle, so it has to come before the frame.
  FillSolid(hdc, l.channel, GetSysColor(COLOR_WINDOW));
  FrameTwoTone(hdc, l.channel, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}

void DrawThumb(HDC hdc, const Layout& l, bool pressed, bool enabled) {
  // A disabled thumb shares the lighter fill of a pressed one; only the ticks change to the grey
  // text colour.
  FillSolid(hdc, l.thumb, GetSysColor(pressed || !enabled ? COLOR_3DLIGHT : COLOR_BTNFACE));
  FrameTwoTone(hdc, l.thumb, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
  // The shading lies one pixel inside the frame: an 11 by 20 thumb leaves an inner 9 by 18, whose
  // last column and last row are darkened.
  RECT inner = l.thumb;
  InflateRect(&inner, -1, -1);
  FillSolid(hdc, RECT{inner.right - 1, inner.top, inner.right, inner.bottom}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, RECT{inner.left, inner.bottom - 1, inner.right, inner.bottom}, GetSysColor(COLOR_BTNSHADOW));
}

// One custom-draw exchange with the parent; 0 (draw it yourself) without one.
LRESULT Ask(HWND hwnd, NMCUSTOMDRAW& cd, DWORD stage, UINT_PTR item, const RECT& rc) {
  HWND parent = GetParent(hwnd);
  if (!parent) return CDRF_DODEFAULT;
  // The caller's structure is reused for each exchange. Only the header, stage, item and rectangle
  // are filled here; hdc and uItemState must already be set.
  cd.hdr.hwndFrom = hwnd;
  cd.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  cd.hdr.code = NM_CUSTOMDRAW;
  cd.dwDrawStage = stage;
  cd.dwItemSpec = item;
  cd.rc = rc;
  // The structure lives on the caller's stack, which works because SendMessage returns only after
  // the parent has handled the notification.
  return SendMessage(parent, WM_NOTIFY, cd.hdr.idFrom, reinterpret_cast<LPARAM>(&cd));
}

}  // namespace

// The layout is computed anew for each paint, so a changed size or style needs no cached state to
// be updated. The background is filled before the parent is first asked, so whatever the parent
// draws in its answer lies on top of it.
void Paint(HWND hwnd, HDC hdc, const State& s) {
  Layout l = Compute(hwnd, s);
  DWORD style = StyleOf(hwnd);
  bool enabled = IsWindowEnabled(hwnd) != FALSE;
  bool pressed = s.hold == Hold::Thumb;
  RECT client{};
  GetClientRect(hwnd, &client);
  Background(hwnd, hdc);

  NMCUSTOMDRAW cd;
  cd.hdc = hdc;
  cd.uItemState = (enabled ? 0 : CDIS_DISABLED) | (GetFocus() == hwnd ? CDIS_FOCUS : 0);
  LRESULT answer = Ask(hwnd, cd, CDDS_PREPAINT, 0, client);
  // Skipping at this stage ends the whole paint, including the item stages and the final
  // post-paint notice.
  if (answer & CDRF_SKIPDEFAULT) return;
  bool perItem = (answer & CDRF_NOTIFYITEMDRAW) != 0;
  bool thumbShown = !(style & TBS_NOTHUMB);

  struct Part {
    UINT_PTR item;
    RECT rc;
  };
  // The thumb comes last because it overlaps the channel. The ticks have no rectangle of their own
  // in the layout, so they are announced with the whole client area.
  const Part parts[] = {{TBCD_TICS, client}, {TBCD_CHANNEL, l.channel}, {TBCD_THUMB, l.thumb}};
  for (const Part& part : parts) {
    // With TBS_NOTHUMB the thumb is neither drawn nor announced to the parent.
    if (part.item == TBCD_THUMB && !thumbShown) continue;
    // CDIS_SELECTED belongs to the pressed thumb alone. The saved state is put back after each
    // part, so the closing CDDS_POSTPAINT carries the state of the control as a whole.
    UINT state = cd.uItemState;
    if (part.item == TBCD_THUMB && pressed) cd.uItemState |= CDIS_SELECTED;
    // The parent hears about single parts only if it asked for that at the pre-paint stage;
    // otherwise each part is drawn by default.
    LRESULT itemAnswer = perItem ? Ask(hwnd, cd, CDDS_ITEMPREPAINT, part.item, part.rc) : CDRF_DODEFAULT;
    if (!(itemAnswer & CDRF_SKIPDEFAULT)) {
      if (part.item == TBCD_TICS) DrawTicks(hdc, l, enabled);
      if (part.item == TBCD_CHANNEL) DrawChannel(hdc, l);
      if (part.item == TBCD_THUMB) DrawThumb(hdc, l, pressed, enabled);
    }
    // Sent even when the parent drew the item itself, as long as its answer asked for it.
    if (perItem && (itemAnswer & CDRF_NOTIFYPOSTPAINT)) Ask(hwnd, cd, CDDS_ITEMPOSTPAINT, part.item, part.rc);
    cd.uItemState = state;
  }
  if (answer & CDRF_NOTIFYPOSTPAINT) Ask(hwnd, cd, CDDS_POSTPAINT, 0, client);
}

}  // namespace platform::trackbar
