// Device contexts: window, screen and memory contexts, their state stack,
// viewport origin and clipping.
#include <algorithm>
#include <climits>

#include "gdi/gdi_internal.h"
#include "gdi/registry.h"
#include "gdi/stock.h"

namespace platform {

namespace {

// A memory context's own clip before any IntersectClipRect: unbounded, the
// selected bitmap's edges limit drawing.
constexpr RECT kUnboundedClip{INT_MIN / 4, INT_MIN / 4, INT_MAX / 4, INT_MAX / 4};

}  // namespace

namespace detail {

void SelectDefaults(DeviceContext& dc) {
  ReplaceSelected(dc.brush, static_cast<HBRUSH>(StockObject(WHITE_BRUSH)));
  ReplaceSelected(dc.pen, static_cast<HPEN>(StockObject(BLACK_PEN)));
  ReplaceSelected(dc.font, static_cast<HFONT>(StockObject(SYSTEM_FONT)));
}

}  // namespace detail

HDC CreateCompatibleDC(HDC hdc) {
  if (hdc && !detail::LiveDC(hdc)) return nullptr;
  auto dc = std::make_unique<DeviceContext>();
  dc->type = DeviceContext::Type::Memory;
  dc->clip = kUnboundedClip;
  dc->defaultBitmap = std::make_unique<Bitmap>();
  dc->defaultBitmap->stock = true;
  dc->defaultBitmap->surface = Surface(1, 1, 0);
  detail::ReplaceSelected(dc->bitmap, dc->defaultBitmap.get());
  detail::SelectDefaults(*dc);
  return detail::AdoptDC(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
  if (!detail::LiveDC(hdc)) return FALSE;
  detail::FreeDC(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return 0;
  dc->saved.push_back(DeviceContext::Saved{dc->origin, dc->clip, dc->bitmap, dc->brush, dc->pen, dc->font,
                                           dc->textColor, dc->bkColor, dc->bkMode});
  detail::HoldSaved(dc->saved.back());
  return static_cast<int>(dc->saved.size());
}

namespace {

void Restore(DeviceContext& dc, const DeviceContext::Saved& s) {
  dc.origin = s.origin;
  dc.clip = s.clip;
  dc.textColor = s.textColor;
  dc.bkColor = s.bkColor;
  dc.bkMode = s.bkMode;
  // The saved state holds its objects, so none of them was deleted meanwhile.
  if (dc.type == DeviceContext::Type::Memory) detail::ReplaceSelected(dc.bitmap, s.bitmap);
  detail::ReplaceSelected(dc.brush, s.brush);
  detail::ReplaceSelected(dc.pen, s.pen);
  detail::ReplaceSelected(dc.font, s.font);
}

}  // namespace

BOOL RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return FALSE;
  const int depth = static_cast<int>(dc->saved.size());
  const int level = saved < 0 ? depth + saved + 1 : saved;  // negative: relative to the latest
  if (level < 1 || level > depth) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Restore(*dc, dc->saved[static_cast<size_t>(level - 1)]);
  while (static_cast<int>(dc->saved.size()) >= level) {
    detail::DropSaved(dc->saved.back());
    dc->saved.pop_back();
  }
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = POINT{dc->origin.x - dc->baseOrigin.x, dc->origin.y - dc->baseOrigin.y};
  // Kept within the unbounded clip's range so that no later sum overflows.
  auto shifted = [](LONG base, int by) {
    return static_cast<LONG>(
        std::clamp<long long>(static_cast<long long>(base) + by, INT_MIN / 2, INT_MAX / 2));
  };
  dc->origin = POINT{shifted(dc->baseOrigin.x, x), shifted(dc->baseOrigin.y, y)};
  return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return 0;
  // In 64 bits, then limited to what a clip can hold: far-off logical values must not overflow.
  auto target = [](long long v, LONG origin) {
    return static_cast<LONG>(std::clamp<long long>(v + origin, kUnboundedClip.left, kUnboundedClip.right));
  };
  RECT r{target(left, dc->origin.x), target(top, dc->origin.y), target(right, dc->origin.x),
         target(bottom, dc->origin.y)};
  RECT out{};
  IntersectRect(&out, &dc->clip, &r);
  dc->clip = out;
  return IsRectEmpty(&out) ? NULLREGION : SIMPLEREGION;
}

namespace detail {

void IntersectDCClipScreen(HDC hdc, const RECT& screenRect) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return;
  RECT out{};
  IntersectRect(&out, &dc->clip, &screenRect);
  dc->clip = out;
}

Surface* TargetSurface(HDC hdc) {
  DeviceContext* dc = LiveDC(hdc);
  if (!dc) return nullptr;
  if (dc->type != DeviceContext::Type::Memory) return ScreenTarget();
  Bitmap& bmp = *dc->bitmap;
  if (bmp.isDib) {
    if (bmp.dibDirty) SyncDibToSurface(bmp);
    bmp.surfaceAhead = true;
  }
  return &bmp.surface;
}

}  // namespace detail

}  // namespace platform
