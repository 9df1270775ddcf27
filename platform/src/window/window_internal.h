// What the window system tells the drawing code about windows and the screen.
#pragma once

#include "platform/surface.h"
#include "platform/types.h"

namespace platform::detail {

// The screen surface that every window paints into.
Surface& ScreenSurface();
// Marks the screen as changed so that it is presented after this paint cycle.
void MarkScreenDirty();
// Whole window and client area in screen coordinates.
RECT WindowScreenRect(HWND hwnd);
RECT ClientScreenRect(HWND hwnd);
// The part of the client area that drawing may touch, in screen coordinates:
// the client area clipped to every ancestor's client area and to the screen.
// Empty for a hidden window or one with a hidden ancestor.
RECT VisibleClientClip(HWND hwnd);

}  // namespace platform::detail
