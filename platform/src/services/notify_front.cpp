// Whether the program is in front of the user, and bringing it there. The
// desktop's window is SDL's when the SDL screen is in use.
#include <SDL.h>

#include "platform/notify.h"

namespace platform {

namespace {

// SDL numbers windows from 1; the program opens one.
constexpr Uint32 kWindowIdsTried = 8;

bool& HeadlessInFront() {
  static bool inFront = true;
  return inFront;
}

SDL_Window* DesktopWindow() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
  for (Uint32 id = 1; id <= kWindowIdsTried; ++id) {
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  }
  return nullptr;
}

}  // namespace

bool ScreenInFront() {
  SDL_Window* w = DesktopWindow();
  if (!w) return HeadlessInFront();
  const Uint32 flags = SDL_GetWindowFlags(w);
  return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 && (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void SetHeadlessScreenInFront(bool inFront) {
  HeadlessInFront() = inFront;
}

void RaiseDesktopWindow() {
  SDL_Window* w = DesktopWindow();
  if (!w) {
    HeadlessInFront() = true;
    return;
  }
  if (SDL_GetWindowFlags(w) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w);
  SDL_RaiseWindow(w);
}

}  // namespace platform
