// How DrawText2 measures a row and where it cuts a line into rows, shared by
// the plain and the styled routine so that both wrap alike.
#pragma once

#include <string_view>
#include <vector>

#include "platform/types.h"

inline bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// Length of the row that starts at `from` when `fit` characters of the rest
// fit and `remaining` are still wanted.
int RowLength(std::u16string_view line, int from, int fit, int remaining);

struct RowMeasure {
  int fit = 0;       // characters that fit
  int measured = 0;  // characters whose extents are in dx
  int height = 0;    // the row height
};

// Measures up to `count` characters from `from` within `width` pixels, a
// few first and twice as many while all fit: the characters that fit, the
// cumulative extents of those measured in `dx` and the row height. False
// (logged for `caller`) when they cannot be measured.
bool MeasureFit(platform::HDC dc, std::u16string_view line, int from, int count, int width,
                std::vector<int>& dx, RowMeasure& out, const char16_t* caller);
