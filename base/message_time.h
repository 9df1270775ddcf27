// The time a received message carries (the server's "time" tag), used for
// the stamps of the lines that message shows while it is being handled.
#pragma once

#include <string>

#include "platform/timefn.h"

// While it lives, stamps read the given local time instead of the clock.
class MessageTimeScope {
 public:
  explicit MessageTimeScope(const platform::SYSTEMTIME& local);
  ~MessageTimeScope();
  MessageTimeScope(const MessageTimeScope&) = delete;
  MessageTimeScope& operator=(const MessageTimeScope&) = delete;

 private:
  bool hadOuter_;
  platform::SYSTEMTIME outer_;
};

// The stamp of a line shown now: "[HH:MM] " of the message's time when one
// is in scope, else of the local clock (as CzasStempel).
std::u16string LineStamp();
