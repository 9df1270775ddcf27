// The live device contexts and what the drawing files share about them.
#pragma once

#include <memory>

#include "gdi/objects.h"

namespace platform::detail {

HDC AdoptDC(std::unique_ptr<DeviceContext> dc);
// Frees a context after dropping its selections; false when it is not live.
bool FreeDC(HDC hdc);
// Removes a live, unselected, non-stock object; false when it is not live.
bool FreeObject(HGDIOBJ obj);
// A saved context state keeps its objects selected (not deletable) until it is
// restored or dropped.
void HoldSaved(const DeviceContext::Saved& state);
void DropSaved(const DeviceContext::Saved& state);
// The default brush, pen and font of a new context.
void SelectDefaults(DeviceContext& dc);
// The screen as a drawing target (marked dirty: the caller draws) and as a
// blit source; null with the last error set when there is no screen.
Surface* ScreenTarget();
const Surface* ScreenSource();

}  // namespace platform::detail
