// Where DrawText2 cuts a line into rows, shared by the plain and the styled
// routine so that both wrap alike.
#pragma once

#include <string_view>

inline bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// Length of the row that starts at `from` when `fit` characters of the rest
// fit and `remaining` are still wanted.
int RowLength(std::u16string_view line, int from, int fit, int remaining);
