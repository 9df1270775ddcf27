/*
 * Feeds a parsed script to the headless backend as its event source. Attach registers NextEvent,
 * which works off the front of pending_ and, when that is empty, has ExpandNextStep turn the next
 * step into emits, delays or a shot. Time is read and passed through the backend, so a script runs
 * on the virtual and the real clock alike. Deadlines are kept in members between calls, because
 * one wait may cover only part of a delay.
 */
#include "backend/headless/script_runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/error.h"
#include "platform/textconv.h"
#include "services/png_writer.h"

namespace platform {

namespace {

InputEvent StylusEvent(InputEvent::Kind kind, int x, int y) {
  InputEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  return e;
}

InputEvent KeyEvent(InputEvent::Kind kind, UINT vk) {
  InputEvent e;
  e.kind = kind;
  e.vk = vk;
  return e;
}

// How long the caller allows us to wait for something due in `remaining` ms.
std::uint64_t Allowed(std::uint64_t remaining, int timeoutMs) {
  return timeoutMs < 0 ? remaining
                       : std::min<std::uint64_t>(remaining, static_cast<std::uint64_t>(timeoutMs));
}

}  // namespace

ScriptRunner::ScriptRunner(HeadlessBackend& backend, std::vector<ScriptStep> steps, std::string scriptName)
    : backend_(backend), steps_(std::move(steps)), scriptName_(std::move(scriptName)) {}

void ScriptRunner::Attach() {
  // The source holds a bare this, so the runner must stay alive, and at the same address, for as
  // long as the backend may call it.
  backend_.SetEventSource([this](InputEvent& out, int timeoutMs) { return NextEvent(out, timeoutMs); });
}

void ScriptRunner::Emit(InputEvent e) {
  Action a;
  a.kind = Action::Kind::Emit;
  a.event = std::move(e);
  pending_.push_back(std::move(a));
}

void ScriptRunner::Delay(int ms) {
  Action a;
  a.kind = Action::Kind::Delay;
  a.delayMs = ms;
  pending_.push_back(std::move(a));
}

void ScriptRunner::ExpandDrag(const ScriptStep& step) {
  using Kind = InputEvent::Kind;
  Emit(StylusEvent(Kind::StylusDown, step.x1, step.y1));
  const double distance = std::hypot(step.x2 - step.x1, step.y2 - step.y1);
  // At least one move is sent, even when start and end are the same point.
  const int count = std::max(1, static_cast<int>(std::ceil(distance / kDragStepPixels)));
  for (int i = 1; i <= count; ++i) {
    Delay(kDragStepMs);
    // Each point is computed from the start, so rounding errors do not add up and the last one is
    // exactly the end. Going from 0 to 10 in three moves gives 3, 7 and 10.
    const int x = step.x1 + static_cast<int>(std::lround(double(step.x2 - step.x1) * i / count));
    const int y = step.y1 + static_cast<int>(std::lround(double(step.y2 - step.y1) * i / count));
    Emit(StylusEvent(Kind::StylusMove, x, y));
  }
  Emit(StylusEvent(Kind::StylusUp, step.x2, step.y2));
}

// Returns true when the step has queued at least one action, and false when the script is over,
// with nothing queued.
bool ScriptRunner::ExpandNextStep() {
  if (nextStep_ >= steps_.size()) return false;
  const ScriptStep& step = steps_[nextStep_++];
  using Kind = InputEvent::Kind;
  switch (step.kind) {
    case ScriptStep::Kind::Tap:
      Emit(StylusEvent(Kind::StylusDown, step.x1, step.y1));
      Emit(StylusEvent(Kind::StylusUp, step.x1, step.y1));
      break;
    case ScriptStep::Kind::Hold:
      Emit(StylusEvent(Kind::StylusDown, step.x1, step.y1));
      Delay(kHoldMs);
      Emit(StylusEvent(Kind::StylusUp, step.x1, step.y1));
      break;
    case ScriptStep::Kind::Drag:
      ExpandDrag(step);
      break;
    case ScriptStep::Kind::Key:
      Emit(KeyEvent(Kind::KeyDown, step.vk));
      Emit(KeyEvent(Kind::KeyUp, step.vk));
      break;
    case ScriptStep::Kind::Type: {
      InputEvent e;
      e.kind = Kind::Text;
      e.text = step.text;
      // The whole text travels as one event, not as one key press per character.
      Emit(std::move(e));
      break;
    }
    case ScriptStep::Kind::Wait:
      Delay(step.ms);
      break;
    case ScriptStep::Kind::Command: {
      InputEvent e;
      e.kind = Kind::Command;
      e.id = step.id;
      Emit(std::move(e));
      break;
    }
    case ScriptStep::Kind::Shot: {
      Action a;
      a.kind = Action::Kind::Shot;
      a.path = step.path;
      a.line = step.line;
      pending_.push_back(std::move(a));
      break;
    }
    case ScriptStep::Kind::Quit:
      // Quit ends the script: what follows it would never be seen.
      nextStep_ = steps_.size();
      return false;
  }
  return true;
}

void ScriptRunner::PassTime(std::uint64_t ms) {
  // A watched socket that becomes readable ends the wait early; the delay
  // then goes on at the next wait.
  backend_.PassTime(ms);
}

// The first call fixes the deadline and later calls wait towards it. A delay of 500 begun at 1000
// with timeouts of 200 on the virtual clock returns false at 1200, 1400 and 1500; the fourth call
// finds the deadline reached and returns true. A timeout of 0 only looks.
bool ScriptRunner::DelayOver(int delayMs, int timeoutMs) {
  const std::uint64_t now = backend_.NowMs();
  if (!delayUntil_) delayUntil_ = now + static_cast<std::uint64_t>(delayMs);
  if (now >= *delayUntil_) {
    delayUntil_.reset();
    return true;
  }
  PassTime(Allowed(*delayUntil_ - now, timeoutMs));
  return false;
}

void ScriptRunner::TakeShot(const Action& shot) {
  Surface blank;
  const Surface* screen = &backend_.LastPresented();
  // Nothing has been presented yet, so the shot is an empty picture of the screen's size. It is
  // declared outside this block because screen points to it until the write.
  if (screen->width <= 0 || screen->height <= 0) {
    const SIZE size = backend_.ScreenSize();
    blank = Surface(size.cx, size.cy, 0);
    screen = &blank;
  }
  if (WritePng(*screen, shot.path)) return;
  const std::string reason = ToUtf8(GetErrorMessageText(GetLastError()));
  error_ = "script " + scriptName_ + ":" + std::to_string(shot.line) + ": cannot write " + shot.path + ": " +
           reason;
  // A failed shot ends the script: with no actions and no steps left, the next turn of NextEvent's
  // loop goes to QuitAtEnd.
  pending_.clear();
  nextStep_ = steps_.size();
}

// The first Quit is sent at once; if input is still asked for afterwards, it is repeated, with at
// least kQuitRepeatMs between two of them.
bool ScriptRunner::QuitAtEnd(InputEvent& out, int timeoutMs) {
  const std::uint64_t now = backend_.NowMs();
  if (quitSentAt_ && now < *quitSentAt_ + kQuitRepeatMs) {
    PassTime(Allowed(*quitSentAt_ + kQuitRepeatMs - now, timeoutMs));
    // The wait may have been shortened by the caller's timeout or by a readable socket, so the
    // clock decides whether the repeat is due.
    if (backend_.NowMs() < *quitSentAt_ + kQuitRepeatMs) return false;
  }
  quitSentAt_ = backend_.NowMs();
  out = InputEvent{};
  out.kind = InputEvent::Kind::Quit;
  return true;
}

bool ScriptRunner::NextEvent(InputEvent& out, int timeoutMs) {
  for (;;) {
    if (pending_.empty()) {
      // A step starts only when the caller is about to block: everything
      // before it has been handled, painted and presented. Polls that look
      // ahead (timeout 0) see only the rest of the current step.
      if (timeoutMs == 0) return false;
      if (!ExpandNextStep() && pending_.empty()) return QuitAtEnd(out, timeoutMs);
      continue;
    }
    // Refers into pending_ and is dead after pop_front, so each case takes what it needs before
    // popping.
    Action& action = pending_.front();
    switch (action.kind) {
      case Action::Kind::Emit:
        out = std::move(action.event);
        pending_.pop_front();
        return true;
      case Action::Kind::Shot: {
        // Moved out first because TakeShot may clear pending_ when it fails. A shot yields no
        // event, so the loop goes straight on to the next action.
        const Action shot = std::move(action);
        pending_.pop_front();
        TakeShot(shot);
        break;
      }
      case Action::Kind::Delay:
        // An unfinished delay stays at the front, so the next call takes it up again and nothing
        // behind it can overtake.
        if (!DelayOver(action.delayMs, timeoutMs)) return false;
        pending_.pop_front();
        break;
    }
  }
}

}  // namespace platform
