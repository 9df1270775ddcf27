// What a drawing call works on: the target surface of a context with its
// origin and its clip already limited to the surface.
#pragma once

#include <cstdint>
#include <optional>

#include "gdi/objects.h"

namespace platform::detail {

struct Canvas {
  DeviceContext* dc = nullptr;
  Surface* surface = nullptr;
  POINT origin;  // target pixel of logical (0, 0)
  RECT clip;     // target coordinates, never outside the surface

  bool Empty() const { return clip.right <= clip.left || clip.bottom <= clip.top; }
  // Logical to target coordinates, kept in 64 bits so huge inputs cannot overflow.
  long long X(long long x) const { return x + origin.x; }
  long long Y(long long y) const { return y + origin.y; }

  // The part of [left, right) x [top, bottom) (target coordinates) inside the clip.
  RECT Clipped(long long left, long long top, long long right, long long bottom) const;
  void Fill(const RECT& targetRect, std::uint32_t pixel);    // clipped
  void Plot(long long x, long long y, std::uint32_t pixel);  // clipped
  std::uint32_t* Row(int y) { return &surface->pixels[static_cast<std::size_t>(y) * surface->width]; }
};

// A canvas for drawing through hdc, or nothing (last error set) for a bad handle.
std::optional<Canvas> OpenCanvas(HDC hdc);

// What a blit reads: a context's pixels and origin. DIB rows rewritten by the
// program are copied into the surface first.
struct SourceView {
  const Surface* surface = nullptr;
  POINT origin;
};
std::optional<SourceView> OpenSource(HDC hdc);

// The brush FillRect paints with: a brush handle or a system colour index + 1.
// Null with ERROR_INVALID_HANDLE when it is neither.
const Brush* ResolveBrush(HBRUSH brush);

}  // namespace platform::detail
