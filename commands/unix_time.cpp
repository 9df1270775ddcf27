// The current time as UNIX time, from the system's UTC clock.
#include <array>

#include "commands/commands.h"
#include "platform/timefn.h"

using namespace platform;

namespace {

// Turns the system's UTC clock into seconds since 1970 by counting whole days, then adding the
// time of day. The table is for a common year.
constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Exact from 1901 to 2099, since 2000 was a leap year.
bool IsLeap(int year) {
  return year % 4 == 0;
}

}  // namespace

long long UnixSeconds(int year, int month, int day, int hour, int minute, int second) {
  long long days = 0;
  for (int y = 1970; y < year; ++y) days += IsLeap(y) ? 366 : 365;
  for (int m = 1; m < month && m <= 12; ++m) {
    days += kMonthDays[static_cast<std::size_t>(m - 1)] + (m == 2 && IsLeap(year) ? 1 : 0);
  }
  // Days count from 1, so 2 January 1970 at midnight gives 86400.
  days += day - 1;
  return ((days * 24 + hour) * 60 + minute) * 60 + second;
}

long long czas_unix() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return UnixSeconds(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
}
