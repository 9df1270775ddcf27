/*
 * Fills SYSTEMTIME values from a wall clock in Unix milliseconds and supplies a tick count.
 * GetLocalTime and GetSystemTime share Get, which splits the time, converts the seconds and copies
 * the fields. A clock set through SetWallClockForTests serves those two calls; the tick count
 * follows the backend or a steady clock instead.
 */
#include <chrono>
#include <ctime>

#include "platform/backend.h"
#include "platform/timefn.h"

namespace platform {

namespace {

// An empty function selects the system clock.
std::function<std::int64_t()>& WallClockOverride() {
  static std::function<std::int64_t()> clock;
  return clock;
}

std::int64_t NowUnixMs() {
  if (const auto& clock = WallClockOverride()) return clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Floor division, so that times before 1970 keep a positive millisecond part.
void Split(std::int64_t ms, std::time_t* seconds, int* millis) {
  // For -1 ms the division gives 0 and -1, corrected below to second -1 and 999 ms.
  std::int64_t s = ms / 1000;
  std::int64_t rest = ms % 1000;
  if (rest < 0) {
    rest += 1000;
    --s;
  }
  *seconds = static_cast<std::time_t>(s);
  *millis = static_cast<int>(rest);
}

void Fill(const std::tm& tm, int millis, SYSTEMTIME* out) {
  // tm counts years from 1900 and months from 0.
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  out->wMilliseconds = static_cast<WORD>(millis);
}

template <typename Convert>
void Get(SYSTEMTIME* out, Convert convert) {
  if (out == nullptr) return;
  std::time_t seconds;
  int millis;
  Split(NowUnixMs(), &seconds, &millis);
  std::tm tm{};
  if (convert(&seconds, &tm) == nullptr) {
    *out = SYSTEMTIME{};  // outside what the C library can express
    return;
  }
  Fill(tm, millis, out);
}

}  // namespace

void GetLocalTime(SYSTEMTIME* out) {
  Get(out, localtime_r);
}

void GetSystemTime(SYSTEMTIME* out) {
  Get(out, gmtime_r);
}

DWORD GetTickCount() {
  // Only the low 32 bits are kept, so the count wraps after about 49.7 days.
  if (HasBackend()) return static_cast<DWORD>(CurrentBackend().NowMs() & 0xFFFFFFFFu);
  using namespace std::chrono;
  // Without a backend, time counts from the first call that gets here.
  static const auto start = steady_clock::now();
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count() & 0xFFFFFFFFu);
}

void SetWallClockForTests(std::function<std::int64_t()> unixMs) {
  WallClockOverride() = std::move(unixMs);
}

}  // namespace platform
