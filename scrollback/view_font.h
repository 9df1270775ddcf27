// The 13-pixel font selected into a context for one pass of measuring or
// painting, and put back afterwards; failures reported for `caller`.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

class ScopedViewFont {
 public:
  ScopedViewFont(platform::HDC dc, std::u16string_view caller);
  ~ScopedViewFont();
  ScopedViewFont(const ScopedViewFont&) = delete;
  ScopedViewFont& operator=(const ScopedViewFont&) = delete;

 private:
  platform::HDC dc_;
  std::u16string caller_;
  platform::HFONT font_ = nullptr;
  platform::HFONT previous_ = nullptr;
};
