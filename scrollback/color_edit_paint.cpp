// Painting a view into its back buffer: background, then the visible lines;
// and the scroll bar that mirrors the view.
#include <algorithm>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/gdi.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"
#include "storage/config.h"

using namespace platform;

namespace {

// The shared bitmap is addressed in screen coordinates: a view whose window starts at (10, 40)
// copies from (10, 40), so it shows the piece of the picture lying under it.
void CopyBackgroundBitmap(HWND hwnd, HDC dc, const RECT& rc) {
  constexpr char16_t kCaller[] = u"ColorEdit_RefreshBackground";
  RECT wr;
  if (!GetWindowRect(hwnd, &wr)) LogError(u"GetWindowRect", kCaller);
  if (!BitBlt(dc, 0, 0, rc.right, rc.bottom, App().memDC, wr.left, wr.top, SRCCOPY))
    LogError(u"BitBlt", kCaller);
}

void FillBackground(HDC dc, const RECT& rc) {
  constexpr char16_t kCaller[] = u"ColorEdit_RefreshBackground";
  HBRUSH brush = CreateSolidBrush(App().colours[COL_TEXT_BK]);
  if (!brush) {
    LogError(u"CreateSolidBrush", kCaller);
    return;
  }
  if (!FillRect(dc, &rc, brush)) LogError(u"FillRect", kCaller);
  if (!DeleteObject(brush)) LogError(u"DeleteObject", kCaller);
}

}  // namespace

RECT ColorEdit_TextRect(HWND hwnd, const ColorEditState& st, std::u16string_view caller) {
  RECT client{};
  if (!GetClientRect(hwnd, &client)) LogError(u"GetClientRect", caller);
  LONG right = client.right;
  // The cover is counted from the window's edge, which may lie beyond the client area, so that
  // edge is first converted to client coordinates. With a client width of 220 and the window edge
  // at 233, a cover of 13 takes nothing from the text and a cover of 20 ends it at 213.
  if (st.coverRight > 0) {
    RECT window{};
    if (!GetWindowRect(hwnd, &window)) LogError(u"GetWindowRect", caller);
    POINT edge{window.right, window.top};
    if (!ScreenToClient(hwnd, &edge)) LogError(u"ScreenToClient", caller);
    right = std::min<LONG>(right, edge.x - st.coverRight);
  }
  // A cover wider than the view leaves an empty rectangle, never one whose right edge is left of
  // its left.
  return RECT{kTextInset, 0, std::max<LONG>(right, kTextInset), client.bottom};
}

int ColorEdit_RefreshBackground(HWND hwnd, HDC dc) {
  RECT rc;
  if (!GetClientRect(hwnd, &rc)) LogError(u"GetClientRect", u"ColorEdit_RefreshBackground");
  // A missing "bmp" reads as set.
  if (RegCzytajLONG(u"bmp") != 0 && App().background)
    CopyBackgroundBitmap(hwnd, dc, rc);
  else
    FillBackground(dc, rc);
  return 1;
}

// `v` is the content row at the bottom edge: position 100 in a view 200 high gives 299.
int ColorEdit_RefreshWindow(HWND hwnd, ColorEditState& st, int v, int total) {
  constexpr char16_t kCaller[] = u"ColorEdit_RefreshWindow";
  const RECT text = ColorEdit_TextRect(hwnd, st, kCaller);
  // Measured and painted in the same font, so that the rows agree with the
  // scroll range.
  ScopedViewFont font(st.backDC, kCaller);
  const BottomLine bottom = ColorEdit_FindBottomLine(st.backDC, text, st.lines, v, total, st.layout);
  // The background wipes the previous frame, so it must come before the lines.
  ColorEdit_RefreshBackground(hwnd, st.backDC);
  if (!st.lines.Empty()) ColorEdit_DisplayAllLines(st.backDC, text, st.lines, bottom, st.layout);
  ColorEdit_PaintMatches(st.backDC, text, st, bottom);  // over the lines, in the same font
  // Any full repaint includes the lines that were waiting, so a later flush has nothing to do.
  st.dirty = false;
  return 1;
}

int ColorEdit_SetScrollBar(HWND hwnd, int pos, int page, int minimum, int maximum) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  si.nMin = minimum;
  si.nMax = maximum;
  // The field is unsigned; a negative page would turn into a huge one.
  si.nPage = page > 0 ? static_cast<UINT>(page) : 0;
  si.nPos = pos;
  SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
  return 1;
}

int ColorEdit_Refresh(HWND hwnd, ColorEditState& st, std::u16string_view caller) {
  // Height() reads this rectangle, so it is renewed before the bottom row and the page are worked
  // out.
  if (!GetClientRect(hwnd, &st.rcClient)) LogError(u"GetClientRect", caller);
  ColorEdit_RefreshWindow(hwnd, st, st.pos + st.Height() - 1, st.total);
  if (!InvalidateRect(hwnd, nullptr, FALSE)) LogError(u"InvalidateRect", caller);
  ColorEdit_SetScrollBar(hwnd, st.pos, st.Height(), 0, st.total);
  return 1;
}

// Unlike a refresh, this neither rereads the client size nor invalidates the window. Scrolling
// calls it before reading the bar, whose range would otherwise lack the new lines.
void ColorEdit_FlushPending(HWND hwnd, ColorEditState& st) {
  if (!st.dirty) return;
  ColorEdit_RefreshWindow(hwnd, st, st.pos + st.Height() - 1, st.total);
  ColorEdit_SetScrollBar(hwnd, st.pos, st.Height(), 0, st.total);
}
