// Where the handheld screen sits in the SDL window: anchored top left, each
// logical pixel an integer N x N block of window pixels.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/types.h"

namespace platform {

struct SdlLayout {
  static constexpr int kMinWidth = 120;
  static constexpr int kMinHeight = 160;

  // A scale of kFitScale is chosen when the window opens: FitScale.
  static constexpr int kFitScale = 0;
  static constexpr int kMaxScale = 8;

  int scale = 2;
  int width = 240;  // logical screen size
  int height = 320;

  // The largest whole scale at which the screen fits the display's usable
  // area, from 1 (a display too small still gets the screen) to kMaxScale.
  static int FitScale(int width, int height, int displayWidth, int displayHeight) {
    if (width <= 0 || height <= 0) return 1;
    return std::clamp(std::min(displayWidth / width, displayHeight / height), 1, kMaxScale);
  }

  // The logical screen size that fills a window of this size.
  static SIZE LogicalSizeFor(int windowWidth, int windowHeight, int scale) {
    return SIZE{std::max(kMinWidth, windowWidth / scale), std::max(kMinHeight, windowHeight / scale)};
  }
  SIZE WindowSize() const { return SIZE{width * scale, height * scale}; }
  // A window position (fractions allowed, as touch gives them) to a logical pixel.
  POINT ToLogical(double windowX, double windowY) const {
    return POINT{static_cast<LONG>(std::floor(windowX / scale)),
                 static_cast<LONG>(std::floor(windowY / scale))};
  }
};

}  // namespace platform
