// Vertical scrolling: by one 13-pixel row, by a page, or with the thumb,
// which repaints only after more than 12 pixels of movement or at the ends.
#include <cstdlib>

#include "base/diag_log.h"
#include "platform/scrollbar.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "scrollback/color_edit_state.h"

using namespace platform;

namespace {

constexpr int kRowStep = 13;     // one row of the view's font
constexpr int kThumbSlack = 12;  // thumb movement that is not worth a repaint

int RequestedPosition(WORD request, int p, int trackPos, const ColorEditState& st) {
  switch (request) {
    case SB_LINEUP:
      return p - kRowStep;
    case SB_LINEDOWN:
      return p + kRowStep;
    case SB_PAGEUP:
      return p - st.Height();
    case SB_PAGEDOWN:
      return p + st.Height();
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return trackPos;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return st.LastPos();
    default:
      return p;
  }
}

}  // namespace

int ColorEdit_OnVScroll(HWND hwnd, ColorEditState& st, WPARAM wParam) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_VSCROLL";
  ColorEdit_FlushPending(hwnd, st);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nPos = st.pos;
  si.nTrackPos = st.pos;
  if (!GetScrollInfo(hwnd, SB_VERT, &si)) LogError(u"GetScrollInfo", kCaller);
  const int p = si.nPos;
  int n = RequestedPosition(LOWORD(wParam), p, si.nTrackPos, st);
  if (std::abs(n - p) > kThumbSlack || n == 0 || n == st.LastPos()) {
    if (n < 0) n = 0;
    if (n > st.LastPos()) n = st.LastPos();
    st.pos = n;
    SendMessage(hwnd, UM_REFRESH, 0, 0);
  } else {
    st.pos = n;  // the bar keeps the last painted position
  }
  return 1;
}
