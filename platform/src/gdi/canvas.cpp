/*
 * Turns context handles into surfaces that drawing code can write to or read from. OpenCanvas
 * pairs the target surface with the context's origin and a clip cut down to the surface; Clipped,
 * Fill and Plot then rely on that clip to keep Row accesses in bounds. OpenSource does the same
 * for reading, without a clip, so the caller must limit itself to the surface size. Both bring
 * changed DIB rows into the surface before handing it out.
 */
#include "gdi/canvas.h"

#include <algorithm>
#include <cstring>

#include "gdi/registry.h"

namespace platform::detail {

// Clamps each edge separately, so a rectangle outside the clip collapses: with a clip of 0 to 100,
// edges 150 and 200 both become 100. Inverted edges give an empty result and are not swapped.
RECT Canvas::Clipped(long long left, long long top, long long right, long long bottom) const {
  RECT r;
  r.left = static_cast<LONG>(std::clamp<long long>(left, clip.left, clip.right));
  r.right = static_cast<LONG>(std::clamp<long long>(right, clip.left, clip.right));
  r.top = static_cast<LONG>(std::clamp<long long>(top, clip.top, clip.bottom));
  r.bottom = static_cast<LONG>(std::clamp<long long>(bottom, clip.top, clip.bottom));
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void Canvas::Fill(const RECT& r, std::uint32_t pixel) {
  RECT c = Clipped(r.left, r.top, r.right, r.bottom);
  if (c.right <= c.left || c.bottom <= c.top) return;
  // Fill one row, then copy it: memcpy is much faster than a pixel loop.
  std::uint32_t* first = Row(c.top) + c.left;
  std::fill(first, first + (c.right - c.left), pixel);
  const std::size_t bytes = static_cast<std::size_t>(c.right - c.left) * sizeof(std::uint32_t);
  for (int y = c.top + 1; y < c.bottom; ++y) std::memcpy(Row(y) + c.left, first, bytes);
}

// Compares in 64 bits before narrowing y, so a far-off coordinate cannot wrap into the clip.
void Canvas::Plot(long long x, long long y, std::uint32_t pixel) {
  if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) return;
  Row(static_cast<int>(y))[x] = pixel;
}

std::optional<Canvas> OpenCanvas(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return std::nullopt;
  // For a DIB this also marks the surface as ahead of its rows, so merely opening a canvas counts
  // as drawing.
  Surface* surface = TargetSurface(hdc);
  if (!surface) return std::nullopt;
  Canvas canvas;
  canvas.dc = dc;
  canvas.surface = surface;
  canvas.origin = dc->origin;
  RECT bounds{0, 0, surface->width, surface->height};
  IntersectRect(&canvas.clip, &bounds, &dc->clip);
  return canvas;
}

std::optional<SourceView> OpenSource(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return std::nullopt;
  SourceView view;
  view.origin = dc->origin;
  if (dc->type != DeviceContext::Type::Memory) {
    view.surface = ScreenSource();
    if (!view.surface) return std::nullopt;
    return view;
  }
  Bitmap& bmp = *dc->bitmap;
  if (bmp.isDib && bmp.dibDirty) SyncDibToSurface(bmp);
  view.surface = &bmp.surface;
  return view;
}

const Brush* ResolveBrush(HBRUSH brush) {
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  // Small values are colour indices plus one, so 6 means index 5; they are sorted out before the
  // value is looked up as a handle.
  if (value >= 1 && value <= static_cast<std::uintptr_t>(COLOR_INFOBK) + 1) {
    return GetSysColorBrush(static_cast<int>(value) - 1);
  }
  if (Brush* live = LiveAs(brush, GdiKind::Brush)) return live;
  return nullptr;
}

}  // namespace platform::detail
