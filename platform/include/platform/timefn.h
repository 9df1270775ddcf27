// Local and UTC time of day, and the tick count.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

namespace platform {

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;      // 1..12
  WORD wDayOfWeek = 0;  // 0 = Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);

// Milliseconds since an arbitrary start, wrapping after about 49.7 days:
// the backend's clock when one is installed (virtual in tests), else the
// system's steady clock.
DWORD GetTickCount();

// Replaces the wall clock (milliseconds since 1970-01-01 UTC) for tests of
// date-dependent behaviour; an empty function gives the real clock back.
// The local time zone is the process's (TZ).
void SetWallClockForTests(std::function<std::int64_t()> unixMs);

}  // namespace platform
