// The colour a user list's row was drawn in, for lists whose text is red
// (240, 0, 0) on a blue (0, 0, 200) background.
#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/commctrl.h"
#include "platform/gdi.h"
#include "platform/window.h"

// The reddest pixel of row i of the list: the text is red on blue, so its
// reddest pixel tells the colour it was drawn in.
inline platform::COLORREF ReddestOfRow(platform::HWND list, int i) {
  using namespace platform;
  RECT r{};
  RECT client{};
  if (!ListView_GetItemRect(list, i, &r, LVIR_BOUNDS) || !GetClientRect(list, &client)) return CLR_INVALID;
  HDC dc = GetDC(list);
  COLORREF reddest = 0;
  for (int y = std::max(r.top, client.top); y < std::min(r.bottom, client.bottom); ++y) {
    for (int x = std::max(r.left, client.left); x < std::min(r.right, client.right); ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // The list's grey edge is no part of the text.
      if (c != CLR_INVALID && GetGValue(c) == 0 && GetRValue(c) > GetRValue(reddest)) reddest = c;
    }
  }
  ReleaseDC(list, dc);
  return reddest;
}

// Drawn in full red: more red than half of it.
inline bool InFullColour(platform::COLORREF c) {
  return platform::GetRValue(c) > 150;
}

// Drawn in the colour halfway between the red and the blue background: a
// pixel on the way from the background to (120, 0, 100), and a visible one.
inline bool Dimmed(platform::COLORREF c) {
  using namespace platform;
  const int red = GetRValue(c);
  const int blue = GetBValue(c);
  return red <= 120 && red >= 60 && GetGValue(c) == 0 && std::abs(blue - (200 - red * 100 / 120)) <= 3;
}
