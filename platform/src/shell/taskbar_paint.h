// Drawing the task bar from what it shows.
#pragma once

#include <string>

#include "platform/gdi.h"

namespace platform::shell {

// The dialog command a done button sends.
constexpr WORD kIdOk = 1;

struct TaskBarContent {
  std::u16string title;
  HWND doneTarget = nullptr;  // the window whose "ok" is shown, if any
  int hour = 0;
  int minute = 0;
  int width = 0;
  bool operator==(const TaskBarContent&) const = default;
};

// The "ok" button at the right end of a bar of the given width.
RECT OkButtonRect(int barWidth);
void PaintTaskBar(HDC hdc, const TaskBarContent& content, bool okPressed);

}  // namespace platform::shell
