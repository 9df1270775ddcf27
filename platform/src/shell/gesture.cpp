// The tap-and-hold recogniser: a nested loop that watches the stylus without
// taking its lifting away from the caller, while timers keep firing.
#include <algorithm>
#include <cstdlib>

#include "platform/backend.h"
#include "platform/error.h"
#include "platform/shell.h"
#include "shell/gesture_feedback.h"
#include "window/window_state.h"

namespace platform {

namespace {

// The ring appears only once a hold is likely, so a plain tap never flickers.
constexpr int kFeedbackDelayMs = 100;
constexpr int kFeedbackStepMs = 50;

enum class Outcome { Pending, Hold, NotHold };

bool MovedAway(POINT a, POINT b) {
  return std::abs(a.x - b.x) > kHoldSlopPixels || std::abs(a.y - b.y) > kHoldSlopPixels;
}

// Looks at the next stylus message: a lift or a move away ends the wait and
// stays queued; small moves are dropped.
Outcome CheckStylus(POINT down) {
  MSG m;
  while (PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
    if (m.message != WM_MOUSEMOVE || MovedAway(m.pt, down)) return Outcome::NotHold;
    PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE);
  }
  return Outcome::Pending;
}

// Timers and paints go on while the stylus is held; returns whether
// anything repainted.
bool RunTimersAndPaints() {
  bool painted = false;
  MSG m;
  while (PeekMessage(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessage(&m);
  while (PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
    DispatchMessage(&m);
    painted = true;
  }
  return painted;
}

void WaitForInput(int timeoutMs) {
  detail::PresentIfDirty();
  InputEvent e;
  if (CurrentBackend().WaitEvent(e, std::max(timeoutMs, 0))) detail::HandleInputEvent(e);
}

DWORD Recognised(const SHRGINFO& info, POINT screenPt) {
  PostMessage(info.hwndClient, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(info.hwndClient),
              MAKELPARAM(static_cast<WORD>(screenPt.x), static_cast<WORD>(screenPt.y)));
  return GN_CONTEXTMENU;
}

Outcome WaitForHold(const SHRGINFO& info, POINT screenPt) {
  const int holdMs = (info.dwFlags & SHRG_LONGDELAY) ? kLongHoldMs : kHoldMs;
  const std::uint64_t start = CurrentBackend().NowMs();
  shell::HoldFeedback feedback(screenPt, (info.dwFlags & SHRG_NOANIMATION) == 0);
  for (;;) {
    if (Outcome o = CheckStylus(screenPt); o != Outcome::Pending) return o;
    if (WS().quitPending || !IsWindow(info.hwndClient)) return Outcome::NotHold;
    if (RunTimersAndPaints()) feedback.Redraw();
    auto elapsed = static_cast<int>(CurrentBackend().NowMs() - start);
    if (elapsed >= holdMs) return Outcome::Hold;
    if (elapsed >= kFeedbackDelayMs) {
      feedback.Show(static_cast<double>(elapsed - kFeedbackDelayMs) / (holdMs - kFeedbackDelayMs));
    }
    int wait = holdMs - elapsed;
    wait = std::min(wait, elapsed < kFeedbackDelayMs ? kFeedbackDelayMs - elapsed : kFeedbackStepMs);
    int untilTimer = detail::MsUntilNextTimer();
    if (untilTimer >= 0) wait = std::min(wait, untilTimer);
    WaitForInput(wait);
  }
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* info) {
  if (!info || info->cbSize < kShRgInfoSize) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (!IsWindow(info->hwndClient)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  POINT screenPt = info->ptDown;
  ClientToScreen(info->hwndClient, &screenPt);
  SetLastError(ERROR_SUCCESS);
  if (detail::StylusDownIsSecondary()) return Recognised(*info, screenPt);
  // Only a stylus that is down now can be held.
  if (!HasBackend() || (GetKeyState(VK_LBUTTON) & 0x8000) == 0) return 0;
  if (WaitForHold(*info, screenPt) != Outcome::Hold) return 0;
  return Recognised(*info, screenPt);
}

}  // namespace platform
