// The default window procedure and CallWindowProc.
#include <algorithm>
#include <cstdint>

#include "platform/error.h"
#include "platform/gdi.h"
#include "window/nonclient.h"
#include "window/window_state.h"

namespace platform {

namespace {

// Class brushes below this value are system colour indexes + 1.
constexpr std::uintptr_t kSysColorBrushLimit = 64;

// Index 0 is stored as 1, so a null background can still mean "no brush". A stored 6 gives
// GetSysColorBrush(5), while 64 and above is returned unchanged as a real handle.
HBRUSH ClassBrush(const Window* w) {
  HBRUSH brush = w->cls->background;
  auto value = reinterpret_cast<std::uintptr_t>(brush);
  if (brush && value < kSysColorBrushLimit) return GetSysColorBrush(static_cast<int>(value) - 1);
  return brush;
}

LRESULT OnEraseBackground(Window* w, HDC hdc) {
  HBRUSH brush = ClassBrush(w);
  // Zero tells the sender of WM_ERASEBKGND that the background was not erased.
  if (!brush || !hdc) return 0;
  RECT client{};
  GetClientRect(w, &client);
  return FillRect(hdc, &client, brush) ? 1 : 0;
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  // The pair draws nothing; under the Win32 contract it marks the update region as painted,
  // without which WM_PAINT would be asked for again.
  if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
  return 0;
}

LRESULT OnSetText(Window* w, LPARAM lParam) {
  const auto* text = reinterpret_cast<const char16_t*>(lParam);
  w->text = text ? text : u"";
  return TRUE;
}

LRESULT OnGetText(Window* w, WPARAM wParam, LPARAM lParam) {
  auto* buffer = reinterpret_cast<char16_t*>(lParam);
  if (!buffer || wParam == 0) return 0;
  // wParam counts the terminator: with 5 and a text of 8 units, 4 are copied, buffer[4] becomes 0
  // and 4 is returned. The zero test above must come first, because 0 - 1 would wrap to a huge
  // size_t.
  size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
  std::copy_n(w->text.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT OnNcCreate(Window* w, LPARAM lParam) {
  const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (cs && cs->lpszName) w->text = cs->lpszName;
  return TRUE;
}

LRESULT OnControlColor(UINT msg, HDC hdc) {
  // Edits and list boxes take the window colours, every other control message the button colours.
  // The background colour set on hdc matches the returned brush, so text blends with the fill.
  bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  int background = field ? COLOR_WINDOW : COLOR_BTNFACE;
  if (hdc) {
    SetTextColor(hdc, GetSysColor(field ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(hdc, GetSysColor(background));
  }
  return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

}  // namespace

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (!proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return proc(hwnd, msg, wParam, lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE:
      return OnNcCreate(w, lParam);
    case WM_ERASEBKGND:
      return OnEraseBackground(w, reinterpret_cast<HDC>(wParam));
    case WM_PAINT:
      return OnPaint(hwnd);
    case WM_CLOSE:
      // The window may be gone after this call, so the case returns without using w again.
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT:
      return OnSetText(w, lParam);
    case WM_GETTEXT:
      return OnGetText(w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_ACTIVATE:
      // A window being activated takes the focus unless it or a descendant already has it.
      // detail::Activate sets the suppress flag when SetFocus is the cause, because SetFocus is
      // about to place the focus itself.
      if (LOWORD(wParam) != WA_INACTIVE && !WS().suppressActivateFocus &&
          !detail::IsAncestorOrSelf(hwnd, GetFocus()))
        SetFocus(hwnd);
      return 0;
    case WM_CONTEXTMENU:
      // With no handler on the way, the message climbs one parent at a time and ends at a window
      // that has none.
      if (w->parent) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
      // For these messages wParam holds the hit code and lParam screen coordinates, which the
      // macros read as signed values.
      detail::NonClientStylus(hwnd, msg, static_cast<int>(wParam),
                              POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_CANCELMODE:
      // Another window's capture is left alone.
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return OnControlColor(msg, reinterpret_cast<HDC>(wParam));
    default:
      return 0;
  }
}

}  // namespace platform
