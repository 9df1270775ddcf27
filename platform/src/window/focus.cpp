// Keyboard focus, stylus capture, activation and the key state.
#include <cstdint>

#include "platform/error.h"
#include "window/window_state.h"

namespace platform {

namespace detail {

// ws.active changes before any message goes out, so handlers already see the new window. The old
// window hears WA_INACTIVE first, then the new one WA_ACTIVE. With setDefaultFocus false,
// DefWindowProc leaves the focus where it is.
void Activate(HWND hwnd, bool setDefaultFocus) {
  auto& ws = WS();
  HWND old = Lookup(ws.active) ? ws.active : nullptr;
  if (old == hwnd) return;
  ws.active = hwnd;
  if (old) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
  // The WA_INACTIVE handler may have destroyed hwnd or activated something else, in which case
  // WA_ACTIVE would be wrong.
  if (!Lookup(hwnd) || ws.active != hwnd) return;
  // The flag is saved and restored rather than cleared, because a handler can start another
  // activation inside this one.
  bool savedSuppress = ws.suppressActivateFocus;
  ws.suppressActivateFocus = !setDefaultFocus;
  SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  ws.suppressActivateFocus = savedSuppress;
}

void ActivateAfterLoss(HWND lost) {
  auto& ws = WS();
  HWND owner = Lookup(lost) ? lost->owner : nullptr;
  if (Lookup(owner) && owner->visibleSelf()) {
    Activate(owner, true);
    return;
  }
  for (auto it = ws.topLevel.rbegin(); it != ws.topLevel.rend(); ++it) {
    if (*it != lost && (*it)->visibleSelf() && !(*it)->destroying) {
      Activate(*it, true);
      return;
    }
  }
}

void ForgetFocusIn(HWND hwnd) {
  auto& ws = WS();
  // Focus and capture are dropped silently, with no WM_KILLFOCUS or WM_CAPTURECHANGED to the
  // window that had them.
  if (ws.focus && IsAncestorOrSelf(hwnd, ws.focus)) ws.focus = nullptr;
  if (ws.capture && IsAncestorOrSelf(hwnd, ws.capture)) ws.capture = nullptr;
}

}  // namespace detail

HWND SetFocus(HWND hwnd) {
  auto& ws = WS();
  if (hwnd && !detail::Checked(hwnd)) return nullptr;
  HWND old = detail::Lookup(ws.focus) ? ws.focus : nullptr;
  // A null result can also mean that nothing had the focus, so the error is cleared to mark that
  // as success.
  SetLastError(ERROR_SUCCESS);
  if (old == hwnd) return old;
  if (hwnd) {
    HWND root = detail::Root(hwnd);
    // Passing false stops the default WM_ACTIVATE handling from focusing the root just before hwnd
    // gets the focus.
    if (ws.active != root) detail::Activate(root, false);
    // Activation runs window procedures, and one of them may have destroyed hwnd.
    if (!detail::Lookup(hwnd)) return old;
  }
  ws.focus = hwnd;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler may have moved the focus again; then hwnd is no longer its holder and
  // must not be told so.
  if (hwnd && ws.focus == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  return detail::Lookup(WS().focus) ? WS().focus : nullptr;
}

HWND SetCapture(HWND hwnd) {
  auto& ws = WS();
  if (!detail::Checked(hwnd)) return nullptr;
  HWND old = detail::Lookup(ws.capture) ? ws.capture : nullptr;
  ws.capture = hwnd;
  // A window that captures again while holding the capture gets no message.
  if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  return old;
}

BOOL ReleaseCapture() {
  auto& ws = WS();
  HWND old = detail::Lookup(ws.capture) ? ws.capture : nullptr;
  // Cleared before the message, so a handler that calls GetCapture sees no holder.
  ws.capture = nullptr;
  if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND GetCapture() {
  return detail::Lookup(WS().capture) ? WS().capture : nullptr;
}

std::int16_t GetKeyState(int vk) {
  auto& ws = WS();
  bool down = false;
  switch (vk) {
    case VK_SHIFT:
      down = ws.shiftDown;
      break;
    case VK_CONTROL:
      down = ws.controlDown;
      break;
    case VK_MENU:
      down = ws.altDown;
      break;
    case VK_LBUTTON:
      down = ws.stylusDown;
      break;
    default:
      break;
  }
  // Only the top bit is set, which makes the result negative (-32768) while the key is down.
  return down ? static_cast<std::int16_t>(0x8000u) : 0;
}

HWND SetActiveWindow(HWND hwnd) {
  Window* w = detail::Checked(hwnd);
  if (!w) return nullptr;
  HWND old = detail::Lookup(WS().active) ? WS().active : nullptr;
  detail::Activate(detail::Root(hwnd), true);
  return old;
}

HWND GetActiveWindow() {
  return detail::Lookup(WS().active) ? WS().active : nullptr;
}

HWND GetForegroundWindow() {
  return GetActiveWindow();
}

BOOL SetForegroundWindow(HWND hwnd) {
  // A set low bit asks for the owned windows too.
  auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
  // A raw value of 0x1001 means window 0x1000 with its owned windows; the bit must be cleared
  // before the handle is used.
  bool withOwned = (raw & 1u) != 0;
  HWND target = reinterpret_cast<HWND>(raw & ~static_cast<std::uintptr_t>(1));
  if (!detail::Checked(target)) return FALSE;
  HWND root = detail::Root(target);
  BringWindowToTop(root);
  if (withOwned) {
    // The owned windows are collected first, because restacking them while walking topLevel could
    // upset the iteration.
    std::vector<HWND> owned;
    for (HWND top : WS().topLevel) {
      if (top->owner == root) owned.push_back(top);
    }
    for (HWND o : owned) SetWindowPos(o, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  detail::Activate(root, true);
  return TRUE;
}

}  // namespace platform
