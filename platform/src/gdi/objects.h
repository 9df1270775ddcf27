// The drawing objects behind the handles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi.h"
#include "platform/surface.h"

namespace platform {

enum class GdiKind { Brush = 1, Pen = 2, Bitmap = 7, Font = 6 };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;   // stock objects are never deleted
  int selectedIn = 0;   // number of device contexts holding it; such objects are not deleted
};

struct Brush : GdiObject {
  Brush() : GdiObject(GdiKind::Brush) {}
  COLORREF color = 0;
  bool null = false;  // the null brush paints nothing
};

struct Pen : GdiObject {
  Pen() : GdiObject(GdiKind::Pen) {}
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

// Pixels live in `surface` (0x00RRGGBB). A device-independent bitmap also
// keeps its file-order rows in `dib` (bottom-up BGR, rows padded to 4 bytes),
// which a program may rewrite through the pointer GetObject hands out;
// GetObject marks it dirty and the next blit from it refreshes `surface`.
struct Bitmap : GdiObject {
  Bitmap() : GdiObject(GdiKind::Bitmap) {}
  Surface surface;
  bool isDib = false;
  std::vector<std::uint8_t> dib;
  bool dibDirty = false;
};

struct FontFace;  // the text module's rasteriser state

struct Font : GdiObject {
  Font() : GdiObject(GdiKind::Font) {}
  LOGFONT desc;
  std::shared_ptr<FontFace> face;
};

// A device context draws into a window's part of the screen or into the
// bitmap selected into a memory context.
struct DeviceContext {
  enum class Type { Window, Memory, Screen } type = Type::Memory;
  HWND window = nullptr;   // window contexts
  bool fromBeginPaint = false;
  POINT origin;            // target pixel of logical (0, 0)
  RECT clip;               // target coordinates; drawing never leaves it
  HBITMAP bitmap = nullptr;  // memory contexts: the selected bitmap (a 1x1 default at creation)
  std::unique_ptr<Bitmap> defaultBitmap;
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  POINT penPos;
  struct Saved {
    POINT origin;
    RECT clip;
    HBITMAP bitmap;
    HBRUSH brush;
    HPEN pen;
    HFONT font;
    COLORREF textColor, bkColor;
    int bkMode;
  };
  std::vector<Saved> saved;
};

namespace detail {
// The surface a context draws into (the screen, or its selected bitmap's pixels).
Surface* TargetSurface(HDC hdc);
// Makes a DIB's surface agree with its rewritable rows (after a program wrote them).
void SyncDibToSurface(Bitmap& bmp);
}  // namespace detail

}  // namespace platform
