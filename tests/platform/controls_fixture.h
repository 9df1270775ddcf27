// A headless screen with a parent window that records what its controls tell
// it, and helpers that drive them by stylus and keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "headless_input.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace ctltest {

using namespace platform;

// Gives each test a fresh parent window and a record of what its child controls send it. Input
// helpers push events to the backend and pump them; the controls react and notify ParentProc,
// which stores the notices in Log(), where Codes filters them by sender. The window procedure is a
// free function with no access to the test object, so that log is shared static state, reset
// around each test.
struct Note {
  HWND from;
  WORD id;
  WORD code;
};

struct ParentLog {
  std::vector<Note> notes;
  std::vector<DRAWITEMSTRUCT> draws;
  // Answers a colour request when set; otherwise the default handling.
  std::function<std::optional<LRESULT>(UINT msg, HDC hdc, HWND control)> colors;
};

inline ParentLog& Log() {
  // Being a static of an inline function, this is one object for the whole test program, not one
  // per source file.
  static ParentLog log;
  return log;
}

inline LRESULT ParentProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND:
      // A control's WM_COMMAND carries its handle in lParam, its id in the low word of wParam and
      // the code in the high word.
      Log().notes.push_back(Note{reinterpret_cast<HWND>(lParam), LOWORD(wParam), HIWORD(wParam)});
      return 0;
    case WM_DRAWITEM:
      // Stored by value, since the pointer in lParam is good just while the message is handled.
      Log().draws.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
      // With no callback, or when it returns nullopt, control falls through to DefWindowProc.
      if (Log().colors) {
        if (auto r = Log().colors(msg, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
          return *r;
      }
      break;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

inline constexpr const char16_t* kParentClass = u"CtlTestParent";

class ControlTest : public inputtest::ParentWindowTest {
 protected:
  void SetUp() override {
    // Cleared before the parent exists, because creating it already sends messages through
    // ParentProc.
    Log() = ParentLog{};
    InstallScreen();
    CreateParent(kParentClass, ParentProc, GetSysColorBrush(COLOR_WINDOW), WS_VISIBLE);
    ASSERT_NE(parent_, nullptr);
    PumpMessages();
  }
  void TearDown() override {
    // The windows go first; clearing afterwards also discards anything logged meanwhile and the
    // test's colour callback.
    ResetWindowSystem();
    Log() = ParentLog{};
  }

  HWND Make(const char16_t* cls, DWORD style, int id, int x, int y, int w, int h,
            const char16_t* text = u"") {
    // A child window has no menu, so its id travels in the menu argument.
    HWND hwnd = CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                               reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    EXPECT_NE(hwnd, nullptr);
    return hwnd;
  }

  // A key pressed while a modifier (VK_SHIFT, VK_CONTROL, VK_MENU) is held.
  void KeyWith(UINT modifier, UINT vk) {
    // The modifier goes down first and up last, so it is held for the whole press of vk.
    Push(InputEvent::Kind::KeyDown, 0, 0, modifier);
    Push(InputEvent::Kind::KeyDown, 0, 0, vk);
    Push(InputEvent::Kind::KeyUp, 0, 0, vk);
    Push(InputEvent::Kind::KeyUp, 0, 0, modifier);
    PumpMessages();
  }
  void Type(const std::u16string& text) {
    for (char16_t c : text) {
      InputEvent e;
      e.kind = InputEvent::Kind::Text;
      e.text = std::u16string(1, c);
      backend_->Push(e);
    }
    PumpMessages();
  }

  static std::u16string Text(HWND hwnd) {
    // One extra unit holds the terminator: "abc" needs four, GetWindowText returns three, and the
    // resize drops the spare.
    std::u16string out(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, u'\0');
    const int n = GetWindowText(hwnd, out.data(), static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  static std::pair<DWORD, DWORD> Sel(HWND edit) {
    DWORD a = 0, b = 0;
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return {a, b};
  }
  static RECT ScreenRect(HWND hwnd) {
    RECT r;
    GetWindowRect(hwnd, &r);
    return r;
  }
  // Notification codes a control sent, in order.
  static std::vector<WORD> Codes(HWND from) {
    std::vector<WORD> out;
    for (const Note& n : Log().notes) {
      if (n.from == from) out.push_back(n.code);
    }
    return out;
  }
  const Surface& Screen() {
    // Pending paints are delivered before the picture is taken. The result is a reference, so a
    // test that must keep a picture copies it.
    PumpMessages();
    return backend_->LastPresented();
  }
};

}  // namespace ctltest
