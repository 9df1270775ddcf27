// The live device contexts, beside the object registry of objects.h.
#pragma once

#include <functional>
#include <memory>

#include "gdi/objects.h"

namespace platform::detail {

HDC AdoptDC(std::unique_ptr<DeviceContext> dc);
// Frees a context after dropping its selections; false when it is not live.
bool FreeDC(HDC hdc);
// Removes a live, unselected, non-stock object; false when it is not live.
bool FreeObject(HGDIOBJ obj);
void ForEachDC(const std::function<void(DeviceContext&)>& fn);

}  // namespace platform::detail

namespace platform::detail {

// The default brush, pen and font of a new context.
void SelectDefaults(DeviceContext& dc);
// The screen as a drawing target (marked dirty: the caller draws) and as a
// blit source; null with the last error set when there is no screen.
Surface* ScreenTarget();
const Surface* ScreenSource();

}  // namespace platform::detail
