// Timers on the backend's clock; WM_TIMER comes from the queue when one is due.
#include <algorithm>
#include <limits>

#include "platform/backend.h"
#include "platform/error.h"
#include "window/window_state.h"

namespace platform {

namespace {

std::uint64_t Now() {
  return HasBackend() ? CurrentBackend().NowMs() : 0;
}

std::vector<Timer>::iterator FindTimer(HWND hwnd, UINT_PTR id) {
  auto& timers = WS().timers;
  return std::find_if(timers.begin(), timers.end(),
                      [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
}

bool TimerIdInUse(UINT_PTR id) {
  const auto& timers = WS().timers;
  return std::any_of(timers.begin(), timers.end(), [&](const Timer& t) { return !t.hwnd && t.id == id; });
}

UINT_PTR NewThreadTimerId() {
  auto& ws = WS();
  do {
    if (ws.nextThreadTimerId == 0) ws.nextThreadTimerId = 1;
    ++ws.nextThreadTimerId;
  } while (TimerIdInUse(ws.nextThreadTimerId - 1));
  return ws.nextThreadTimerId - 1;
}

// The earliest due timer; ties in the order they were set.
const Timer* Earliest(HWND filter) {
  const Timer* best = nullptr;
  for (const Timer& t : WS().timers) {
    if (filter && !(t.hwnd && detail::IsAncestorOrSelf(filter, t.hwnd))) continue;
    if (!best || t.due < best->due || (t.due == best->due && t.order < best->order)) best = &t;
  }
  return best;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  if (hwnd && !detail::Checked(hwnd)) return 0;
  auto& ws = WS();
  UINT interval = std::max(elapseMs, USER_TIMER_MINIMUM);
  if (!hwnd && (id == 0 || FindTimer(nullptr, id) == ws.timers.end())) id = NewThreadTimerId();
  Timer t;
  t.hwnd = hwnd;
  t.id = id;
  t.interval = interval;
  t.due = Now() + interval;
  t.order = ws.timerOrder++;
  t.proc = proc;
  auto it = FindTimer(hwnd, id);
  if (it != ws.timers.end()) {
    *it = t;
  } else {
    ws.timers.push_back(t);
  }
  SetLastError(ERROR_SUCCESS);
  // Window timer id 0 is valid; the result must still read as success.
  return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (hwnd && !detail::Checked(hwnd)) return FALSE;
  auto& timers = WS().timers;
  auto it = FindTimer(hwnd, id);
  if (it == timers.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  timers.erase(it);
  return TRUE;
}

namespace detail {

bool TakeDueTimer(MSG* msg, bool remove, HWND filter) {
  const Timer* t = Earliest(filter);
  std::uint64_t now = Now();
  if (!t || t->due > now) return false;
  if (msg) {
    msg->hwnd = t->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = t->id;
    msg->lParam = reinterpret_cast<LPARAM>(t->proc);
    msg->time = static_cast<DWORD>(now);
  }
  if (remove) {
    auto it = FindTimer(t->hwnd, t->id);
    // The next tick counts from the one that was due, so a virtual clock
    // advanced in one step still fires at the exact intervals.
    it->due = std::max(it->due + it->interval, now);
    if (it->due == now) it->due = now + it->interval;
  }
  return true;
}

int MsUntilNextTimer(HWND filter) {
  const Timer* t = Earliest(filter);
  if (!t) return -1;
  std::uint64_t now = Now();
  if (t->due <= now) return 0;
  std::uint64_t wait = t->due - now;
  return static_cast<int>(std::min<std::uint64_t>(wait, std::numeric_limits<int>::max()));
}

void RemoveTimersOf(HWND hwnd) {
  std::erase_if(WS().timers, [hwnd](const Timer& t) { return t.hwnd == hwnd; });
}

}  // namespace detail
}  // namespace platform
