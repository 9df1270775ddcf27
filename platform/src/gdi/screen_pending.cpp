// Screen contexts arrive with the window system; until then there is no screen.
#include "gdi/registry.h"

namespace platform::detail {

Surface* ScreenTarget() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

const Surface* ScreenSource() {
  SetLastError(ERROR_NOT_SUPPORTED);
  return nullptr;
}

}  // namespace platform::detail
