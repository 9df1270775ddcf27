// The track bar's window procedure: its messages, the stylus and the keys.
// Every change moves the thumb first and then tells the parent, so that the
// parent reads the new position.
#include <algorithm>

#include "controls/control_common.h"
#include "controls/trackbar_state.h"
#include "platform/error.h"
#include "platform/gdi.h"

namespace platform {

namespace {

using trackbar::Hold;
using trackbar::State;
using trackbar::StateOf;

// A held channel pages again after a first pause.
constexpr UINT kRepeatDelayMs = 400;
constexpr UINT kRepeatIntervalMs = 100;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr LRESULT kWantArrows = 0x0001;  // WM_GETDLGCODE: the arrow keys are ours

void Notify(HWND hwnd, WORD code, int pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  bool withPos = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
  UINT msg = (trackbar::StyleOf(hwnd) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessage(parent, msg, MAKEWPARAM(code, withPos ? static_cast<WORD>(pos) : 0),
              reinterpret_cast<LPARAM>(hwnd));
}

// Returns whether the position changed; repaints when asked and it did.
bool SetPos(HWND hwnd, State& s, int pos, bool redraw) {
  pos = std::clamp(pos, s.min, s.max);
  if (pos == s.pos) return false;
  s.pos = pos;
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

void SetRange(HWND hwnd, State& s, int min, int max, bool redraw) {
  s.min = min;
  s.max = std::max(min, max);
  s.pos = std::clamp(s.pos, s.min, s.max);
  if (redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT OnPaint(HWND hwnd, const State& s) {
  controls::PaintScope paint(hwnd);
  if (paint.dc()) trackbar::Paint(hwnd, paint.dc(), s);
  return 0;
}

// One page toward the stylus, unless the thumb has reached it.
void PageStep(HWND hwnd, State& s) {
  trackbar::Layout l = trackbar::Compute(hwnd, s);
  bool before = s.along < trackbar::ThumbStart(l);
  bool after = s.along >= trackbar::ThumbEnd(l);
  if ((s.pageCode == TB_PAGEUP && !before) || (s.pageCode == TB_PAGEDOWN && !after)) return;
  int step = trackbar::PageSize(s);
  SetPos(hwnd, s, s.pos + (s.pageCode == TB_PAGEUP ? -step : step), true);
  Notify(hwnd, s.pageCode, s.pos);
}

void OnTimer(HWND hwnd, State& s, UINT_PTR id) {
  if (id != kRepeatTimer) return;
  if (s.hold != Hold::Page) {
    KillTimer(hwnd, kRepeatTimer);
    return;
  }
  SetTimer(hwnd, kRepeatTimer, kRepeatIntervalMs, nullptr);
  PageStep(hwnd, s);
}

void OnStylusDown(HWND hwnd, State& s, POINT pt) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  SetCapture(hwnd);
  trackbar::Layout l = trackbar::Compute(hwnd, s);
  s.along = trackbar::AlongOf(l, pt);
  if (s.along >= trackbar::ThumbStart(l) && s.along < trackbar::ThumbEnd(l)) {
    s.hold = Hold::Thumb;
    s.grab = s.along - trackbar::ThumbStart(l);
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  s.hold = Hold::Page;
  s.pageCode = s.along < trackbar::ThumbStart(l) ? TB_PAGEUP : TB_PAGEDOWN;
  PageStep(hwnd, s);
  SetTimer(hwnd, kRepeatTimer, kRepeatDelayMs, nullptr);
}

void OnStylusMove(HWND hwnd, State& s, POINT pt) {
  if (s.hold == Hold::None) return;
  trackbar::Layout l = trackbar::Compute(hwnd, s);
  s.along = trackbar::AlongOf(l, pt);
  if (s.hold != Hold::Thumb) return;
  if (SetPos(hwnd, s, trackbar::PosForEdge(s, l, s.along - s.grab), true)) Notify(hwnd, TB_THUMBTRACK, s.pos);
}

// The hold ends: with the lift, or when something else takes the stylus.
void EndHold(HWND hwnd, State& s) {
  Hold was = s.hold;
  if (was == Hold::None) return;
  s.hold = Hold::None;
  KillTimer(hwnd, kRepeatTimer);
  InvalidateRect(hwnd, nullptr, TRUE);
  if (was == Hold::Thumb) Notify(hwnd, TB_THUMBPOSITION, s.pos);
  Notify(hwnd, TB_ENDTRACK, s.pos);
}

void OnStylusUp(HWND hwnd, State& s) {
  if (s.hold == Hold::None) return;
  EndHold(hwnd, s);
  if (GetCapture() == hwnd) ReleaseCapture();
}

// Keys that move the thumb, with the request each one sends.
bool KeyMove(const State& s, UINT vk, int* pos, WORD* code) {
  switch (vk) {
    case VK_LEFT:
    case VK_UP:
      *pos = s.pos - s.line;
      *code = TB_LINEUP;
      return true;
    case VK_RIGHT:
    case VK_DOWN:
      *pos = s.pos + s.line;
      *code = TB_LINEDOWN;
      return true;
    case VK_PRIOR:
      *pos = s.pos - trackbar::PageSize(s);
      *code = TB_PAGEUP;
      return true;
    case VK_NEXT:
      *pos = s.pos + trackbar::PageSize(s);
      *code = TB_PAGEDOWN;
      return true;
    case VK_HOME:
      *pos = s.min;
      *code = TB_TOP;
      return true;
    case VK_END:
      *pos = s.max;
      *code = TB_BOTTOM;
      return true;
    default:
      return false;
  }
}

LRESULT OnKey(HWND hwnd, State& s, UINT msg, WPARAM vk, LPARAM lParam) {
  int pos = 0;
  WORD code = 0;
  if (!KeyMove(s, static_cast<UINT>(vk), &pos, &code)) return DefWindowProc(hwnd, msg, vk, lParam);
  if (msg == WM_KEYUP) {
    Notify(hwnd, TB_ENDTRACK, s.pos);
    return 0;
  }
  SetPos(hwnd, s, pos, true);
  Notify(hwnd, code, s.pos);
  return 0;
}

bool GetRect(HWND hwnd, const State& s, LPARAM lParam, bool thumb) {
  auto* out = reinterpret_cast<RECT*>(lParam);
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  trackbar::Layout l = trackbar::Compute(hwnd, s);
  *out = thumb ? l.thumb : l.channel;
  return true;
}

int SignedLow(LPARAM l) {
  return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
}
int SignedHigh(LPARAM l) {
  return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
}

// The TBM_ requests; false for a message that is not one of them.
bool OnRequest(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  bool redraw = wParam != 0;
  *result = 0;
  switch (msg) {
    case TBM_GETPOS:
      *result = s.pos;
      return true;
    case TBM_GETRANGEMIN:
      *result = s.min;
      return true;
    case TBM_GETRANGEMAX:
      *result = s.max;
      return true;
    case TBM_SETPOS:
      SetPos(hwnd, s, static_cast<int>(lParam), redraw);
      return true;
    case TBM_SETRANGE:
      SetRange(hwnd, s, SignedLow(lParam), SignedHigh(lParam), redraw);
      return true;
    case TBM_SETRANGEMIN:
      SetRange(hwnd, s, static_cast<int>(lParam), s.max, redraw);
      return true;
    case TBM_SETRANGEMAX:
      SetRange(hwnd, s, s.min, static_cast<int>(lParam), redraw);
      return true;
    case TBM_GETNUMTICS:
      *result = static_cast<LRESULT>(trackbar::Compute(hwnd, s).ticks.size());
      return true;
    case TBM_SETTICFREQ:
      s.ticFreq = std::max(1, static_cast<int>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case TBM_SETPAGESIZE:
      *result = trackbar::PageSize(s);
      s.page = static_cast<int>(lParam);
      return true;
    case TBM_GETPAGESIZE:
      *result = trackbar::PageSize(s);
      return true;
    case TBM_SETLINESIZE:
      *result = s.line;
      s.line = static_cast<int>(lParam);
      return true;
    case TBM_GETLINESIZE:
      *result = s.line;
      return true;
    case TBM_SETTHUMBLENGTH:
      if (trackbar::StyleOf(hwnd) & TBS_FIXEDLENGTH) s.thumbLength = static_cast<int>(wParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case TBM_GETTHUMBLENGTH: {
      RECT t = trackbar::Compute(hwnd, s).thumb;
      *result = (trackbar::StyleOf(hwnd) & TBS_VERT) ? t.right - t.left : t.bottom - t.top;
      return true;
    }
    case TBM_GETTHUMBRECT:
      GetRect(hwnd, s, lParam, true);
      return true;
    case TBM_GETCHANNELRECT:
      GetRect(hwnd, s, lParam, false);
      return true;
    default:
      return false;
  }
}

LRESULT OnMessage(HWND hwnd, State& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnRequest(hwnd, s, msg, wParam, lParam, &result)) return result;
  POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (msg) {
    case WM_PAINT:
      return OnPaint(hwnd, s);
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    case WM_LBUTTONDOWN:
      OnStylusDown(hwnd, s, pt);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(hwnd, s, pt);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(hwnd, s);
      return 0;
    case WM_CAPTURECHANGED:
      if (reinterpret_cast<HWND>(lParam) != hwnd) EndHold(hwnd, s);
      return 0;
    case WM_TIMER:
      OnTimer(hwnd, s, wParam);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      return OnKey(hwnd, s, msg, wParam, lParam);
    case WM_GETDLGCODE:
      return kWantArrows;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT TrackBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return controls::StatefulProc<State, &OnMessage>(hwnd, msg, wParam, lParam);
}

}  // namespace

void RegisterTrackBarClass() {
  controls::RegisterControlClass(TRACKBAR_CLASS, TrackBarProc);
}

}  // namespace platform
