// What the window system asks of the drawing code.
#pragma once

#include "platform/types.h"

namespace platform::detail {

// Limits drawing through hdc further to rect (screen coordinates for a window
// DC); used by BeginPaint to clip to the update rectangle.
void IntersectDCClipScreen(HDC hdc, const RECT& screenRect);

}  // namespace platform::detail
