// The soft input panel behind SHSipInfo. A desktop has none: the panel is
// always down. A backend that offers an on-screen keyboard installs its own.
#pragma once

#include "platform/types.h"

namespace platform::shell {

class InputPanel {
 public:
  virtual ~InputPanel() = default;
  virtual bool IsUp() const = 0;
  // Asks the panel up or down; returns false when it cannot follow.
  virtual bool SetUp(bool up) = 0;
  // The panel's rectangle on the screen while it is up; empty when down.
  virtual RECT Rect() const = 0;
};

class DesktopPanel final : public InputPanel {
 public:
  bool IsUp() const override { return false; }
  bool SetUp(bool up) override { return !up; }
  RECT Rect() const override { return RECT{}; }
};

}  // namespace platform::shell
