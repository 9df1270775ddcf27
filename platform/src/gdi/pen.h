// Drawing with the selected pen: stamps, segments and outlines.
#pragma once

#include "gdi/canvas.h"

namespace platform::detail {

// True when the context's pen draws anything.
bool PenVisible(const Canvas& canvas);
// One pen-sized stamp centred on the target pixel (x, y).
void StampPen(Canvas& canvas, long long x, long long y);
// The pixels of a line from (x0, y0) to (x1, y1) in target coordinates, the
// end point left out, drawn with the pen.
void PenSegment(Canvas& canvas, long long x0, long long y0, long long x1, long long y1);

}  // namespace platform::detail
