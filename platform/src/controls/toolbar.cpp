// The toolbar's window procedure: sizes and looks, the stylus on its
// buttons, and the commands they send.
#include <algorithm>
#include <cstdint>

#include "controls/control_common.h"
#include "controls/toolbar_buttons.h"
#include "platform/error.h"
#include "platform/gdi.h"

namespace platform {

namespace {

using toolbar::State;
using toolbar::StateOf;

// Unpacks cx from the low word and cy from the high word, both signed: 0x00160018 gives 24 by 22,
// and a word of 0xFFFF gives -1.
SIZE SizeFrom(LPARAM lParam) {
  auto v = static_cast<std::uintptr_t>(lParam);
  return SIZE{static_cast<std::int16_t>(LOWORD(v)), static_cast<std::int16_t>(HIWORD(v))};
}

// The reverse of SizeFrom; only the low 16 bits of each side survive.
LRESULT Packed(SIZE size) {
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
}

LRESULT OnEraseBackground(HWND hwnd, HDC hdc) {
  if (toolbar::StyleOf(hwnd) & TBSTYLE_TRANSPARENT) return 1;  // what lies behind shows through
  RECT client{};
  GetClientRect(hwnd, &client);
  FillRect(hdc, &client, GetSysColorBrush(COLOR_BTNFACE));
  return 1;
}

LRESULT OnPaint(HWND hwnd, const State& s) {
  controls::PaintScope paint(hwnd);
  if (paint.dc()) toolbar::Paint(hwnd, paint.dc(), s);
  return 0;
}

// Fits the toolbar to its rows (and to the parent's width) unless told not to.
void AutoSize(HWND hwnd, State& s) {
  DWORD style = toolbar::StyleOf(hwnd);
  if (style & CCS_NORESIZE) return;
  RECT window{};
  GetWindowRect(hwnd, &window);
  int width = window.right - window.left;
  HWND parent = GetParent(hwnd);
  RECT area{};
  // A client area starts at 0, so its right edge is the parent's width. Without a parent, or with
  // CCS_NOPARENTALIGN, the toolbar keeps its current width.
  if (parent && GetClientRect(parent, &area) && !(style & CCS_NOPARENTALIGN)) width = area.right;
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  // Without SWP_NOMOVE both SetWindowPos calls below move the toolbar to the parent's top left
  // corner, since they pass 0, 0.
  if (style & (CCS_NOPARENTALIGN | CCS_NOMOVEY)) flags |= SWP_NOMOVE;
  // The rows depend on the width: take the width first, then fit the height.
  SetWindowPos(hwnd, nullptr, 0, 0, width, window.bottom - window.top, flags);
  // The button rectangles must match the new width before their bottoms are read below.
  toolbar::Layout(hwnd, s);
  GetWindowRect(hwnd, &window);
  int bottom = 0;
  for (const toolbar::Button& b : s.buttons) bottom = std::max<int>(bottom, b.rect.bottom);
  RECT client{};
  GetClientRect(hwnd, &client);
  // What the window has beyond its client height. A window of 30 with a client of 28 gives 2; with
  // the lowest button ending at 26 and a border, the new height is 26 + 2 + 1 = 29. Without
  // buttons only the frame part remains.
  int frame = (window.bottom - window.top) - client.bottom;
  bool framed = (style & WS_BORDER) || (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  int height = bottom + frame + (framed ? 1 : 0);
  SetWindowPos(hwnd, nullptr, 0, 0, width, height, flags);
}

// Starts a press, which OnStylusMove follows and OnStylusUp ends. The capture keeps those messages
// coming when the stylus leaves the toolbar. A miss or a disabled button starts nothing.
void OnStylusDown(HWND hwnd, State& s, POINT pt) {
  int i = toolbar::HitTest(s, pt);
  if (i < 0 || !(s.buttons[static_cast<size_t>(i)].state & TBSTATE_ENABLED)) return;
  s.pressed = i;
  s.pressedOver = true;
  SetCapture(hwnd);
  InvalidateRect(hwnd, &s.buttons[static_cast<size_t>(i)].rect, TRUE);
}

void OnStylusMove(HWND hwnd, State& s, POINT pt) {
  if (s.pressed < 0) return;
  const RECT& r = s.buttons[static_cast<size_t>(s.pressed)].rect;
  bool over = PtInRect(&r, pt) != FALSE;
  // Repaints only when the stylus crosses the button's edge, not on each move.
  if (over == s.pressedOver) return;
  s.pressedOver = over;
  InvalidateRect(hwnd, &r, TRUE);
}

// The command is sent only if the stylus lifts over the button it pressed; sliding off first
// cancels it.
void OnStylusUp(HWND hwnd, State& s, POINT pt) {
  if (s.pressed < 0) return;
  int index = s.pressed;
  toolbar::Button& b = s.buttons[static_cast<size_t>(index)];
  bool released = PtInRect(&b.rect, pt) != FALSE;
  // Cleared before the capture is released, so that WM_CAPTURECHANGED finds no press to cancel and
  // does not repaint the whole toolbar.
  s.pressed = -1;
  s.pressedOver = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  InvalidateRect(hwnd, &b.rect, TRUE);
  if (!released) return;
  if (b.style & BTNS_CHECK) {
    // BTNS_CHECKGROUP combines several bits, so all of them are compared. A group button is always
    // set checked, even when it already was, while a lone check button toggles. This happens
    // before the command goes out, so its receiver can read the new state.
    bool group = (b.style & BTNS_CHECKGROUP) == BTNS_CHECKGROUP;
    toolbar::Check(hwnd, s, index, group || !(b.state & TBSTATE_CHECKED));
  }
  int command = s.buttons[static_cast<size_t>(index)].command;
  // A target set by TB_SETPARENT may have been destroyed since; the command then goes to the real
  // parent.
  HWND target = s.commandTarget && IsWindow(s.commandTarget) ? s.commandTarget : GetParent(hwnd);
  if (target)
    SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), 0),
                reinterpret_cast<LPARAM>(hwnd));
}

// Sizes, looks and the rest of the TB_ requests.
bool OnSettingRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Cases that break have changed something the layout or look depends on and go on to
  // toolbar::Changed. Cases that return true skip it.
  switch (msg) {
    case TB_BUTTONSTRUCTSIZE:
      if (wParam != sizeof(TBBUTTON)) SetLastError(ERROR_INVALID_PARAMETER);
      return true;
    case TB_SETBUTTONSIZE:
      s.buttonSize = SizeFrom(lParam);
      *result = TRUE;
      break;
    case TB_GETBUTTONSIZE:
      *result = Packed(s.buttonSize);
      return true;
    case TB_SETBITMAPSIZE:
      s.bitmapSize = SizeFrom(lParam);
      *result = TRUE;
      break;
    // The reply is the old padding, so it is packed before the new one is stored. The image list,
    // extended style and parent requests keep the same order.
    case TB_SETPADDING:
      *result = Packed(s.padding);
      s.padding = SizeFrom(lParam);
      break;
    case TB_SETINDENT:
      s.indent = static_cast<int>(wParam);
      *result = TRUE;
      break;
    case TB_SETIMAGELIST:
      *result = reinterpret_cast<LRESULT>(s.images);
      s.images = reinterpret_cast<HIMAGELIST>(lParam);
      break;
    case TB_GETIMAGELIST:
      *result = reinterpret_cast<LRESULT>(s.images);
      return true;
    case TB_SETEXTENDEDSTYLE:
      *result = s.extendedStyle;
      s.extendedStyle = static_cast<DWORD>(lParam);
      break;
    case TB_GETEXTENDEDSTYLE:
      *result = s.extendedStyle;
      return true;
    // Replies with the window that received commands until now, which is the real parent if none
    // was set. Passing null goes back to that parent.
    case TB_SETPARENT:
      *result = reinterpret_cast<LRESULT>(s.commandTarget ? s.commandTarget : GetParent(hwnd));
      s.commandTarget = reinterpret_cast<HWND>(wParam);
      return true;
    case TB_GETROWS:
      *result = s.rows;
      return true;
    case TB_AUTOSIZE:
      AutoSize(hwnd, s);
      return true;
    case TB_HITTEST: {
      const auto* pt = reinterpret_cast<const POINT*>(lParam);
      *result = pt ? toolbar::HitTest(s, *pt) : -1;
      return true;
    }
    default:
      return false;
  }
  toolbar::Changed(hwnd, s);
  return true;
}

// Button requests are tried first, then settings, then window messages. A handler that returns
// true ends the search, and result stays 0 unless it was filled in.
LRESULT OnMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (toolbar::OnButtonRequest(hwnd, s, msg, wParam, lParam, &result)) return result;
  if (OnSettingRequest(hwnd, s, msg, wParam, lParam, &result)) return result;
  // Unpacked for every message, but meaningful only for the stylus cases below.
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_ERASEBKGND:
      return OnEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      return OnPaint(hwnd, s);
    case WM_SIZE:
      toolbar::Changed(hwnd, s);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      // A nonzero lParam asks for a redraw. Otherwise only the layout is redone, since button
      // sizes can depend on the font.
      if (lParam)
        toolbar::Changed(hwnd, s);
      else
        toolbar::Layout(hwnd, s);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_LBUTTONDOWN:
      OnStylusDown(hwnd, s, pt);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(hwnd, s, pt);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(hwnd, s, pt);
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the press is dropped without a command. With pressed
      // at -1, later moves and the lift are ignored.
      if (reinterpret_cast<HWND>(lParam) != hwnd && s.pressed >= 0) {
        s.pressed = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT ToolbarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::StatefulProc<State, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterToolbarClass() {
  controls::RegisterControlClass(TOOLBARCLASSNAME, ToolbarProc);
}

}  // namespace platform
