// The scrollback's lines and its word-wrapping text routine.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

struct LineNode {
  std::u16string text;  // empty in the tail node
  platform::COLORREF colour = 0;
  LineNode* next = nullptr;  // newer; null in the tail
  LineNode* prev = nullptr;  // older; null in the oldest
};

// DrawText2 modes.
constexpr int DT2_DRAW = 1;
constexpr int DT2_HITTEST = 2;
constexpr int DT2_RUN = 4;

int RegisterColorEdit();
platform::HFONT zmien_font(platform::HDC hdc, int height);
int DrawText2(platform::HDC hdc, const char16_t* text, int count, int left, int top, int right, int bottom,
              int pair[2], int flags);
