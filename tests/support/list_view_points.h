// Where a test's stylus goes on a list view, and what the list shows.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/commctrl.h"
#include "platform/window.h"

namespace support {

// The middle of a list view's item, in screen coordinates.
inline platform::POINT ListItemCentre(platform::HWND list, int index) {
  platform::RECT r{};
  platform::ListView_GetItemRect(list, index, &r, platform::LVIR_BOUNDS);
  platform::POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  platform::ClientToScreen(list, &p);
  return p;
}

// A stylus event at a screen point.
inline platform::InputEvent StylusAt(platform::InputEvent::Kind kind, platform::POINT at) {
  platform::InputEvent e;
  e.kind = kind;
  e.x = at.x;
  e.y = at.y;
  return e;
}

// The texts of a list view's items, in order.
inline std::vector<std::u16string> ListTexts(platform::HWND list) {
  std::vector<std::u16string> out;
  for (int i = 0; list && i < platform::ListView_GetItemCount(list); ++i) {
    char16_t text[300] = {};
    platform::ListView_GetItemText(list, i, 0, text, 300);
    out.push_back(text);
  }
  return out;
}

}  // namespace support
