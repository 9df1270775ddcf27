// The current message: at most four tokens of the line being dispatched.
#pragma once

#include <array>
#include <string>

#include "protocol/framing.h"

// The tokens by slot (kPrefix, kCommand, ...) and how many the line gave.
struct CurrentMessage {
  std::array<std::u16string, kMaxTokens> tokens;
  int count = 0;
};

// Lives only while one line is dispatched.
CurrentMessage& Current();
