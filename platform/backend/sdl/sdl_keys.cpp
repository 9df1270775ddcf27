/*
 * Maps SDL key codes to virtual keys, by arithmetic for letters and digits and by a switch for the
 * rest.
 */
#include "backend/sdl/sdl_keys.h"

namespace platform {

UINT VirtualKeyFromSdl(SDL_Keycode key) {
  // SDL's letter codes are lower case ASCII, while virtual keys use the capitals: SDLK_c is 2 past
  // SDLK_a and gives 'C', 67, whether or not Shift is held.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return 13;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    case SDLK_ESCAPE:
      return 27;
    case SDLK_SPACE:
      return 32;
    case SDLK_PAGEUP:
      return 33;
    case SDLK_PAGEDOWN:
      return 34;
    case SDLK_END:
      return 35;
    case SDLK_HOME:
      return 36;
    case SDLK_LEFT:
      return 0x25;
    case SDLK_UP:
      return 0x26;
    case SDLK_RIGHT:
      return 0x27;
    case SDLK_DOWN:
      return 0x28;
    case SDLK_DELETE:
      return 46;
    // Left and right modifiers share one virtual key, so callers can't tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return 16;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return 17;
    case SDLK_LALT:
    case SDLK_RALT:
      return 0x12;  // VK_MENU: Alt+Down opens a combo box's list
    case SDLK_INSERT:
      return 0x2D;
    case SDLK_F4:
      return 0x73;
    default:
      return 0;
  }
}

}  // namespace platform
