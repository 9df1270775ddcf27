// The task bar: a strip across the top of the screen with the title of the
// program in front, the time, and the "ok" button of full-screen dialogs.
#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/timefn.h"
#include "shell/shell_state.h"
#include "shell/taskbar_paint.h"

namespace platform::shell {

namespace {

constexpr UINT_PTR kRefreshTimer = 1;
// The clock shows minutes; the title may change at any time, so the bar
// looks every second and repaints only when something it shows changed.
constexpr UINT kRefreshMs = 1000;
// Posted to itself when a paint finds the screen resized under the bars.
constexpr UINT kPlaceBarsMsg = WM_APP + 1;

struct TaskBarView {
  TaskBarContent shown;
  bool okPressed = false;
};

TaskBarView& View() {
  static TaskBarView view;
  return view;
}

TaskBarContent CurrentContent() {
  TaskBarContent c;
  HWND front = ProgramForegroundWindow();
  if (front) {
    int length = GetWindowTextLength(front);
    std::u16string title(static_cast<size_t>(length) + 1, u'\0');
    int got = GetWindowText(front, title.data(), length + 1);
    title.resize(static_cast<size_t>(got > 0 ? got : 0));
    c.title = std::move(title);
    c.doneTarget = HasDoneButton(front) ? front : nullptr;
  }
  SYSTEMTIME now;
  GetLocalTime(&now);
  c.hour = now.wHour;
  c.minute = now.wMinute;
  c.width = GetSystemMetrics(SM_CXSCREEN);
  return c;
}

void OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!hdc) return;
  TaskBarView& view = View();
  view.shown = CurrentContent();
  PaintTaskBar(hdc, view.shown, view.okPressed);
  EndPaint(hwnd, &ps);
  RECT r;
  GetWindowRect(hwnd, &r);
  if (r.right - r.left != view.shown.width) PostMessage(hwnd, kPlaceBarsMsg, 0, 0);
}

void OnTimer(HWND hwnd) {
  PlaceBars();
  RefreshMenuBars();
  if (!(CurrentContent() == View().shown)) InvalidateRect(hwnd, nullptr, FALSE);
}

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void OnStylusDown(HWND hwnd, LPARAM lParam) {
  TaskBarView& view = View();
  if (!view.shown.doneTarget) return;
  RECT ok = OkButtonRect(view.shown.width);
  if (!PtInRect(&ok, PointOf(lParam))) return;
  view.okPressed = true;
  SetCapture(hwnd);
  InvalidateRect(hwnd, &ok, FALSE);
}

void OnStylusUp(HWND hwnd, LPARAM lParam) {
  TaskBarView& view = View();
  if (!view.okPressed) return;
  view.okPressed = false;
  ReleaseCapture();
  RECT ok = OkButtonRect(view.shown.width);
  InvalidateRect(hwnd, &ok, FALSE);
  HWND target = view.shown.doneTarget;
  if (PtInRect(&ok, PointOf(lParam)) && IsWindow(target) && HasDoneButton(target)) {
    SendMessage(target, WM_COMMAND, MAKEWPARAM(kIdOk, BN_CLICKED), 0);
  }
}

LRESULT TaskBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      View() = TaskBarView{};
      SetTimer(hwnd, kRefreshTimer, kRefreshMs, nullptr);
      return 0;
    case WM_TIMER:
      if (wParam == kRefreshTimer) OnTimer(hwnd);
      return 0;
    case WM_PAINT: OnPaint(hwnd); return 0;
    case kPlaceBarsMsg: PlaceBars(); return 0;
    case WM_ERASEBKGND: return 1;  // the paint covers every pixel
    case WM_LBUTTONDOWN: OnStylusDown(hwnd, lParam); return 0;
    case WM_LBUTTONUP: OnStylusUp(hwnd, lParam); return 0;
    case WM_CAPTURECHANGED:
      if (View().okPressed && reinterpret_cast<HWND>(lParam) != hwnd) {
        View().okPressed = false;
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case WM_ACTIVATE: return 0;  // a system bar never takes the focus
    case WM_CLOSE: return 0;     // nor is it closed by the program
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void RegisterTaskBarClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = TaskBarProc;
  wc.lpszClassName = kTaskBarClass;
  RegisterClass(&wc);
}

HWND EnsureTaskBar() {
  EnsureRegistered();
  ShellState& s = Shell();
  if (IsWindow(s.taskBar)) return s.taskBar;
  s.taskBar = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTaskBarClass, u"", WS_POPUP, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), kTaskBarHeight, nullptr, nullptr, nullptr, nullptr);
  if (!s.taskBar) return nullptr;
  if (!s.taskBarHidden) ShowWindow(s.taskBar, SW_SHOWNA);
  return s.taskBar;
}

void RefreshTaskBar() {
  HWND bar = Shell().taskBar;
  if (IsWindow(bar)) InvalidateRect(bar, nullptr, FALSE);
}

}  // namespace platform::shell
