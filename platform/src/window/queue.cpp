// Sent and posted messages and the message loop.
#include <utility>

#include "platform/backend.h"
#include "platform/error.h"
#include "window/socket_watch.h"
#include "window/window_state.h"

namespace platform {

namespace {

DWORD NowStamp() {
  return HasBackend() ? static_cast<DWORD>(CurrentBackend().NowMs()) : 0;
}

MSG MakeMsg(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  MSG m;
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = NowStamp();
  return m;
}

bool TakePosted(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  auto& posted = WS().posted;
  for (auto it = posted.begin(); it != posted.end(); ++it) {
    if (!detail::MatchesFilter(*it, filter, min, max)) continue;
    if (out) *out = *it;
    if (remove) posted.erase(it);
    return true;
  }
  return false;
}

bool TakeQuit(MSG* out, UINT min, UINT max, bool remove) {
  auto& ws = WS();
  if (!ws.quitPending) return false;
  if (!(min == 0 && max == 0) && !(WM_QUIT >= min && WM_QUIT <= max)) return false;
  if (out) *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(ws.quitCode), 0);
  if (remove) ws.quitPending = false;
  return true;
}

bool TakePaint(MSG* out, HWND filter, UINT min, UINT max) {
  if (!(min == 0 && max == 0) && !(WM_PAINT >= min && WM_PAINT <= max)) return false;
  HWND hwnd = detail::NextWindowToPaint();
  if (!hwnd || (filter && !detail::IsAncestorOrSelf(filter, hwnd))) return false;
  if (out) *out = MakeMsg(hwnd, WM_PAINT, 0, 0);
  return true;
}

bool TimerInRange(UINT min, UINT max) {
  return (min == 0 && max == 0) || (WM_TIMER >= min && WM_TIMER <= max);
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  return CallWindowProc(w->proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !detail::Checked(hwnd)) return FALSE;
  WS().posted.push_back(MakeMsg(hwnd, msg, wParam, lParam));
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  WS().quitPending = true;
  WS().quitCode = exitCode;
}

namespace {

// PumpMessages hands on one socket message per call (see there).
bool g_socketsHeld = false;
bool g_tookSocket = false;  // the message last removed came from a watched socket

bool Take(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  if (remove) g_tookSocket = false;
  if (TakePosted(msg, filter, min, max, remove)) return true;
  if (TakeQuit(msg, min, max, remove)) return true;
  detail::PollBackendInput();
  if (detail::TakeInput(msg, filter, min, max, remove)) return true;
  if (TakeQuit(msg, min, max, remove)) return true;  // input can end the loop too
  if (TimerInRange(min, max) && detail::TakeDueTimer(msg, remove, filter)) return true;
  if (TakePaint(msg, filter, min, max)) return true;
  // Sockets last: a flood of data waits for painting and input.
  if (g_socketsHeld || !detail::TakeSocketMessage(msg, filter, min, max, remove)) return false;
  g_tookSocket = remove;
  // And what was painted is shown before the data is handled.
  if (remove) detail::PresentIfDirty();
  return true;
}

// Waits in the backend for input, the next timer or a watched socket.
bool WaitForEvent(InputEvent& event, int timeoutMs, HWND filter, UINT min, UINT max) {
  static std::vector<int> armed;
  detail::ArmedSockets(filter, min, max, armed);
  return CurrentBackend().WaitEventOrSocket(event, timeoutMs, armed);
}

}  // namespace

BOOL PeekMessage(MSG* msg, HWND filter, UINT min, UINT max, UINT removeFlags) {
  bool remove = (removeFlags & PM_REMOVE) != 0;
  if (remove) WS().currentDownSecondary = false;
  MSG taken;
  if (!Take(&taken, filter, min, max, remove)) return FALSE;
  if (remove) {
    if (taken.message < WM_MOUSEFIRST || taken.message > WM_MOUSELAST) taken.pt = WS().stylusPos;
    WS().lastMsgPos = taken.pt;
    WS().lastMsgTime = taken.time;
  }
  if (msg) *msg = taken;
  return TRUE;
}

DWORD GetMessagePos() {
  POINT p = WS().lastMsgPos;
  return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

LONG GetMessageTime() {
  return static_cast<LONG>(WS().lastMsgTime);
}

BOOL GetCursorPos(POINT* pt) {
  if (!pt) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *pt = WS().stylusPos;
  return TRUE;
}

BOOL GetMessage(MSG* msg, HWND filter, UINT min, UINT max) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // A loop of its own (a modal dialog run from a pump) takes sockets again,
  // or its wait would end at once for a socket it never takes.
  struct HoldBack {
    bool held = std::exchange(g_socketsHeld, false);
    ~HoldBack() { g_socketsHeld = held; }
  } holdBack;
  for (;;) {
    if (PeekMessage(msg, filter, min, max, PM_REMOVE)) return msg->message == WM_QUIT ? FALSE : TRUE;
    detail::PresentIfDirty();
    InputEvent event;
    // Only timers this loop takes may shorten the wait, or it would spin.
    int wait = TimerInRange(min, max) ? detail::MsUntilNextTimer(filter) : -1;
    if (WaitForEvent(event, wait, filter, min, max)) detail::HandleInputEvent(event);
  }
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  switch (msg->wParam) {
    case VK_RETURN:
    case VK_BACK:
    case VK_TAB:
    case VK_ESCAPE: {
      // The character comes next, before anything else queued.
      MSG ch = *msg;
      ch.message = WM_CHAR;
      WS().posted.push_front(ch);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    return 0;
  }
  if (!msg->hwnd) return 0;  // a message for the loop itself
  Window* w = detail::Checked(msg->hwnd);
  if (!w) return 0;
  if (msg->message == WM_PAINT) return detail::DeliverPaint(msg->hwnd);
  return CallWindowProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

int PumpMessages() {
  int count = 0;
  MSG msg;
  // One socket message, then everything else: a flood of data ends the pump
  // after one slice, so that its caller keeps its turn.
  const bool held = g_socketsHeld;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) break;
    PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (g_tookSocket) g_socketsHeld = true;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    ++count;
  }
  g_socketsHeld = held;
  detail::PresentIfDirty();
  return count;
}

bool RunFor(int ms) {
  auto& backend = CurrentBackend();
  std::uint64_t end = backend.NowMs() + static_cast<std::uint64_t>(ms > 0 ? ms : 0);
  for (;;) {
    PumpMessages();
    if (WS().quitPending) return true;
    std::uint64_t now = backend.NowMs();
    if (now >= end) return false;
    std::uint64_t wait = end - now;
    int untilTimer = detail::MsUntilNextTimer();
    if (untilTimer >= 0 && static_cast<std::uint64_t>(untilTimer) < wait)
      wait = static_cast<std::uint64_t>(untilTimer);
    InputEvent event;
    if (WaitForEvent(event, static_cast<int>(wait), nullptr, 0, 0)) detail::HandleInputEvent(event);
  }
}

bool RunModalLoop(bool (*ended)(void* context), void* context) {
  MSG msg;
  while (!ended(context)) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace platform
