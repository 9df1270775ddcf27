// Desktop notifications through the freedesktop notification service
// (libnotify over the session bus), and whether the program's screen is in
// front of the user.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform {

// What a notification carried; kept for tests and scripts.
struct DesktopNotice {
  std::u16string title;
  std::u16string body;
  UINT_PTR cookie = 0;
};

// Called with the cookie of a notification the user tapped (its default
// action), from the message loop.
using NoticeActivated = void (*)(UINT_PTR cookie);
void SetNoticeActivated(NoticeActivated callback);

// Shows a notification with a default action. Every call is recorded (see
// ShownNotices), shown or not. FALSE when the service cannot be reached (no
// session bus, no notification server): GetLastError is ERROR_NOT_READY; the
// service is tried again on the next call.
BOOL ShowDesktopNotice(const std::u16string& title, const std::u16string& body, UINT_PTR cookie);

// The notifications asked for, oldest first (the last 64).
const std::vector<DesktopNotice>& ShownNotices();
void ClearShownNotices();

// Lets the bus deliver what it has (a tapped notification); the message
// loop does this from a timer while notifications are out.
void PumpDesktopNotices();

// Drops the service's connection and every notification still out; the next
// notification connects again (to the bus the environment names then).
void ResetDesktopNotices();

// Whether the user sees the program: its window has the desktop's input
// focus and is not minimised. The headless screen is in front unless a test
// or script says otherwise.
bool ScreenInFront();
void SetHeadlessScreenInFront(bool inFront);
// Brings the program's desktop window to the front (a tapped notification
// does this before its callback runs).
void RaiseDesktopWindow();

}  // namespace platform
