// What the display pipeline was given, for the tests of the socket abort line.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

struct ShownLine {
  std::u16string target;
  std::u16string text;
  platform::COLORREF colour;
};

std::vector<ShownLine>& ShownLines();
