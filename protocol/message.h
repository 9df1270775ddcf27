// The current message: at most four tokens of the line being dispatched.
#pragma once

#include <array>
#include <string>

struct CurrentMessage {
  std::array<std::u16string, 4> tokens;
  int count = 0;
};

// Lives only while one line is dispatched.
CurrentMessage& Current();
