// The "static" class: a label, left, right or centred, in the parent's colours.
#include <memory>

#include "controls/control_common.h"

namespace platform::controls {
namespace {

// The font handle is only remembered, not owned: nothing here deletes it. Null stands until
// WM_SETFONT supplies one.
struct StaticState {
  HFONT font = nullptr;
};

// DT_NOPREFIX makes an ampersand appear as typed instead of underlining the next letter. Types
// without a case of their own are drawn as wrapped, left-aligned text.
UINT TextFormat(DWORD style) {
  UINT format = DT_NOPREFIX;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_LEFTNOWORDWRAP:
      format |= DT_LEFT | DT_SINGLELINE;
      break;
    default:
      format |= DT_LEFT | DT_WORDBREAK;
      break;
  }
  // DT_VCENTER works only on single-line text, so wrapping has to go. The horizontal alignment
  // chosen above stays: SS_CENTER with this bit is centred both ways.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  return format;
}

void OnPaint(HWND hwnd, StaticState& s) {
  PaintScope paint(hwnd);
  HDC hdc = paint.dc();
  if (!hdc) return;
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  HBRUSH brush = AskColors(hwnd, hdc, WM_CTLCOLORSTATIC);
  RECT rc;
  GetClientRect(hwnd, &rc);
  // The whole client area must be filled here, because WM_ERASEBKGND reports the background as
  // done without drawing it.
  FillRect(hdc, &rc, brush);
  // Comes after AskColors so that grey replaces whatever text colour was set there.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  const std::u16string text = WindowTextOf(hwnd);
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &rc, TextFormat(StyleOf(hwnd)));
}

LRESULT OnMessage(HWND hwnd, StaticState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      OnPaint(hwnd, s);
      return 0;
    case WM_SETTEXT: {
      // The default handler stores the new text first, so the repaint that follows reads it.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return r;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      // lParam is the sender's redraw flag. Without it the new font shows at the next repaint.
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_LBUTTONUP:
      // Clicks reach the parent only if the label was created with SS_NOTIFY.
      if (StyleOf(hwnd) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT StaticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return StatefulProc<StaticState, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterStaticClass() {
  RegisterControlClass(WC_STATIC, &StaticProc);
}

}  // namespace platform::controls
