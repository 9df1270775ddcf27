// A headless screen and a window class that records every message it gets.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "platform/error.h"
#include "platform/window.h"

namespace wintest {

using namespace platform;

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A handler returns a result to stop the default handling.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

// A window's own handler takes precedence, and forAll is not tried after it.
struct Recorder {
  std::vector<Seen> seen;
  std::map<HWND, Handler> handlers;
  Handler forAll;  // runs for windows without their own handler (creation too)
};

// A static local of an inline function is one object shared by all source files that include this
// header.
inline Recorder& Rec() {
  static Recorder r;
  return r;
}

// The message is recorded before a handler runs, so messages a handler sends itself come later in
// the list. The handler is used by reference from the map, so it must not replace or erase its own
// entry while running.
inline LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Rec().seen.push_back(Seen{hwnd, msg, wParam, lParam});
  auto it = Rec().handlers.find(hwnd);
  const Handler& h = it != Rec().handlers.end() ? it->second : Rec().forAll;
  if (h) {
    if (auto result = h(hwnd, msg, wParam, lParam)) return *result;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline constexpr const char16_t* kClass = u"RecWnd";

class WindowTest : public ::testing::Test {
 protected:
  // Derived fixtures call this before installing handlers or creating windows: the recorder is
  // emptied here and the window class registered.
  void SetUp() override {
    Rec() = Recorder{};
    backend_ = &InstallHeadlessBackend();
    WNDCLASS wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = kClass;
    wc.cbWndExtra = 8;
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  // Clearing the recorder drops handlers that captured the fixture or a test's locals, so none
  // reaches the next test.
  void TearDown() override {
    ResetWindowSystem();
    Rec() = Recorder{};
  }

  HWND Top(int x = 0, int y = 30, int w = 100, int h = 100, DWORD style = WS_VISIBLE,
           const char16_t* title = u"") {
    return CreateWindowEx(0, kClass, title, style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
  }
  // The id travels in the menu argument, as Win32 does for child windows. Passing 0 as style makes
  // a hidden child.
  HWND Child(HWND parent, int id, int x, int y, int w, int h, DWORD style = WS_VISIBLE) {
    return CreateWindowEx(0, kClass, u"", WS_CHILD | style, x, y, w, h, parent,
                          reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
  }

  // Messages of one kind, in order, with the window that got them.
  std::vector<HWND> WindowsThatGot(UINT msg) const {
    std::vector<HWND> out;
    for (const Seen& s : Rec().seen) {
      if (s.msg == msg) out.push_back(s.hwnd);
    }
    return out;
  }
  // Keeps the order of arrival, not the order of the list; a kind listed twice would be returned
  // twice.
  std::vector<Seen> Only(std::initializer_list<UINT> msgs) const {
    std::vector<Seen> out;
    for (const Seen& s : Rec().seen) {
      for (UINT m : msgs) {
        if (s.msg == m) out.push_back(s);
      }
    }
    return out;
  }
  // Forgets messages only; handlers stay installed.
  void Clear() { Rec().seen.clear(); }

  // Queues a press and release at one screen point; nothing is delivered until messages are
  // pumped.
  void Tap(int x, int y) {
    InputEvent down;
    down.kind = InputEvent::Kind::StylusDown;
    down.x = x;
    down.y = y;
    InputEvent up = down;
    up.kind = InputEvent::Kind::StylusUp;
    backend_->Push(down);
    backend_->Push(up);
  }

  HeadlessBackend* backend_ = nullptr;
};

}  // namespace wintest
