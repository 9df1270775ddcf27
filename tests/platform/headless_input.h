// Driving a headless screen: stylus and key events, a timeline of events on
// the virtual clock, and a fixture with one parent window filling the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <utility>

#include "backend/headless/headless_backend.h"
#include "platform/window.h"

namespace inputtest {

using namespace platform;

inline InputEvent Stylus(InputEvent::Kind kind, int x, int y) {
  InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

// Events at virtual-clock times (ms); the list is consumed as they are read.
using EventTimeline = std::deque<std::pair<std::uint64_t, InputEvent>>;

// Delivers each event of timeline when the virtual clock reaches its time;
// the clock moves on by itself while the queue waits. timeline must outlive
// the event source (a fixture member).
inline void PlayTimeline(HeadlessBackend& backend, EventTimeline& timeline) {
  backend.SetEventSource([&backend, &timeline](InputEvent& out, int timeoutMs) {
    const std::uint64_t now = backend.NowMs();
    if (timeline.empty()) {
      if (timeoutMs < 0) throw std::logic_error("waiting forever with nothing scheduled");
      backend.AdvanceClock(static_cast<std::uint64_t>(timeoutMs));
      return false;
    }
    auto& [at, event] = timeline.front();
    if (timeoutMs >= 0 && at > now + static_cast<std::uint64_t>(timeoutMs)) {
      backend.AdvanceClock(static_cast<std::uint64_t>(timeoutMs));
      return false;
    }
    if (at > now) backend.AdvanceClock(at - now);
    out = event;
    timeline.pop_front();
    return true;
  });
}

// Registers cls and makes one top-level window of it (nullptr, and a test
// failure, when either fails).
inline HWND MakeTopWindow(const char16_t* cls, WNDPROC proc, HBRUSH background, DWORD style, int x = 0,
                          int y = 0, int w = 240, int h = 320) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  wc.hbrBackground = background;
  EXPECT_NE(RegisterClass(&wc), 0);
  HWND hwnd = CreateWindowEx(0, cls, u"", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  return hwnd;
}

// A headless screen and one parent window at its origin, so that client and
// screen coordinates agree; input helpers run the messages they cause.
class ParentWindowTest : public ::testing::Test {
 protected:
  void InstallScreen() { backend_ = &InstallHeadlessBackend(); }
  void CreateParent(const char16_t* cls, WNDPROC proc, HBRUSH background, DWORD style) {
    parent_ = MakeTopWindow(cls, proc, background, style);
  }

  void Push(InputEvent::Kind kind, int x = 0, int y = 0, UINT vk = 0) {
    InputEvent e = Stylus(kind, x, y);
    e.vk = vk;
    backend_->Push(e);
  }
  void Tap(int x, int y) {
    Push(InputEvent::Kind::StylusDown, x, y);
    Push(InputEvent::Kind::StylusUp, x, y);
    PumpMessages();
  }
  void Drag(int x1, int y1, int x2, int y2) {
    Push(InputEvent::Kind::StylusDown, x1, y1);
    Push(InputEvent::Kind::StylusMove, (x1 + x2) / 2, (y1 + y2) / 2);
    Push(InputEvent::Kind::StylusMove, x2, y2);
    Push(InputEvent::Kind::StylusUp, x2, y2);
    PumpMessages();
  }
  void Key(UINT vk) {
    Push(InputEvent::Kind::KeyDown, 0, 0, vk);
    Push(InputEvent::Kind::KeyUp, 0, 0, vk);
    PumpMessages();
  }

  HeadlessBackend* backend_ = nullptr;
  HWND parent_ = nullptr;
};

}  // namespace inputtest
