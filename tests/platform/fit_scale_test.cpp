#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "backend/sdl/sdl_backend.h"
#include "backend/sdl/sdl_layout.h"

namespace platform {
namespace {

TEST(SdlLayout, FitScaleIsTheLargestWholeScaleThatFits) {
  struct Case {
    int displayWidth, displayHeight;
    int scale;
  };
  const Case cases[] = {
      {1920, 1050, 3},                   // a 1080p laptop without its panel: 960 high fits, 1280 does not
      {1920, 1280, 4},                   // exactly four screens high
      {1920, 1279, 3}, {3840, 2100, 6},  // 4K: the height limits
      {720, 1440, 3},                    // a phone held upright: the width limits
      {1080, 2160, 4}, {240, 320, 1},    // the handheld itself
      {200, 200, 1},                     // too small for one screen: still 1
      {9000, 9000, 8},                   // never above the largest scale
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SdlLayout::FitScale(240, 320, c.displayWidth, c.displayHeight), c.scale)
        << c.displayWidth << "x" << c.displayHeight;
  }
  EXPECT_EQ(SdlLayout::FitScale(320, 240, 1920, 1050), 4);  // --size counts: a wide screen
}

// With no scale given the window takes the display's fitting scale: a click
// lands on the logical pixel of that scale. The smallest screen makes the
// scale differ from the old fixed 2 on the dummy display.
TEST(SdlFitScale, TheWindowOpensAtTheScaleThatFitsTheDisplay) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  auto backend = SdlBackend::Create(120, 160, SdlLayout::kFitScale, error);
  if (!backend) GTEST_SKIP() << "SDL dummy driver unavailable: " << error;
  SDL_Rect usable{};
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  const int scale = SdlLayout::FitScale(120, 160, usable.w, usable.h);
  InputEvent e;
  while (backend->WaitEvent(e, 0)) {
  }  // whatever the window's creation queued
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  click.button.x = 10 * scale + scale - 1;  // the last window pixel of logical (10, 20)
  click.button.y = 20 * scale;
  ASSERT_EQ(SDL_PushEvent(&click), 1) << SDL_GetError();
  ASSERT_TRUE(backend->WaitEvent(e, 1000));
  EXPECT_EQ(e.kind, InputEvent::Kind::StylusDown);
  EXPECT_EQ(e.x, 10) << "scale " << scale << " for a display of " << usable.w << "x" << usable.h;
  EXPECT_EQ(e.y, 20);
}

}  // namespace
}  // namespace platform
