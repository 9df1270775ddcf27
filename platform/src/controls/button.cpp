// The "button" class: push buttons, check boxes, group boxes, owner-drawn.
#include <memory>

#include "controls/button_paint.h"
#include "controls/control_common.h"

namespace platform::controls {
namespace {

// Per-window state that both input and painting use. Input handlers change pushed, check and
// focused through helpers that also request a paint; the paint reads the result through LookOf or
// RequestOwnerDraw. The text and the enabled flag are not kept here but read from the window when
// painting.
struct ButtonState {
  WPARAM check = BST_UNCHECKED;
  // Drawn as pressed. This is separate from tracking: the space bar and BM_SETSTATE push the
  // button without a stylus, and a held stylus that slides off the button clears pushed while
  // tracking stays set.
  bool pushed = false;
  bool tracking = false;  // the stylus went down on the button and is held
  bool focused = false;
  HFONT font = nullptr;
  UINT pendingAction = 0;  // what changed since the last paint (0: nothing known)
};

DWORD KindOf(HWND hwnd) {
  return StyleOf(hwnd) & BS_TYPEMASK;
}
bool IsCheckKind(DWORD kind) {
  return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}
bool IsPushKind(DWORD kind) {
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

// Records the reason for the next paint. For example, a focus change followed by a press before
// the paint turns ODA_FOCUS into ODA_DRAWENTIRE, while two presses in a row stay ODA_SELECT.
void Repaint(HWND hwnd, ButtonState& s, UINT action) {
  // Several kinds of change before one paint: the request covers everything.
  s.pendingAction = (s.pendingAction == 0 || s.pendingAction == action) ? action : ODA_DRAWENTIRE;
  InvalidateRect(hwnd, nullptr, TRUE);
}

void SetPushed(HWND hwnd, ButtonState& s, bool pushed) {
  // Stylus moves and repeated key-downs call this again and again; without the early return each
  // would invalidate the window.
  if (s.pushed == pushed) return;
  s.pushed = pushed;
  Repaint(hwnd, s, ODA_SELECT);
}

// Kinds other than the two check box styles ignore the request. The value is stored as given, so
// BST_INDETERMINATE is kept and reported, though LookOf shows a tick for BST_CHECKED alone.
void SetCheck(HWND hwnd, ButtonState& s, WPARAM check) {
  if (!IsCheckKind(KindOf(hwnd)) || s.check == check) return;
  s.check = check;
  Repaint(hwnd, s, ODA_DRAWENTIRE);
}

// The button was pressed and released: auto check boxes flip themselves.
void Click(HWND hwnd, ButtonState& s) {
  // The flip comes before the notification, so a parent that asks for BM_GETCHECK while handling
  // BN_CLICKED gets the new value. Any state other than checked, BST_INDETERMINATE included, flips
  // to checked.
  if (KindOf(hwnd) == BS_AUTOCHECKBOX)
    SetCheck(hwnd, s, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
  NotifyParent(hwnd, BN_CLICKED);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  return PtInRect(&rc, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

void OnStylusDown(HWND hwnd, ButtonState& s) {
  if (KindOf(hwnd) == BS_GROUPBOX) return;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // With the capture held, moves and the release reach this window even outside its bounds, which
  // OnStylusMove and OnStylusUp need to follow a press that slides off.
  SetCapture(hwnd);
  s.tracking = true;
  SetPushed(hwnd, s, true);
}

void OnStylusMove(HWND hwnd, ButtonState& s, LPARAM lParam) {
  if (!s.tracking) return;
  // Sliding off the button lifts it and sliding back pushes it again, so the user sees whether a
  // release would click.
  SetPushed(hwnd, s, InsideClient(hwnd, lParam));
}

void OnStylusUp(HWND hwnd, ButtonState& s, LPARAM lParam) {
  if (!s.tracking) return;
  // Cleared before ReleaseCapture, because that call sends WM_CAPTURECHANGED back here, and with
  // tracking still set it would be taken for an interrupted press.
  s.tracking = false;
  const bool inside = InsideClient(hwnd, lParam);
  SetPushed(hwnd, s, false);
  if (GetCapture() == hwnd) ReleaseCapture();
  // The click comes last, after the state and capture are settled, since the parent may do
  // anything in its BN_CLICKED handler.
  if (inside) Click(hwnd, s);
}

// Ends a press without a click. Used when the focus or the capture goes elsewhere in mid-press.
void CancelPress(HWND hwnd, ButtonState& s) {
  s.tracking = false;
  SetPushed(hwnd, s, false);
}

void OnKeyDown(HWND hwnd, ButtonState& s, WPARAM vk) {
  if (KindOf(hwnd) == BS_GROUPBOX) return;
  // Space works like the stylus: down pushes, and the click waits for OnKeyUp. Return clicks at
  // once and shows no pushed state.
  if (vk == VK_SPACE) SetPushed(hwnd, s, true);
  if (vk == VK_RETURN) Click(hwnd, s);
}

void OnKeyUp(HWND hwnd, ButtonState& s, WPARAM vk) {
  // A space release counts only if the button is still pushed, so a press cancelled by losing the
  // focus gives no click. While the stylus is tracking, the click is left to OnStylusUp.
  if (vk != VK_SPACE || !s.pushed || s.tracking) return;
  SetPushed(hwnd, s, false);
  Click(hwnd, s);
}

void OnFocus(HWND hwnd, ButtonState& s, bool focused) {
  if (!focused && s.pushed) CancelPress(hwnd, s);
  if (s.focused == focused) return;
  s.focused = focused;
  Repaint(hwnd, s, ODA_FOCUS);
}

// Replaces just the kind bits, so a dialog can move the default mark between buttons without
// disturbing WS_VISIBLE, WS_DISABLED and the rest of the style.
void SetStyle(HWND hwnd, WPARAM style, LPARAM redraw) {
  const DWORD old = StyleOf(hwnd);
  const DWORD next = (old & ~BS_TYPEMASK) | (static_cast<DWORD>(style) & BS_TYPEMASK);
  if (next == old) return;
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// The check value takes the low bits, and the pushed (4) and focus (8) flags are added above it: a
// checked, focused box reports 1 | 8 = 9.
LRESULT StateBits(const ButtonState& s) {
  LRESULT r = static_cast<LRESULT>(s.check);
  if (s.pushed) r |= BST_PUSHED;
  if (s.focused) r |= BST_FOCUS;
  return r;
}

LRESULT DlgCode(HWND hwnd) {
  switch (KindOf(hwnd)) {
    case BS_DEFPUSHBUTTON:
      return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW:
      return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_GROUPBOX:
      return DLGC_STATIC;
    default:
      return DLGC_BUTTON;
  }
}

ButtonLook LookOf(HWND hwnd, const ButtonState& s) {
  ButtonLook look;
  look.text = WindowTextOf(hwnd);
  GetClientRect(hwnd, &look.client);
  look.pushed = s.pushed;
  look.checked = s.check == BST_CHECKED;
  look.focused = s.focused;
  look.enabled = IsWindowEnabled(hwnd) != FALSE;
  look.isDefault = KindOf(hwnd) == BS_DEFPUSHBUTTON;
  return look;
}

void RequestOwnerDraw(HWND hwnd, ButtonState& s, HDC hdc, const RECT& client) {
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  // Zero means that no change was recorded, as when the window was merely uncovered, so the parent
  // is asked to draw the whole item.
  dis.itemAction = s.pendingAction ? s.pendingAction : ODA_DRAWENTIRE;
  if (s.pushed) dis.itemState |= ODS_SELECTED;
  if (s.focused) dis.itemState |= ODS_FOCUS;
  if (!IsWindowEnabled(hwnd)) dis.itemState |= ODS_DISABLED;
  dis.hwndItem = hwnd;
  dis.hDC = hdc;
  dis.rcItem = client;
  if (HWND parent = GetParent(hwnd))
    SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

void OnPaint(HWND hwnd, ButtonState& s) {
  PaintScope paint(hwnd);
  HDC hdc = paint.dc();
  if (!hdc) return;
  // Declared after paint, so it is destroyed first, while the device context is still held.
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  const DWORD kind = KindOf(hwnd);
  ButtonLook look = LookOf(hwnd, s);
  // Must be tested before IsPushKind, which also accepts BS_OWNERDRAW and would draw the standard
  // button instead of asking the parent.
  if (kind == BS_OWNERDRAW) {
    RequestOwnerDraw(hwnd, s, hdc, look.client);
  } else if (IsPushKind(kind)) {
    HBRUSH brush = AskColors(hwnd, hdc, WM_CTLCOLORBTN);
    FillRect(hdc, &look.client, brush);
    PaintPushButton(hdc, look);
  } else {
    HBRUSH brush = AskColors(hwnd, hdc, WM_CTLCOLORSTATIC);
    if (kind == BS_GROUPBOX) {
      PaintGroupBox(hdc, brush, look);
    } else {
      PaintCheckBox(hdc, brush, look);
    }
  }
  s.pendingAction = 0;
}

LRESULT OnMessage(HWND hwnd, ButtonState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
      OnPaint(hwnd, s);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(hwnd, s);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(hwnd, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(hwnd, s, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // The lParam names the window that gains the capture. A press is cancelled only if that is
      // some other window and the stylus is still tracked.
      if (s.tracking && reinterpret_cast<HWND>(lParam) != hwnd) CancelPress(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, s, wParam);
      return 0;
    case WM_KEYUP:
      OnKeyUp(hwnd, s, wParam);
      return 0;
    case WM_SETFOCUS:
      OnFocus(hwnd, s, true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, s, false);
      return 0;
    case WM_ENABLE:
      Repaint(hwnd, s, ODA_DRAWENTIRE);
      return 0;
    case WM_SETTEXT: {
      // The default handling stores the text first; the later paint reads it back from the window
      // through LookOf.
      LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
      Repaint(hwnd, s, ODA_DRAWENTIRE);
      return r;
    }
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      if (lParam) Repaint(hwnd, s, ODA_DRAWENTIRE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      return DlgCode(hwnd);
    case BM_GETCHECK:
      return static_cast<LRESULT>(s.check);
    case BM_SETCHECK:
      SetCheck(hwnd, s, wParam);
      return 0;
    case BM_GETSTATE:
      return StateBits(s);
    case BM_SETSTATE:
      SetPushed(hwnd, s, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      SetStyle(hwnd, wParam, lParam);
      return 0;
    case BM_CLICK:
      Click(hwnd, s);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return StatefulProc<ButtonState, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterButtonClass() {
  RegisterControlClass(WC_BUTTON, &ButtonProc);
}

}  // namespace platform::controls
