// The slide button over the tab row: dragged, it sets the width of the
// current channel's user list; on WM_APP it lays the channel tab out.
#include <algorithm>

#include "base/app_state.h"
#include "base/class_registration.h"
#include "base/diag_log.h"
#include "core/main_window.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/subclass.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "storage/config.h"

using namespace platform;

namespace {

DerivedClass g_buttonClass;
// The x inside the button where the press landed, or -1 while no drag is under way.
int g_slideAnchor = -1;
// The latest limited position of the drag in the main window's client coordinates. It stays -1
// until the first move, so a plain click changes no width.
int g_slidePos = -1;

// The kept button procedure; the default one when the class could not be derived.
LRESULT PassOn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return g_buttonClass.PassOn(hwnd, msg, wParam, lParam);
}

// Converts both corners, because ScreenToClient works on single points. The rectangle starts
// zeroed, and the two name arguments serve only to tell the calls apart in the log.
RECT RectInClient(HWND of, HWND parent, const char16_t* getRect, const char16_t* toClient,
                  const char16_t* caller) {
  RECT r{};
  if (!GetWindowRect(of, &r)) LogError(getRect, caller);
  POINT a{r.left, r.top};
  POINT b{r.right, r.bottom};
  if (!ScreenToClient(parent, &a) || !ScreenToClient(parent, &b)) LogError(toClient, caller);
  return RECT{a.x, a.y, b.x, b.y};
}

// The client area starts at 0, so its right edge is its width. A null window is logged and gives
// 0.
int ClientWidth(HWND main, const char16_t* caller) {
  RECT r{};
  if (!main || !GetClientRect(main, &r)) LogError(u"GetClientRect", caller);
  return r.right;
}

// Callers must check for null before they use the tab's data.
TabInfo* CurrentTab(HWND main, const char16_t* caller) {
  HWND tab = GetDlgItem(main, ID_TABCONTROL);
  if (!tab) {
    LogError(u"GetDlgItem", caller);
    return nullptr;
  }
  return pobierz_lparam(tab, TabCtrl_GetCurSel(tab));
}

// Sets the current tab's list width and lays the tab out again.
void ApplySlide(HWND button, int clientWidth, const char16_t* caller) {
  TabInfo* info = CurrentTab(GetParent(button), caller);
  if (!info) return;
  // The list takes what lies right of the boundary: at 170 in a 240 wide client area it gets 70.
  // SendMessage returns after OnLayout has run, so the windows follow each step of the drag.
  info->listWidth = clientWidth - g_slidePos;
  SendMessage(button, UM_SLIDELAYOUT, reinterpret_cast<WPARAM>(info->hwndTxt),
              reinterpret_cast<LPARAM>(info->hwndList));
}

void EraseFill(HDC dc, const RECT& r, int slot, const char16_t* create, const char16_t* fill,
               const char16_t* del) {
  constexpr char16_t kCaller[] = u"buttonproc WM_ERASEBKGND";
  HBRUSH brush = CreateSolidBrush(App().colours[slot]);
  if (!brush) {
    LogError(create, kCaller);
    return;
  }
  if (!FillRect(dc, &r, brush)) LogError(fill, kCaller);
  if (!DeleteObject(brush)) LogError(del, kCaller);
}

// Returns 1 to say the background is done, which matters because the class has no brush of its
// own. With the "bmp" setting on and a background loaded, the button copies the piece of memDC at
// its own screen position; otherwise it imitates the three areas it lies over.
LRESULT OnErase(HWND hwnd, HDC dc) {
  constexpr char16_t kCaller[] = u"buttonproc WM_ERASEBKGND";
  RECT c;
  GetClientRect(hwnd, &c);
  if (RegCzytajLONG(u"bmp") != 0 && App().background && App().memDC) {
    RECT s{};
    if (!GetWindowRect(hwnd, &s)) LogError(u"GetWindowRect", kCaller);
    if (!BitBlt(dc, 0, 0, c.right, c.bottom, App().memDC, s.left, s.top, SRCCOPY))
      LogError(u"BitBlt", kCaller);
    return 1;
  }
  // A 20x20 button is split at 10: the lower half takes the input colour, the upper right quarter
  // the list colour and the upper left quarter the text colour.
  const int midX = c.right / 2;
  const int midY = c.bottom / 2;
  EraseFill(dc, RECT{0, midY, c.right, c.bottom}, COL_INPUT_BK, u"CreateSolidBrush", u"FillRect",
            u"DeleteObject");
  EraseFill(dc, RECT{midX, 0, c.right, midY}, COL_LIST_BK, u"CreateSolidBrush2", u"FillRect2",
            u"DeleteObject2");
  EraseFill(dc, RECT{0, 0, midX, midY}, COL_TEXT_BK, u"CreateSolidBrush3", u"FillRect3", u"DeleteObject3");
  return 1;
}

LRESULT OnButtonDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // The kept button procedure handles the press first, and the drag state is set afterwards.
  const LRESULT result = PassOn(hwnd, WM_LBUTTONDOWN, wParam, lParam);
  g_slideAnchor = LOWORD(static_cast<std::uintptr_t>(lParam));
  g_slidePos = -1;
  // Capture keeps the moves and the release coming here when the pointer leaves the small button.
  SetCapture(hwnd);
  return result;
}

LRESULT OnMove(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"buttonproc WM_MOUSEMOVE";
  // Moves without the button held, or without a press that began here, are ordinary button
  // messages.
  if (!(wParam & MK_LBUTTON) || g_slideAnchor == -1) return PassOn(hwnd, WM_MOUSEMOVE, wParam, lParam);
  HWND main = GetParent(hwnd);
  if (!main) LogError(u"GetParent", kCaller);
  const int wc = ClientWidth(main, kCaller);
  const RECT b = RectInClient(hwnd, main, u"GetWindowRect2", u"ScreenToClient", kCaller);
  // The x is relative to the button, so adding the button's left edge and taking off the anchor
  // gives where that edge should go. A press at 5 with the button at 160 and a move to x 25 give
  // 180. The signed macro is needed because captured moves left of the button have a negative x.
  g_slidePos = ClampSlide(GET_X_LPARAM(lParam) + b.left - g_slideAnchor, wc);
  ApplySlide(hwnd, wc, kCaller);
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"buttonproc WM_LBUTTONUP";
  const LRESULT result = PassOn(hwnd, WM_LBUTTONUP, wParam, lParam);
  HWND main = GetParent(hwnd);
  // Has to come before the reset below, since ApplySlide reads g_slidePos.
  if (g_slidePos != -1) ApplySlide(hwnd, ClientWidth(main, kCaller), kCaller);
  if (!ReleaseCapture()) LogError(u"ReleaseCapture", kCaller);
  g_slidePos = g_slideAnchor = -1;
  SendMessage(main, UM_FOCUSINPUT, 0, 0);
  return result;
}

// Pixels at the right edge of `view` that the button's rectangle covers
// (both in the main window's client coordinates).
int CoveredRight(const RECT& view, const RECT& button) {
  // The comparisons are strict, so rectangles that merely touch don't count as covering.
  const bool across = button.left < view.right && button.right > view.left;
  const bool along = button.top < view.bottom && button.bottom > view.top;
  if (!across || !along) return 0;
  // A view from 0 to 170 with the button's left edge at 160 gives 10. A button that starts left of
  // the view counts as covering its whole width.
  return view.right - std::max(view.left, button.left);
}

// The horizontal layout of a channel tab around the slide button.
LRESULT OnLayout(HWND hwnd, HWND view, HWND list) {
  constexpr char16_t kCaller[] = u"buttonproc WM_APP";
  HWND main = GetParent(hwnd);
  TabInfo* info = CurrentTab(main, kCaller);
  if (!info) return 0;
  const int l = info->listWidth;
  const int wc = ClientWidth(main, kCaller);
  const RECT tab =
      RectInClient(GetDlgItem(main, ID_TABCONTROL), main, u"GetWindowRect", u"ScreenToClient", kCaller);
  const RECT self = RectInClient(hwnd, main, u"GetWindowRect", u"ScreenToClient", kCaller);
  const int bw = self.right - self.left;
  const int bh = self.bottom - self.top;
  // Ten pixels are half of kButtonSize, which centres the button on the boundary: width 240 and
  // list 70 put it at 160 to 180, around 170.
  const int bx = wc - l - 10;
  // The width bw stands in for the height, which fits the square button. Its lower edge ends 20
  // pixels above the tab control's bottom.
  const int by = tab.bottom - 20 - bw;
  if (!MoveWindow(hwnd, bx, by, bw, bh, FALSE)) {
    LogError(u"MoveWindow", kCaller);
  }
  if (view) {
    // Measured in the coordinates of the view's own parent, as MoveWindow expects; only the width
    // changes.
    const RECT v = RectInClient(view, GetParent(view), u"GetWindowRect2", u"ScreenToClient2", kCaller);
    if (!MoveWindow(view, v.left, v.top, wc - l, v.bottom - v.top, FALSE)) LogError(u"MoveWindow2", kCaller);
    // Half the button lies over the scrollback: its rows wrap clear of it.
    const RECT placed = RectInClient(view, main, u"GetWindowRect4", u"ScreenToClient4", kCaller);
    // The view is measured again after its move, this time in the main window's coordinates, so
    // that it can be compared with the button's new place.
    const int cover = CoveredRight(placed, RECT{bx, by, bx + bw, by + bh});
    SendMessage(view, UM_RIGHTCOVER, static_cast<WPARAM>(cover), 0);
  }
  if (list) {
    const RECT r = RectInClient(list, GetParent(list), u"GetWindowRect3", u"ScreenToClient3", kCaller);
    if (!MoveWindow(list, wc - l, r.top, l, r.bottom - r.top, FALSE)) LogError(u"MoveWindow3", kCaller);
    // Read after the move, so the single column fills the list's new client width.
    RECT c{};
    if (!GetClientRect(list, &c)) LogError(u"GetClientRect2", kCaller);
    if (!ListView_SetColumnWidth(list, 0, c.right)) LogError(u"ListView_SetColumnWidth", kCaller);
  }
  return 0;
}

}  // namespace

// The upper limit is applied last and wins in a narrow window. At width 240 the result lies
// between 30 and 210; at width 50 an x of 10 is first raised to 30 and then lowered to 20.
int ClampSlide(int x, int clientWidth) {
  if (x < kSlideMargin) x = kSlideMargin;
  if (x > clientWidth - kSlideMargin) x = clientWidth - kSlideMargin;
  return x;
}

int RegisterSlideButtonClass() {
  // No class brush: WM_ERASEBKGND paints the whole button.
  const auto result = g_buttonClass.Register(WC_BUTTON, kSlideButtonClass, buttonproc,
                                             [](WNDCLASS& wc) { wc.hbrBackground = nullptr; });
  // A refused registration is not logged here: the caller's check reports it.
  return ReportClassRegistration(result, u"InitInstance", u"GetClassInfo3", u"");
}

// The button is created without WS_VISIBLE. Its place here is provisional: UM_SLIDELAYOUT computes
// a new one from the current tab's list width.
HWND TworzSlideBtn(HWND hwndMain, HWND hwndTab) {
  constexpr char16_t kCaller[] = u"TworzSlideBtn";
  // Used when the tab control is absent or can't be measured; the button is created all the same.
  int y = 17;
  RECT tab;
  if (hwndTab && GetClientRect(hwndTab, &tab)) {
    // The point goes through screen coordinates because the tab's client area and the main
    // window's have different origins.
    POINT bottom{0, tab.bottom};
    ClientToScreen(hwndTab, &bottom);
    ScreenToClient(hwndMain, &bottom);
    y = bottom.y - 40;
  } else {
    LogError(u"GetWindowRect", kCaller);
  }
  HWND button =
      CreateWindowEx(0, kSlideButtonClass, u"", BS_OWNERDRAW | WS_CHILD, 170, y, kButtonSize, kButtonSize,
                     hwndMain, reinterpret_cast<HMENU>(ID_SLIDEBTN), App().instance, nullptr);
  if (!button) {
    LogError(u"CreateWindowEx", kCaller);
    return nullptr;
  }
  if (!BringWindowToTop(button)) LogError(u"BringWindowToTop", kCaller);
  return button;
}

LRESULT buttonproc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // The drag state belongs to the file, not to a window, so a new button must not inherit an
      // unfinished drag.
      g_slidePos = g_slideAnchor = -1;
      return 0;
    case WM_ERASEBKGND:
      return OnErase(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_LBUTTONDOWN:
      return OnButtonDown(hwnd, wParam, lParam);
    case WM_MOUSEMOVE:
      return OnMove(hwnd, wParam, lParam);
    case WM_LBUTTONUP:
      return OnButtonUp(hwnd, wParam, lParam);
    case UM_SLIDELAYOUT:
      return OnLayout(hwnd, reinterpret_cast<HWND>(wParam), reinterpret_cast<HWND>(lParam));
    default:
      return PassOn(hwnd, msg, wParam, lParam);
  }
}
