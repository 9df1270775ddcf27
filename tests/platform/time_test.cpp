/*
 * Checks the Windows-style time calls against chosen instants instead of the real clock.
 * SetWallClockForTests supplies milliseconds since 1970, and the TZ variable decides what
 * GetLocalTime makes of them. The tick count is tested apart, since it follows the headless
 * backend's virtual clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "backend/headless/headless_backend.h"
#include "platform/timefn.h"

using namespace platform;

namespace {

// 2006-03-05 09:07:30.250 UTC, a Sunday.
constexpr std::int64_t kMarch5 = 1141549650250;
// 2006-12-31 23:59:59.999 UTC.
constexpr std::int64_t kLastMsOf2006 = 1167609599999;

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
  }
  // The clock override and TZ belong to the whole process, so both are put back before another
  // test runs. A TZ that was unset is removed again, not set to an empty value.
  void TearDown() override {
    SetWallClockForTests(nullptr);
    hadTz_ ? setenv("TZ", oldTz_.c_str(), 1) : unsetenv("TZ");
    tzset();
  }
  // The C library takes up the changed TZ when tzset is called.
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  static void At(std::int64_t ms) {
    SetWallClockForTests([ms] { return ms; });
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST_F(TimeTest, SystemTimeIsUtcAndLocalTimeFollowsTheZone) {
  At(kMarch5);
  Zone("UTC0");
  SYSTEMTIME utc, local;
  GetSystemTime(&utc);
  EXPECT_EQ(utc.wYear, 2006);
  EXPECT_EQ(utc.wMonth, 3);
  EXPECT_EQ(utc.wDay, 5);
  EXPECT_EQ(utc.wDayOfWeek, 0);
  EXPECT_EQ(utc.wHour, 9);
  EXPECT_EQ(utc.wMinute, 7);
  EXPECT_EQ(utc.wSecond, 30);
  EXPECT_EQ(utc.wMilliseconds, 250);
  Zone("XYZ-10");  // ten hours east of UTC
  GetLocalTime(&local);
  GetSystemTime(&utc);
  // 9 + 10 = 19, still the same day, while the UTC reading stays at 9.
  EXPECT_EQ(local.wHour, 19);
  EXPECT_EQ(local.wDay, 5);
  EXPECT_EQ(utc.wHour, 9);
}

TEST_F(TimeTest, MidnightStartsTheNewDate) {
  Zone("UTC0");
  SYSTEMTIME t;
  At(kLastMsOf2006);
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2006);
  EXPECT_EQ(t.wMonth, 12);
  EXPECT_EQ(t.wDay, 31);
  EXPECT_EQ(t.wHour, 23);
  EXPECT_EQ(t.wMilliseconds, 999);
  At(kLastMsOf2006 + 1);
  GetLocalTime(&t);
  EXPECT_EQ(t.wYear, 2007);
  EXPECT_EQ(t.wMonth, 1);
  EXPECT_EQ(t.wDay, 1);
  EXPECT_EQ(t.wHour, 0);
  EXPECT_EQ(t.wMinute, 0);
  EXPECT_EQ(t.wMilliseconds, 0);
}

TEST_F(TimeTest, TimesBefore1970KeepAPositiveMillisecondPart) {
  Zone("UTC0");
  // Half a second before 1970 is 23:59:59.500. Division that rounds towards zero would give second
  // 0 and -500 ms instead.
  At(-500);
  SYSTEMTIME t;
  GetSystemTime(&t);
  EXPECT_EQ(t.wYear, 1969);
  EXPECT_EQ(t.wSecond, 59);
  EXPECT_EQ(t.wMilliseconds, 500);
}

TEST(TickCount, FollowsTheBackendsVirtualClock) {
  HeadlessBackend& backend = InstallHeadlessBackend();
  const DWORD before = GetTickCount();
  backend.AdvanceClock(1234);
  EXPECT_EQ(GetTickCount() - before, 1234u);
  backend.AdvanceClock(0xFFFFFFFFull);  // wraps like the handheld's 32-bit count
  // 1234 + 4294967295 is 4294968529, which leaves 1233 modulo 2^32; the unsigned subtraction stays
  // right across the wrap.
  EXPECT_EQ(GetTickCount() - before, 1233u);
}

}  // namespace
