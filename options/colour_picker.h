// "Select color" (dialog 119): the big palette, the tint-and-shade ramp and
// the old/new swatch.
#pragma once

#include "platform/types.h"

// The classes "BigPal", "GreyPal" and "OldNew", registered at start-up.
int OpTworzBigPal(platform::HINSTANCE instance);
int OpTworzGreyPal(platform::HINSTANCE instance);
int OpTworzOldNewCol(platform::HINSTANCE instance);

// bigpalproc: run modally with the old colour as parameter; 1 "Accept", 2 "Cancel".
platform::INT_PTR bigpalproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::LRESULT HiColorproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::LRESULT GreyColorproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);
platform::LRESULT OldNewColorproc(platform::HWND, platform::UINT, platform::WPARAM, platform::LPARAM);

// The cell formulas.
platform::COLORREF KolorHiColPunktu(int red, int green, int blue, int percentage);
// The base colour of big-palette column j (0..23); black outside.
platform::COLORREF BigPalBase(int column);
// Ramp cell i (0..15) of a base colour.
platform::COLORREF GreyRampCell(platform::COLORREF base, int cell);
