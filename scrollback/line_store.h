// The scrollback's lines and its word-wrapping text routine.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "platform/types.h"

struct LineNode {
  std::u16string text;  // empty in the tail node
  platform::COLORREF colour = 0;
  LineNode* next = nullptr;  // newer; null in the tail
  LineNode* prev = nullptr;  // older; null in the oldest
  std::size_t index = 0;     // 0 for the oldest; the tail's index is the line count
};

// The lines of one view, oldest first, ending with the empty tail node. The
// nodes live in a deque, which never moves them: a LineNode pointer stays
// valid for as long as the list lives.
struct LineList {
  std::deque<LineNode> nodes;
  LineNode* head = nullptr;  // oldest
  LineNode* tail = nullptr;  // the empty node after the newest line

  LineList();
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;

  std::size_t LineCount() const { return tail ? tail->index : 0; }
  bool Empty() const { return head == tail; }
  LineNode* Newest() const { return tail ? tail->prev : nullptr; }
  LineNode* At(std::size_t i) { return &nodes[i]; }
};

// DrawText2 modes.
constexpr int DT2_DRAW = 1;
constexpr int DT2_HITTEST = 2;
constexpr int DT2_RUN = 4;

// Rows are one font height; the scrollback's font is 13 pixels, the splash's 12.
constexpr int kScrollbackFontHeight = 13;

int RegisterColorEdit();
platform::HFONT zmien_font(platform::HDC hdc, int height);

// Appends a fresh empty tail to the list (the first node of an empty list).
int ColorEdit_CreateLine(LineList& list);
// Writes the text and colour into the tail node and appends a new tail.
int ColorEdit_AddLine(LineList& list, std::u16string_view text, platform::COLORREF colour);
// Drops every node, the tail included.
int ColorEdit_DeleteAllLines(LineList& list);

// Wraps, draws or hit-tests the first `count` characters of a zero-terminated
// line within `right` pixels, its rows starting at x = `left`. Returns the
// height of the rows, or with DT2_HITTEST the index of the character under
// (pair[0], pair[1]), a point in the same coordinates as the drawing.
int DrawText2(platform::HDC hdc, const char16_t* text, int count, int left, int top, int right, int bottom,
              int pair[2], int flags);
// The same for a line whose end is known.
int DrawText2(platform::HDC hdc, std::u16string_view line, int count, int left, int top, int right,
              int bottom, int pair[2], int flags);
