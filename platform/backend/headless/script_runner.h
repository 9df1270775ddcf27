// Feeds a parsed scenario to the headless backend as input, in backend time,
// and writes the screenshots it asks for.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "backend/headless/script_parser.h"

namespace platform {

class ScriptRunner {
 public:
  // Held down this long, the stylus makes the tap-and-hold gesture.
  static constexpr int kHoldMs = 600;
  // A drag moves the stylus this far per step, with a pause between steps.
  static constexpr int kDragStepPixels = 4;
  static constexpr int kDragStepMs = 8;
  // After the script ends, Quit is repeated this often in case a nested loop ate it.
  static constexpr int kQuitRepeatMs = 100;

  ScriptRunner(HeadlessBackend& backend, std::vector<ScriptStep> steps, std::string scriptName);
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Makes this runner the backend's event source; it must outlive the run.
  void Attach();
  // The event source: true with the next event, or false once up to
  // timeoutMs (negative: unbounded) of a wait passed. Each step begins on a
  // call that may block (timeoutMs not 0), so that a shot sees the screen
  // after everything before it was handled and painted.
  bool NextEvent(InputEvent& out, int timeoutMs);

  // Every step has been turned into events (the closing Quit included).
  bool Finished() const { return quitSentAt_.has_value(); }
  // A screenshot could not be written; the run was cut short.
  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  struct Action {
    enum class Kind { Emit, Delay, Shot };
    Kind kind = Kind::Emit;
    InputEvent event;
    int delayMs = 0;
    std::string path;
    int line = 0;
  };

  bool ExpandNextStep();
  void ExpandDrag(const ScriptStep& step);
  void Emit(InputEvent e);
  void Delay(int ms);
  // Lets up to ms of backend time pass: sleeps on a real clock, advances a virtual one.
  void PassTime(std::uint64_t ms);
  // Waits for a delay that is still running; true once it is over.
  bool DelayOver(int delayMs, int timeoutMs);
  void TakeShot(const Action& shot);
  bool QuitAtEnd(InputEvent& out, int timeoutMs);

  HeadlessBackend& backend_;
  std::vector<ScriptStep> steps_;
  std::string scriptName_;
  std::size_t nextStep_ = 0;
  std::deque<Action> pending_;
  std::optional<std::uint64_t> delayUntil_;
  std::optional<std::uint64_t> quitSentAt_;
  std::string error_;
};

}  // namespace platform
