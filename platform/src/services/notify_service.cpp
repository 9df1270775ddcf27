// Desktop notifications as the platform offers them: every one recorded,
// sent over the session bus, its tap delivered from a thread timer that
// pumps the bus while notifications are out.
#include <algorithm>

#include "platform/error.h"
#include "platform/notify.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "services/notify_bus.h"

namespace platform {

namespace {

constexpr std::size_t kKeptNotices = 64;
constexpr UINT kPumpMs = 250;

struct Service {
  std::vector<DesktopNotice> shown;
  NoticeActivated activated = nullptr;
  UINT_PTR pumpTimer = 0;
};

Service& S() {
  static Service service;
  return service;
}

// The id goes back to zero along with the timer, because ShowDesktopNotice passes it to SetTimer,
// where a stale id would name a timer already killed.
void StopPump() {
  if (S().pumpTimer) KillTimer(nullptr, S().pumpTimer);
  S().pumpTimer = 0;
}

void PumpTick(HWND, UINT, UINT_PTR, DWORD) {
  PumpDesktopNotices();
}

void OnTapped(std::uintptr_t cookie) {
  RaiseDesktopWindow();
  if (S().activated) S().activated(static_cast<UINT_PTR>(cookie));
}

}  // namespace

void SetNoticeActivated(NoticeActivated callback) {
  S().activated = callback;
}

BOOL ShowDesktopNotice(const std::u16string& title, const std::u16string& body, UINT_PTR cookie) {
  auto& shown = S().shown;
  // Recorded before sending, so a notice the bus refuses is still in ShownNotices. The 65th entry
  // pushes out the first.
  shown.push_back(DesktopNotice{title, body, cookie});
  if (shown.size() > kKeptNotices) shown.erase(shown.begin());
  notify_bus::SetTapped(OnTapped);
  if (!notify_bus::Show(ToUtf8(title), ToUtf8(body), cookie)) {
    // A pump timer already running is left alone here, since earlier notifications may still be
    // waiting for a tap.
    SetLastError(ERROR_NOT_READY);
    return FALSE;
  }
  // The current id is handed back so that the running timer is set again instead of a second one
  // being added.
  S().pumpTimer = SetTimer(nullptr, S().pumpTimer, kPumpMs, PumpTick);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

const std::vector<DesktopNotice>& ShownNotices() {
  return S().shown;
}

void ClearShownNotices() {
  S().shown.clear();
}

void PumpDesktopNotices() {
  notify_bus::Pump();
  // Checked after pumping, because the signals just delivered can close the last notification out.
  if (!notify_bus::HasOutstanding()) StopPump();
}

void ResetDesktopNotices() {
  StopPump();
  notify_bus::Reset();
}

}  // namespace platform
