// Reading a pixel of one of the program's resource bitmaps.
#pragma once

#include "platform/gdi.h"

// The pixel (x, y) of a resource bitmap.
inline platform::COLORREF BitmapPixel(int id, int x, int y) {
  using namespace platform;
  HBITMAP bmp = LoadBitmap(nullptr, id);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP old = SelectObject(dc, bmp);
  const COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bmp);
  return c;
}
