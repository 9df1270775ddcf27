// Running the client's windows against a real server until something holds:
// the window system runs in steps of its clock, with a short real sleep
// between them so that the server and the peers get their turn.
#pragma once

#include <chrono>
#include <thread>

#include "platform/window.h"

namespace e2e {

// True once pred() holds; false when bound (real time) passed first.
template <typename Pred>
bool RunUntil(Pred pred, std::chrono::seconds bound, int stepMs = 100, int sleepMs = 5) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (std::chrono::steady_clock::now() < end) {
    platform::RunFor(stepMs);
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
  }
  return pred();
}

}  // namespace e2e
