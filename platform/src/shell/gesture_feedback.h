// The handheld's tap-and-hold feedback: a ring of dots around the point that
// fills up while the stylus is held.
#pragma once

#include "platform/types.h"

namespace platform::shell {

class HoldFeedback {
 public:
  HoldFeedback(POINT screenPt, bool enabled) : center_(screenPt), enabled_(enabled) {}
  ~HoldFeedback();
  HoldFeedback(const HoldFeedback&) = delete;
  HoldFeedback& operator=(const HoldFeedback&) = delete;

  // progress from 0 to 1; draws the dots that are due straight on the screen.
  void Show(double progress);
  // Drawn again after windows repainted over it.
  void Redraw() { drawn_ = 0; }

 private:
  RECT Bounds() const;

  POINT center_;
  bool enabled_;
  int drawn_ = 0;  // dots on the screen now
  bool touched_ = false;
};

}  // namespace platform::shell
