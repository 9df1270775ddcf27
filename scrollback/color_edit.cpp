// The window procedure of the scrollback view: one small handler per message.
#include "scrollback/color_edit.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/shell.h"
#include "platform/window.h"
#include "scrollback/color_edit_state.h"
#include "scrollback/view_font.h"
#include "scrollback/view_links.h"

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

LRESULT OnCreate(HWND hwnd, WPARAM, LPARAM) {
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

LRESULT OnDestroy(HWND hwnd, ColorEditState& state, WPARAM, LPARAM) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_DESTROY";
  std::unique_ptr<ColorEditState> st(&state);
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
LRESULT OnRightCover(HWND hwnd, ColorEditState& st, WPARAM wParam, LPARAM) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_APP+4";
  const int cover = static_cast<int>(wParam);
  if (cover == st.coverRight) return 0;
  st.coverRight = cover;
  Recount(hwnd, st, kCaller);
  FollowNewest(st);
  SendMessage(hwnd, UM_REFRESH, 0, 0);
  return 0;
}

LRESULT OnPaint(HWND hwnd, ColorEditState& st, WPARAM, LPARAM) {
  constexpr char16_t kCaller[] = u"ColorEditProc WM_PAINT";
  ColorEdit_FlushPending(hwnd, st);
  PaintScope paint(hwnd);
  if (!paint.dc()) {
    LogError(u"BeginPaint", kCaller);
    return 0;
  }
  if (!BitBlt(paint.dc(), 0, 0, st.rcClient.right, st.rcClient.bottom, st.backDC, 0, 0, SRCCOPY))
    LogError(u"BitBlt", kCaller);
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
  Find_AddLine(st.find, *st.lines.Newest());
  ColorEdit_TrimLines(hwnd, st, kCaller);
  Recount(hwnd, st, kCaller);
  FollowNewest(st);
  st.dirty = true;
  // One invalidation per paint: the rest of a burst finds it still pending.
  if (!IsWholeClientPending(hwnd) && !InvalidateRect(hwnd, nullptr, FALSE))
    LogError(u"InvalidateRect", kCaller);
  return 0;
}

LRESULT OnButtonDown(HWND hwnd, WPARAM, LPARAM lParam) {
  g_shared.anchorX = StylusX(lParam);
  g_shared.anchorY = StylusY(lParam);
  g_shared.moved = false;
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

LRESULT OnMouseMove(HWND hwnd, ColorEditState& st, WPARAM, LPARAM lParam) {
  constexpr int kTapSlop = 4;  // pixels a tap may wander
  if (std::abs(StylusX(lParam) - g_shared.anchorX) > kTapSlop ||
      std::abs(StylusY(lParam) - g_shared.anchorY) > kTapSlop)
    g_shared.moved = true;
  g_shared.selLength = ColorEdit_SelectText(hwnd, st, st.pos + st.Height() - 1, st.total, g_shared.anchorX,
                                            g_shared.anchorY, StylusX(lParam), StylusY(lParam));
  if (!InvalidateRect(hwnd, nullptr, FALSE)) LogError(u"InvalidateRect", u"ColorEditProc WM_MOUSEMOVE");
  return 0;
}

LRESULT OnButtonUp(HWND hwnd, ColorEditState& st, WPARAM, LPARAM) {
  if (!ReleaseCapture()) LogError(u"ReleaseCapture", u"ColorEditProc WM_LBUTTONUP");
  if (g_shared.selLength > 0) KopiujDoSchowka(st.selLine, g_shared.selStart, g_shared.selLength);
  // A tap (no drag, no hold) on a link opens it.
  const bool tap = g_shared.anchorX >= 0 && !g_shared.moved && g_shared.selLength == 0;
  const POINT at{g_shared.anchorX, g_shared.anchorY};
  g_shared.selLength = 0;
  g_shared.anchorX = g_shared.anchorY = -1;
  SendMessage(hwnd, UM_REFRESH, 0, 0);
  if (tap) ColorEdit_TapLink(hwnd, at.x, at.y);
  return 0;
}

LRESULT OnSize(HWND hwnd, ColorEditState& st, WPARAM, LPARAM) {
  return OnSizeOrMove(hwnd, st, u"ColorEditProc WM_SIZE");
}
LRESULT OnMove(HWND hwnd, ColorEditState& st, WPARAM, LPARAM) {
  return OnSizeOrMove(hwnd, st, u"ColorEditProc WM_MOVE");
}
LRESULT OnAutoScroll(HWND, WPARAM wParam, LPARAM) {
  g_shared.autoScroll = static_cast<int>(wParam);
  return 0;
}
LRESULT OnContextMenu(HWND hwnd, WPARAM, LPARAM lParam) {
  return ColorEdit_OnContextMenu(hwnd, lParam);
}
LRESULT OnVScroll(HWND hwnd, ColorEditState& st, WPARAM wParam, LPARAM) {
  return ColorEdit_OnVScroll(hwnd, st, wParam);
}
LRESULT OnSelStart(HWND, ColorEditState& st, WPARAM wParam, LPARAM lParam) {
  st.selLine = reinterpret_cast<LineNode*>(wParam);
  g_shared.selStart = static_cast<int>(lParam);
  return 0;
}
LRESULT OnRefresh(HWND hwnd, ColorEditState& st, WPARAM, LPARAM) {
  return ColorEdit_Refresh(hwnd, st, u"ColorEditProc WM_APP+3");
}

// Escape ends the search shown; the input line hands it on when it has the focus.
LRESULT OnKeyDown(HWND hwnd, ColorEditState&, WPARAM, LPARAM) {
  ColorEdit_FindClear(hwnd);
  return 0;
}
bool IsEscape(WPARAM wParam) {
  return wParam == VK_ESCAPE;
}

// A stylus move is the view's only while a drag that began on it goes on.
bool Dragging(WPARAM wParam) {
  return (wParam & MK_LBUTTON) && g_shared.anchorX >= 0;
}

// How the procedure handles one message: plainly, or with the view's state,
// whose absence is reported for `caller`. With the state missing a message
// gets 0, or the default procedure when `defaultWithoutState`. A message
// with `when` is handled only while that holds; otherwise it goes, like one
// not in the table, to the default procedure.
struct Route {
  UINT msg;
  LRESULT (*plain)(HWND, WPARAM, LPARAM) = nullptr;
  LRESULT (*withState)(HWND, ColorEditState&, WPARAM, LPARAM) = nullptr;
  const char16_t* caller = nullptr;
  bool defaultWithoutState = false;
  bool (*when)(WPARAM) = nullptr;
};

constexpr Route kRoutes[] = {
    {.msg = WM_CREATE, .plain = &OnCreate},
    {.msg = UM_AUTOSCROLL, .plain = &OnAutoScroll},
    {.msg = WM_CONTEXTMENU, .plain = &OnContextMenu},
    {.msg = WM_LBUTTONDOWN, .plain = &OnButtonDown},
    {.msg = WM_DESTROY,
     .withState = &OnDestroy,
     .caller = u"ColorEditProc WM_DESTROY",
     .defaultWithoutState = true},
    {.msg = WM_SIZE, .withState = &OnSize, .caller = u"ColorEditProc WM_SIZE"},
    {.msg = WM_MOVE, .withState = &OnMove, .caller = u"ColorEditProc WM_MOVE"},
    {.msg = WM_PAINT,
     .withState = &OnPaint,
     .caller = u"ColorEditProc WM_PAINT",
     .defaultWithoutState = true},
    {.msg = WM_VSCROLL, .withState = &OnVScroll, .caller = u"ColorEditProc WM_VSCROLL"},
    {.msg = WM_MOUSEMOVE,
     .withState = &OnMouseMove,
     .caller = u"ColorEditProc WM_MOUSEMOVE",
     .when = &Dragging},
    {.msg = WM_LBUTTONUP, .withState = &OnButtonUp, .caller = u"ColorEditProc WM_LBUTTONUP"},
    {.msg = UM_ADDLINE, .withState = &OnAddLine, .caller = u"ColorEditProc WM_APP+1"},
    {.msg = UM_SELSTART, .withState = &OnSelStart, .caller = u"ColorEditProc WM_APP+2"},
    {.msg = UM_REFRESH, .withState = &OnRefresh, .caller = u"ColorEditProc WM_APP+3"},
    {.msg = UM_RIGHTCOVER, .withState = &OnRightCover, .caller = u"ColorEditProc WM_APP+4"},
    {.msg = WM_KEYDOWN, .withState = &OnKeyDown, .caller = u"ColorEditProc WM_KEYDOWN", .when = &IsEscape},
};

const Route* RouteFor(UINT msg) {
  for (const Route& r : kRoutes) {
    if (r.msg == msg) return &r;
  }
  return nullptr;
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
  const Route* route = RouteFor(msg);
  if (!route || (route->when && !route->when(wParam))) return DefWindowProc(hwnd, msg, wParam, lParam);
  if (route->plain) return route->plain(hwnd, wParam, lParam);
  ColorEditState* st = ColorEdit_State(hwnd, route->caller);
  if (!st) return route->defaultWithoutState ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
  return route->withState(hwnd, *st, wParam, lParam);
}
