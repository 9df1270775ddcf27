// Device contexts: window, screen and memory contexts, their state stack,
// viewport origin and clipping.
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
  detail::ReplaceSelected(dc.brush, static_cast<HBRUSH>(detail::StockObject(WHITE_BRUSH)));
  detail::ReplaceSelected(dc.pen, static_cast<HPEN>(detail::StockObject(BLACK_PEN)));
  detail::ReplaceSelected(dc.font, static_cast<HFONT>(detail::StockObject(SYSTEM_FONT)));
}

}  // namespace detail

namespace {

}  // namespace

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
  return static_cast<int>(dc->saved.size());
}

namespace {

// A saved object may have been deleted since; fall back to the default then.
template <class T>
T* StillLive(T* saved, T* fallback) {
  return detail::LiveObject(saved) == saved ? saved : fallback;
}

void Restore(DeviceContext& dc, const DeviceContext::Saved& s) {
  dc.origin = s.origin;
  dc.clip = s.clip;
  dc.textColor = s.textColor;
  dc.bkColor = s.bkColor;
  dc.bkMode = s.bkMode;
  if (dc.type == DeviceContext::Type::Memory) {
    HBITMAP bmp = StillLive(s.bitmap, dc.defaultBitmap.get());
    if (bmp->selectedIn > 0 && bmp != dc.bitmap) bmp = dc.defaultBitmap.get();  // now held elsewhere
    detail::ReplaceSelected(dc.bitmap, bmp);
  }
  detail::ReplaceSelected(dc.brush, StillLive(s.brush, static_cast<HBRUSH>(detail::StockObject(WHITE_BRUSH))));
  detail::ReplaceSelected(dc.pen, StillLive(s.pen, static_cast<HPEN>(detail::StockObject(BLACK_PEN))));
  detail::ReplaceSelected(dc.font, StillLive(s.font, static_cast<HFONT>(detail::StockObject(SYSTEM_FONT))));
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
  dc->saved.resize(static_cast<size_t>(level - 1));
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return FALSE;
  if (old) *old = POINT{dc->origin.x - dc->baseOrigin.x, dc->origin.y - dc->baseOrigin.y};
  dc->origin = POINT{dc->baseOrigin.x + x, dc->baseOrigin.y + y};
  return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return 0;
  RECT r{left + dc->origin.x, top + dc->origin.y, right + dc->origin.x, bottom + dc->origin.y};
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
