// Shell tests: a headless screen, a recording window class with a solid
// background, and a timeline of stylus events on the virtual clock.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <string>

#include "headless_input.h"
#include "platform/gdi.h"
#include "platform/shell.h"
#include "platform/timefn.h"
#include "window/window_internal.h"
#include "window_fixture.h"

namespace shelltest {

using namespace platform;
using inputtest::Stylus;

inline constexpr const char16_t* kSolidClass = u"ShellSolid";
inline constexpr COLORREF kSolid = RGB(0x30, 0xA0, 0x30);

class ShellTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    const char* tz = getenv("TZ");
    hadTz_ = tz != nullptr;
    if (tz) oldTz_ = tz;
    setenv("TZ", "UTC0", 1);
    tzset();
    WindowTest::SetUp();
    brush_ = CreateSolidBrush(kSolid);
    WNDCLASS wc;
    wc.lpfnWndProc = wintest::RecordingProc;
    wc.lpszClassName = kSolidClass;
    wc.hbrBackground = brush_;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  void TearDown() override {
    WindowTest::TearDown();
    SetWallClockForTests(nullptr);
    DeleteObject(brush_);
    hadTz_ ? setenv("TZ", oldTz_.c_str(), 1) : unsetenv("TZ");
    tzset();
  }

  // A visible top-level window painted in kSolid, under the task bar.
  HWND Solid(const char16_t* title, int x = 0, int y = 26, int w = 240, int h = 268,
             DWORD style = WS_VISIBLE) {
    return CreateWindowEx(0, kSolidClass, title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }

  // Events delivered when the virtual clock reaches their time.
  void Timeline(inputtest::EventTimeline events) {
    timeline_ = std::move(events);
    inputtest::PlayTimeline(*backend_, timeline_);
  }

  // SHInitDialog on dlg with flags.
  static BOOL InitDialog(HWND dlg, DWORD flags) {
    SHINITDLGINFO init;
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = dlg;
    init.dwFlags = flags;
    return SHInitDialog(&init);
  }

  COLORREF ScreenPixel(int x, int y) { return ColorrefFromPixel(detail::ScreenSurface().at(x, y)); }

  // The wall clock at hour:minute local time (the fixture runs in UTC).
  static void ClockAt(int hour, int minute) {
    std::int64_t base = 1797811200000;  // 2026-12-21 00:00 UTC
    std::int64_t ms = base + (static_cast<std::int64_t>(hour) * 60 + minute) * 60000;
    SetWallClockForTests([ms] { return ms; });
  }

  HBRUSH brush_ = nullptr;
  bool hadTz_ = false;
  std::string oldTz_;
  inputtest::EventTimeline timeline_;
};

}  // namespace shelltest
