// The window procedure of the scrollback view: one small handler per message.
#include "scrollback/color_edit.h"

#include <algorithm>
#include <memory>
#include <string>

#include "base/app_state.h"
#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"
#include "base/diag_log.h"

using namespace platform;

int ColorEdit_OnVScroll(HWND hwnd, ColorEditState& st, WPARAM wParam);
int ColorEdit_OnContextMenu(HWND hwnd, LPARAM position);

namespace {

constexpr int kStateSlot = 0;  // the one pointer of window data

ColorEditShared g_shared;

// Every line measured in the painting font, in the rectangle it is painted in.
void Recount(HWND hwnd, ColorEditState& st, std::u16string_view caller) {
  const RECT text = ColorEdit_TextRect(hwnd, st, caller);
  ScopedViewFont font(st.backDC, caller);
  st.total = ColorEdit_CountHeight(st.backDC, text, st.lines, st.layout);
}

void FollowNewest(ColorEditState& st) {
  if (g_shared.autoScroll > 0) st.pos = st.LastPos();
}

// The stylus position in lParam, each coordinate taken as unsigned.
int StylusX(LPARAM lParam) {
  return LOWORD(static_cast<std::uintptr_t>(lParam));
}
int StylusY(LPARAM lParam) {
  return HIWORD(static_cast<std::uintptr_t>(lParam));
}

void CreateBackBuffer(HWND hwnd, ColorEditState& st, std::u16string_view caller) {
  HDC windowDC = GetDC(hwnd);
  if (!windowDC) LogError(u"GetDC", caller);
  st.backDC = CreateCompatibleDC(windowDC);
  if (!st.backDC) LogError(u"CreateCompatibleDC", caller);
  if (!GetClientRect(hwnd, &st.rcClient)) LogError(u"GetClientRect", caller);
  st.backBitmap = CreateCompatibleBitmap(windowDC, std::max<LONG>(st.rcClient.right, 1),
                                         std::max<LONG>(st.rcClient.bottom, 1));
  if (!st.backBitmap) LogError(u"CreateCompatibleBitmap", caller);
  if (windowDC) ReleaseDC(hwnd, windowDC);
  if (st.backDC && st.backBitmap) {
    st.origBitmap = SelectObject(st.backDC, st.backBitmap);
    if (!st.origBitmap) LogError(u"SelectObject", caller);
  }
}

void ReleaseBackBuffer(ColorEditState& st, std::u16string_view caller) {
  if (st.backDC && st.origBitmap && !SelectObject(st.backDC, st.origBitmap))
    LogError(u"SelectObject", caller);
  if (st.backBitmap && !DeleteObject(st.backBitmap)) LogError(u"DeleteObject", caller);
  if (st.backDC && !DeleteDC(st.backDC)) LogError(u"DeleteDC", caller);
  st.backDC = nullptr;
  st.backBitmap = st.origBitmap = nullptr;
}

LRESULT OnCreate(HWND hwnd) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_CREATE";
  auto st = std::make_unique<ColorEditState>();
  st->selLine = st->lines.head;
  CreateBackBuffer(hwnd, *st, kCaller);
  if (SetBkColor(st->backDC, GetSysColor(COLOR_HIGHLIGHT)) == CLR_INVALID) LogError(u"SetBkColor", kCaller);
  if (!SetBkMode(st->backDC, TRANSPARENT)) LogError(u"SetBkMode", kCaller);
  SetWindowLong(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(st.get()));
  if (GetLastError() != ERROR_SUCCESS) {
    LogError(u"SetWindowLong", kCaller);
    ReleaseBackBuffer(*st, kCaller);
    return 0;
  }
  st.release();  // owned by the window until WM_DESTROY
  SendMessage(hwnd, UM_REFRESH, 0, 0);
  return 0;
}

LRESULT OnDestroy(HWND hwnd, ColorEditState* raw) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_DESTROY";
  std::unique_ptr<ColorEditState> st(raw);
  SetWindowLong(hwnd, kStateSlot, 0);
  ColorEdit_DeleteAllLines(st->lines);
  ReleaseBackBuffer(*st, kCaller);
  if (GetCapture() == hwnd) {
    g_shared.anchorX = g_shared.anchorY = -1;
    g_shared.selLength = 0;
  }
  return 0;
}

// A new size (or place, for the background tied to the screen): a new back
// buffer, the lines wrapped again, and a repaint.
LRESULT OnSizeOrMove(HWND hwnd, ColorEditState& st, std::u16string_view caller) {
  if (!GetClientRect(hwnd, &st.rcClient)) LogError(u"GetClientRect", caller);
  HBITMAP fresh = CreateCompatibleBitmap(st.backDC, std::max<LONG>(st.rcClient.right, 1),
                                         std::max<LONG>(st.rcClient.bottom, 1));
  if (!fresh) {
    LogError(u"CreateCompatibleBitmap", caller);
  } else if (!SelectObject(st.backDC, fresh)) {
    LogError(u"SelectObject", caller);
    DeleteObject(fresh);
  } else {
    if (st.backBitmap && !DeleteObject(st.backBitmap)) LogError(u"DeleteObject", caller);
    st.backBitmap = fresh;
  }
  Recount(hwnd, st, caller);
  FollowNewest(st);
  SendMessage(hwnd, UM_REFRESH, 0, 0);
  return 0;
}

// A control above the view's right edge: the rows wrap clear of it. The
// same cover again (every layout of a channel tab sends it) changes nothing.
LRESULT OnRightCover(HWND hwnd, ColorEditState& st, WPARAM wParam) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_APP+4";
  const int cover = static_cast<int>(wParam);
  if (cover == st.coverRight) return 0;
  st.coverRight = cover;
  Recount(hwnd, st, kCaller);
  FollowNewest(st);
  SendMessage(hwnd, UM_REFRESH, 0, 0);
  return 0;
}

LRESULT OnPaint(HWND hwnd, ColorEditState& st) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_PAINT";
  ColorEdit_FlushPending(hwnd, st);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (!dc) {
    LogError(u"BeginPaint", kCaller);
    return 0;
  }
  if (!BitBlt(dc, 0, 0, st.rcClient.right, st.rcClient.bottom, st.backDC, 0, 0, SRCCOPY))
    LogError(u"BitBlt", kCaller);
  EndPaint(hwnd, &ps);
  return 0;
}

// Lines may come by the thousand between two paints: each is measured once
// and the back buffer is repainted at the next paint only.
LRESULT OnAddLine(HWND hwnd, ColorEditState& st, WPARAM wParam, LPARAM lParam) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_APP+1";
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  if (!ColorEdit_AddLine(st.lines, text ? std::u16string_view(text) : std::u16string_view(),
                         static_cast<COLORREF>(wParam)))
    return 0;
  Recount(hwnd, st, kCaller);
  FollowNewest(st);
  st.dirty = true;
  if (!InvalidateRect(hwnd, nullptr, FALSE)) LogError(u"InvalidateRect", kCaller);
  return 0;
}

LRESULT OnButtonDown(HWND hwnd, LPARAM lParam) {
  g_shared.anchorX = StylusX(lParam);
  g_shared.anchorY = StylusY(lParam);
  SHRGINFO info;
  info.cbSize = kShRgInfoSize;
  info.hwndClient = hwnd;
  info.ptDown = {g_shared.anchorX, g_shared.anchorY};
  info.dwFlags = SHRG_RETURNCMD;
  if (SHRecognizeGesture(&info) == GN_CONTEXTMENU) {
    // The menu comes as its own message; a hold is no drag.
    g_shared.anchorX = g_shared.anchorY = -1;
    return 0;
  }
  SetCapture(hwnd);
  if (GetCapture() != hwnd) LogError(u"SetCapture", u"ColorEditProc WM_LBUTTONDOWN");
  return 0;
}

LRESULT OnMouseMove(HWND hwnd, ColorEditState& st, LPARAM lParam) {
  g_shared.selLength = ColorEdit_SelectText(hwnd, st, st.pos + st.Height() - 1, st.total, g_shared.anchorX,
                                            g_shared.anchorY, StylusX(lParam), StylusY(lParam));
  if (!InvalidateRect(hwnd, nullptr, FALSE)) LogError(u"InvalidateRect", u"ColorEditProc WM_MOUSEMOVE");
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, ColorEditState& st) {
  if (!ReleaseCapture()) LogError(u"ReleaseCapture", u"ColorEditProc WM_LBUTTONUP");
  if (g_shared.selLength > 0) KopiujDoSchowka(st.selLine, g_shared.selStart, g_shared.selLength);
  g_shared.selLength = 0;
  g_shared.anchorX = g_shared.anchorY = -1;
  SendMessage(hwnd, UM_REFRESH, 0, 0);
  return 0;
}

const char16_t* CallerFor(UINT msg) {
  switch (msg) {
    case WM_DESTROY:
      return u"ColorEditProc WM_DESTROY";
    case WM_SIZE:
      return u"ColorEditProc WM_SIZE";
    case WM_MOVE:
      return u"ColorEditProc WM_MOVE";
    case WM_PAINT:
      return u"ColorEditProc WM_PAINT";
    case WM_VSCROLL:
      return u"ColorEditProc WM_VSCROLL";
    case WM_MOUSEMOVE:
      return u"ColorEditProc WM_MOUSEMOVE";
    case WM_LBUTTONUP:
      return u"ColorEditProc WM_LBUTTONUP";
    case UM_ADDLINE:
      return u"ColorEditProc WM_APP+1";
    case UM_SELSTART:
      return u"ColorEditProc WM_APP+2";
    case UM_REFRESH:
      return u"ColorEditProc WM_APP+3";
    case UM_RIGHTCOVER:
      return u"ColorEditProc WM_APP+4";
    default:
      return u"ColorEditProc";
  }
}

bool NeedsState(UINT msg) {
  switch (msg) {
    case WM_DESTROY:
    case WM_SIZE:
    case WM_MOVE:
    case WM_PAINT:
    case WM_VSCROLL:
    case WM_LBUTTONUP:
    case UM_ADDLINE:
    case UM_SELSTART:
    case UM_REFRESH:
    case UM_RIGHTCOVER:
      return true;
    default:
      return false;
  }
}

// Messages that read or change the view's own state.
LRESULT WithState(HWND hwnd, ColorEditState& st, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      return OnDestroy(hwnd, &st);
    case WM_SIZE:
      return OnSizeOrMove(hwnd, st, u"ColorEditProc WM_SIZE");
    case WM_MOVE:
      return OnSizeOrMove(hwnd, st, u"ColorEditProc WM_MOVE");
    case WM_PAINT:
      return OnPaint(hwnd, st);
    case WM_VSCROLL:
      return ColorEdit_OnVScroll(hwnd, st, wParam);
    case WM_LBUTTONUP:
      return OnButtonUp(hwnd, st);
    case UM_ADDLINE:
      return OnAddLine(hwnd, st, wParam, lParam);
    case UM_SELSTART:
      st.selLine = reinterpret_cast<LineNode*>(wParam);
      g_shared.selStart = static_cast<int>(lParam);
      return 0;
    case UM_REFRESH:
      return ColorEdit_Refresh(hwnd, st, u"ColorEditProc WM_APP+3");
    case UM_RIGHTCOVER:
      return OnRightCover(hwnd, st, wParam);
    default:
      return 0;
  }
}

}  // namespace

ColorEditShared& ColorEditGlobals() {
  return g_shared;
}
void ColorEdit_ResetGlobals() {
  g_shared = ColorEditShared{};
}

ColorEditState* ColorEdit_State(HWND hwnd, std::u16string_view caller) {
  auto* st = reinterpret_cast<ColorEditState*>(GetWindowLong(hwnd, kStateSlot));
  if (!st) LogError(u"GetWindowLong", caller);
  return st;
}

int RegisterColorEdit() {
  WNDCLASS wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ColorEditProc;
  wc.cbWndExtra = static_cast<int>(sizeof(LONG_PTR));
  wc.hInstance = App().instance;
  wc.lpszClassName = kColorEditClass;
  if (!RegisterClass(&wc)) LogError(u"RegisterClass", u"RegisterColorEdit");
  return 1;
}

LRESULT ColorEditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return OnCreate(hwnd);
  if (msg == UM_AUTOSCROLL) {
    g_shared.autoScroll = static_cast<int>(wParam);
    return 0;
  }
  if (msg == WM_CONTEXTMENU) return ColorEdit_OnContextMenu(hwnd, lParam);
  if (msg == WM_LBUTTONDOWN) return OnButtonDown(hwnd, lParam);
  const bool drag = msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON) && g_shared.anchorX >= 0;
  if (!NeedsState(msg) && !drag) return DefWindowProc(hwnd, msg, wParam, lParam);
  ColorEditState* st = ColorEdit_State(hwnd, CallerFor(msg));
  if (!st) return msg == WM_PAINT || msg == WM_DESTROY ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
  if (drag) return OnMouseMove(hwnd, *st, lParam);
  return WithState(hwnd, *st, msg, wParam, lParam);
}
