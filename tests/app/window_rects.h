// Where a window lies, in its parent's client coordinates.
#pragma once

#include "platform/window.h"

inline platform::RECT RectInParent(platform::HWND of, platform::HWND parent) {
  platform::RECT r{};
  platform::GetWindowRect(of, &r);
  platform::POINT a{r.left, r.top};
  platform::POINT b{r.right, r.bottom};
  platform::ScreenToClient(parent, &a);
  platform::ScreenToClient(parent, &b);
  return platform::RECT{a.x, a.y, b.x, b.y};
}
