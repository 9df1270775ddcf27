// editproc: the input box's edit field. Every key goes on to the main
// window, arrow keys switch tabs on release, tap-and-hold is told apart from
// a tap, and the field repaints from its background after every change.
#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/context_menus.h"
#include "display/input_menu.h"
#include "display/inputbox.h"
#include "display/tabs.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/shell.h"
#include "platform/subclass.h"
#include "platform/window.h"
#include "storage/config.h"

using namespace platform;

// Wraps the edit control's own window procedure. editproc picks out six messages, and their
// handlers call the kept procedure through Base before adding their own work; only a tap-and-hold
// skips it. The replaced procedure has to be stored here when the field is subclassed, because
// Base forwards everything to it. Key presses travel on to the main window as UM_INPUTLINE, key
// releases go to the tab switcher, and the remaining handlers deal with painting and the menu.
void InputEdit_KeepProc(WNDPROC proc);

namespace {

// One value for the whole process, not one per window.
WNDPROC g_editProc = nullptr;

LRESULT Base(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallKeptProc(g_editProc, hwnd, msg, wParam, lParam);
}

// A null area means the whole client area. TRUE asks for an erase, which is what brings the field
// back to PaintBackground.
void Repaint(HWND hwnd, const RECT* area, std::u16string_view caller) {
  if (!InvalidateRect(hwnd, area, TRUE)) LogError(u"InvalidateRect", caller);
}

// The main window: the parent of the combo box that holds the field.
HWND MainOf(HWND edit) {
  HWND combo = GetParent(edit);
  if (!combo) {
    LogError(u"GetParent", u"editproc");
    return nullptr;
  }
  return GetParent(combo);
}

void PaintBackground(HWND hwnd, HDC hdc) {
  constexpr char16_t kCaller[] = u"editproc WM_ERASEBKGND";
  RECT rc;
  if (!GetClientRect(hwnd, &rc)) LogError(u"GetClientRect", kCaller);
  const AppState& app = App();
  if (RegCzytajLONG(u"bmp") != 0 && app.background && app.memDC) {
    RECT screen;
    if (!GetWindowRect(hwnd, &screen)) LogError(u"GetWindowRect", kCaller);
    // The source offset is the field's screen position, so memDC is read as laid out in screen
    // coordinates: a field at (0, 248) copies from (0, 248) and its picture joins up with its
    // surroundings.
    if (!BitBlt(hdc, 0, 0, rc.right, rc.bottom, app.memDC, screen.left, screen.top, SRCCOPY)) {
      LogError(u"BitBlt", kCaller);
    }
    return;
  }
  HBRUSH brush = CreateSolidBrush(app.colours[COL_INPUT_BK]);
  if (!brush) {
    LogError(u"CreateSolidBrush", kCaller);
    return;
  }
  if (!FillRect(hdc, &rc, brush)) LogError(u"FillRect", kCaller);
  if (!DeleteObject(brush)) LogError(u"DeleteObject", kCaller);
}

// Base erases first; painting before it would let the control's own brush cover the background.
LRESULT OnEraseBackground(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_ERASEBKGND, wParam, lParam);
  PaintBackground(hwnd, reinterpret_cast<HDC>(wParam));
  return result;
}

LRESULT OnContextMenu(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_CONTEXTMENU, wParam, lParam);
  const InputMenuProc proc = DisplayMenuProcs().input;
  if (!proc) return result;
  HMENU menu = LoadMenu(App().instance, IDM_INPUT_EDIT_MENU);
  if (!menu) {
    LogError(u"LoadMenu", u"editproc WM_CONTEXTMENU");
    return result;
  }
  // A popup has to be tracked, not the loaded menu bar, hence submenu 0. DestroyMenu frees it
  // along with its parent, so proc must not keep the handle.
  if (HMENU dropDown = GetSubMenu(menu, 0)) proc(hwnd, dropDown, lParam);
  if (!DestroyMenu(menu)) LogError(u"DestroyMenu", u"editproc WM_CONTEXTMENU");
  return result;
}

LRESULT OnKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"editproc WM_KEYDOWN";
  RECT rc;
  const bool haveRect = GetClientRect(hwnd, &rc) != 0;
  if (!haveRect) LogError(u"GetClientRect", kCaller);
  const LRESULT result = Base(hwnd, WM_KEYDOWN, wParam, lParam);
  Repaint(hwnd, haveRect ? &rc : nullptr, kCaller);
  // Sent after Base, so the control has already acted on the key. A typed character comes later,
  // in WM_CHAR, and is not in the text yet.
  if (HWND main = MainOf(hwnd)) SendMessage(main, UM_INPUTLINE, wParam, reinterpret_cast<LPARAM>(hwnd));
  return result;
}

LRESULT OnKeyUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_KEYUP, wParam, lParam);
  HWND main = MainOf(hwnd);
  HWND tab = main ? GetDlgItem(main, ID_TABCONTROL) : nullptr;
  if (tab) {
    // Every released key is passed on; which ones switch tabs is decided there.
    PrzelaczZakladke(tab, static_cast<UINT>(wParam));
  } else {
    LogError(u"GetDlgItem", u"editproc WM_KEYUP");
  }
  return result;
}

LRESULT OnStylusMove(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = Base(hwnd, WM_MOUSEMOVE, wParam, lParam);
  Repaint(hwnd, nullptr, u"editproc WM_MOUSEMOVE");
  return result;
}

LRESULT OnStylusDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  SHRGINFO gesture;
  gesture.cbSize = kShRgInfoSize;
  gesture.hwndClient = hwnd;
  gesture.ptDown = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // With SHRG_RETURNCMD the hold is reported as the return value, so it can be told from a tap
  // before Base moves the caret.
  gesture.dwFlags = SHRG_RETURNCMD;
  // A hold brings its own context menu message; the caret stays where it was.
  if (SHRecognizeGesture(&gesture) == GN_CONTEXTMENU) return 0;
  const LRESULT result = Base(hwnd, WM_LBUTTONDOWN, wParam, lParam);
  Repaint(hwnd, nullptr, u"editproc WM_LBUTTONDOWN");
  return result;
}

}  // namespace

void InputEdit_KeepProc(WNDPROC proc) {
  // Storing editproc itself, as a second subclassing would, would make Base call editproc without
  // end.
  if (proc != &editproc) g_editProc = proc;
}

LRESULT editproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      return OnEraseBackground(hwnd, wParam, lParam);
    case WM_CONTEXTMENU:
      return OnContextMenu(hwnd, wParam, lParam);
    case WM_KEYDOWN:
      return OnKeyDown(hwnd, wParam, lParam);
    case WM_KEYUP:
      return OnKeyUp(hwnd, wParam, lParam);
    case WM_MOUSEMOVE:
      return OnStylusMove(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN:
      return OnStylusDown(hwnd, wParam, lParam);
    default:
      return Base(hwnd, msg, wParam, lParam);
  }
}
