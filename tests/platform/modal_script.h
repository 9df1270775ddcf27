// Input for code that runs its own loop (modal dialogs, pop-up menus): steps
// handed out one by one whenever the loop waits, so that a step can look at
// the windows the loop has opened by then.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "backend/headless/headless_backend.h"
#include "platform/window.h"

namespace modaltest {

using namespace platform;

class ModalScript {
 public:
  explicit ModalScript(HeadlessBackend& backend) : backend_(backend) {}
  ~ModalScript() { backend_.SetEventSource(nullptr); }
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  // A tap (down and up) at a screen point computed when the tap is due.
  ModalScript& Tap(std::function<POINT()> where) {
    auto at = std::make_shared<POINT>();
    steps_.push_back([where, at](InputEvent& e) {
      *at = where();
      e = Stylus(InputEvent::Kind::StylusDown, *at);
      return true;
    });
    steps_.push_back([at](InputEvent& e) {
      e = Stylus(InputEvent::Kind::StylusUp, *at);
      return true;
    });
    return *this;
  }
  ModalScript& TapAt(POINT p) {
    return Tap([p] { return p; });
  }
  ModalScript& Key(UINT vk) {
    Add(KeyEvent(InputEvent::Kind::KeyDown, vk));
    Add(KeyEvent(InputEvent::Kind::KeyUp, vk));
    return *this;
  }
  // A key pressed and not yet released: the last step of a script whose
  // loop ends on that key.
  ModalScript& KeyDown(UINT vk) { return Add(KeyEvent(InputEvent::Kind::KeyDown, vk)); }
  ModalScript& KeyWith(UINT modifier, UINT vk) {
    Add(KeyEvent(InputEvent::Kind::KeyDown, modifier));
    Key(vk);
    Add(KeyEvent(InputEvent::Kind::KeyUp, modifier));
    return *this;
  }
  ModalScript& Type(const std::u16string& text) {
    InputEvent e;
    e.kind = InputEvent::Kind::Text;
    e.text = text;
    return Add(e);
  }
  ModalScript& Add(InputEvent e) {
    steps_.push_back([e](InputEvent& out) {
      out = e;
      return true;
    });
    return *this;
  }
  // Lets the virtual clock run (timers fire) until the condition holds.
  ModalScript& Until(std::function<bool()> condition) {
    steps_.push_back([condition](InputEvent&) { return condition(); });
    waits_.push_back(index_ + steps_.size() - 1);
    return *this;
  }
  // Runs code when the step is reached (no input).
  ModalScript& Do(std::function<void()> action) {
    steps_.push_back([action](InputEvent&) {
      action();
      return false;
    });
    return *this;
  }

  void Install() {
    backend_.SetEventSource([this](InputEvent& out, int timeoutMs) { return Next(out, timeoutMs); });
  }
  bool Finished() const { return steps_.empty(); }

 private:
  static InputEvent Stylus(InputEvent::Kind kind, POINT p) {
    InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    return e;
  }
  static InputEvent KeyEvent(InputEvent::Kind kind, UINT vk) {
    InputEvent e;
    e.kind = kind;
    e.vk = vk;
    return e;
  }

  // One step per real wait: a poll (timeout 0) gets nothing, so each step
  // comes after everything before it has been handled.
  bool Next(InputEvent& out, int timeoutMs) {
    if (timeoutMs == 0) return false;
    while (!steps_.empty()) {
      const bool isWait = !waits_.empty() && waits_.front() == index_;
      if (isWait) {
        InputEvent unused;
        if (steps_.front()(unused)) {
          Pop();
          continue;
        }
        return PassTime(timeoutMs);
      }
      InputEvent e;
      const bool produced = steps_.front()(e);
      Pop();
      if (produced) {
        out = e;
        return true;
      }
    }
    return PassTime(timeoutMs);
  }
  void Pop() {
    if (!waits_.empty() && waits_.front() == index_) waits_.pop_front();
    steps_.pop_front();
    ++index_;
  }
  bool PassTime(int timeoutMs) {
    if (timeoutMs < 0) throw std::logic_error("modal script: nothing left to do and nothing to wait for");
    backend_.AdvanceClock(static_cast<std::uint64_t>(timeoutMs));
    return false;
  }

  HeadlessBackend& backend_;
  std::deque<std::function<bool(InputEvent&)>> steps_;
  std::deque<std::size_t> waits_;  // absolute indexes of the Until steps
  std::size_t index_ = 0;          // absolute index of the front step
};

// The centre of a window on the screen.
inline POINT CentreOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

}  // namespace modaltest
