// The drawing objects behind the handles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/surface.h"

namespace platform {

enum class GdiKind { Brush = 1, Pen = 2, Bitmap = 7, Font = 6 };

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
  bool stock = false;  // stock objects are never deleted
  int selectedIn = 0;  // number of device contexts holding it; such objects are not deleted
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
  bool surfaceAhead = false;  // drawn into since the rows were last refreshed
};

struct FontFace;  // the text module's rasteriser state

// The stock system font is created here with a null face; the text module
// resolves a face from `desc` on first use.
struct Font : GdiObject {
  Font() : GdiObject(GdiKind::Font) {}
  LOGFONT desc;
  std::shared_ptr<FontFace> face;
};

// A device context draws into a window's part of the screen or into the
// bitmap selected into a memory context.
struct DeviceContext {
  enum class Type { Window, Memory, Screen } type = Type::Memory;
  HWND window = nullptr;  // window contexts
  bool fromBeginPaint = false;
  POINT origin;              // target pixel of logical (0, 0)
  POINT baseOrigin;          // target pixel of device (0, 0); the viewport origin is relative to it
  RECT clip;                 // target coordinates; drawing never leaves it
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
// The surface a context draws into (the screen, or its selected bitmap's
// pixels), null for a bad handle. Callers are about to draw: a window or
// screen context marks the screen dirty, a DIB target is brought up to date
// with its rows first.
Surface* TargetSurface(HDC hdc);
// Makes a DIB's surface agree with its rewritable rows (after a program wrote them).
void SyncDibToSurface(Bitmap& bmp);

// Registry of live objects. Adopt takes ownership and returns the handle;
// DeleteObject frees it. Lookups return null for a handle that is not live.
GdiObject* AdoptObject(std::unique_ptr<GdiObject> obj);
template <class T>
T* Adopt(std::unique_ptr<T> obj) {
  return static_cast<T*>(AdoptObject(std::move(obj)));
}
// LiveObject also knows the default bitmaps of memory contexts (stock-like).
GdiObject* LiveObject(const void* handle);
// The live context, or null with ERROR_INVALID_HANDLE set.
DeviceContext* LiveDC(HDC hdc);
// A live object of the given kind, or null with ERROR_INVALID_HANDLE set.
template <class T>
T* LiveAs(T* handle, GdiKind kind) {
  GdiObject* obj = LiveObject(handle);
  if (!obj || obj->kind != kind) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return static_cast<T*>(obj);
}
// Puts `next` into a context's slot, keeping the selection counts right;
// returns what the slot held.
template <class T>
T* ReplaceSelected(T*& slot, T* next) {
  T* prev = slot;
  if (next) ++next->selectedIn;
  if (prev) --prev->selectedIn;
  slot = next;
  return prev;
}
}  // namespace detail

}  // namespace platform
