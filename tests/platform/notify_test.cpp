// The notification service without a notification server: every request
// recorded, a failure said through the last error;
// and the headless screen's "in front".
#include "platform/notify.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "backend/headless/headless_backend.h"
#include "platform/error.h"
#include "platform/window.h"

namespace platform {
namespace {

// The list of notices, the "in front" flag and the environment variable belong to the process, not
// to a test. They are therefore put back afterwards, and the notices are cleared beforehand too,
// so that the tests can run in any order.
class NotifyServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadlessBackend(240, 320);
    ResetDesktopNotices();
    ClearShownNotices();
    // A bus nobody listens on.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zorby-notify-test", 1);
  }
  void TearDown() override {
    ResetDesktopNotices();
    ClearShownNotices();
    SetHeadlessScreenInFront(true);
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ResetWindowSystem();
  }
};

TEST_F(NotifyServiceTest, WithoutABusTheRequestFailsButIsRecorded) {
  // Cleared first, so that ERROR_NOT_READY can only have come from this request.
  SetLastError(ERROR_SUCCESS);
  EXPECT_FALSE(ShowDesktopNotice(u"bob in #c", u"hi \u00E9", 7));
  EXPECT_EQ(GetLastError(), ERROR_NOT_READY);
  ASSERT_EQ(ShownNotices().size(), 1u);
  EXPECT_EQ(ShownNotices()[0].title, u"bob in #c");
  EXPECT_EQ(ShownNotices()[0].body, u"hi \u00E9");
  EXPECT_EQ(ShownNotices()[0].cookie, 7u);
}

TEST_F(NotifyServiceTest, TheRecordKeepsTheNewestSixtyFour) {
  // The cookies number the requests 0 to 99. With 64 kept, the oldest left is 100 - 64 = 36.
  for (UINT_PTR i = 0; i < 100; ++i) ShowDesktopNotice(u"t", u"b", i);
  ASSERT_EQ(ShownNotices().size(), 64u);
  EXPECT_EQ(ShownNotices().front().cookie, 36u);
  EXPECT_EQ(ShownNotices().back().cookie, 99u);
}

TEST_F(NotifyServiceTest, TheHeadlessScreenIsInFrontUntilToldAndRaisedBack) {
  EXPECT_TRUE(ScreenInFront());
  SetHeadlessScreenInFront(false);
  EXPECT_FALSE(ScreenInFront());
  // Raising the window sets the flag back without another call to SetHeadlessScreenInFront.
  RaiseDesktopWindow();
  EXPECT_TRUE(ScreenInFront());
}

}  // namespace
}  // namespace platform
