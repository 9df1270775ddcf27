// An off-screen 240 x 320 surface with the scrollback's 13-pixel font
// selected, for the text benchmarks.
#pragma once

#include "platform/gdi.h"

struct BenchCanvas {
  // dc must stay declared before bmp: members are initialised in this order, and the bitmap is
  // made from dc.
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HBITMAP bmp = platform::CreateCompatibleBitmap(dc, 240, 320);
  platform::HFONT font = nullptr;
  platform::HFONT old = nullptr;
  BenchCanvas() {
    platform::LOGFONT lf;
    lf.lfHeight = 13;
    font = platform::CreateFontIndirect(&lf);
    platform::SelectObject(dc, bmp);
    old = platform::SelectObject(dc, font);
    platform::SetBkMode(dc, platform::TRANSPARENT);
  }
  // The old font goes back before font is deleted, and dc is deleted before bmp, which is still
  // selected in it.
  ~BenchCanvas() {
    platform::SelectObject(dc, old);
    platform::DeleteObject(font);
    platform::DeleteDC(dc);
    platform::DeleteObject(bmp);
  }
  BenchCanvas(const BenchCanvas&) = delete;
  BenchCanvas& operator=(const BenchCanvas&) = delete;
};
