// SDL key codes to the platform's virtual keys.
#pragma once

#include <SDL.h>

#include "platform/types.h"

namespace platform {

// 0 for a key the platform does not use.
UINT VirtualKeyFromSdl(SDL_Keycode key);

}  // namespace platform
