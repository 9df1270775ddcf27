// Image lists: rows of equal-sized images, each with an optional mask, drawn
// into any device context.
#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/objects.h"
#include "platform/commctrl.h"
#include "platform/error.h"

namespace platform {

// The record behind an HIMAGELIST, whose value is the record's address. The cell size is fixed at
// creation, and each image holds cx * cy entries in both vectors.
struct ImageList {
  int cx = 0;
  int cy = 0;
  bool masked = false;
  // CLR_NONE leaves the target visible through transparent pixels; another colour is painted there
  // unless the draw style prevents it.
  COLORREF bkColor = CLR_NONE;
  // One cell per image: pixels 0x00RRGGBB and opaque flags, row by row.
  struct Image {
    std::vector<std::uint32_t> pixels;
    std::vector<bool> opaque;
  };
  std::vector<Image> images;
};

namespace {

constexpr std::uint32_t kMaskTransparent = 0xFFFFFF;  // white mask pixels let the target show

// Owns the lists. Handles are looked up as keys and not dereferenced first, so a destroyed or null
// one is simply not found. The map is built on first use.
std::map<ImageList*, std::unique_ptr<ImageList>>& Live() {
  static std::map<ImageList*, std::unique_ptr<ImageList>> lists;
  return lists;
}

ImageList* Lookup(HIMAGELIST handle) {
  auto it = Live().find(handle);
  if (it == Live().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return it->second.get();
}

const Surface* PixelsOf(HBITMAP bmp) {
  Bitmap* b = detail::LiveAs(bmp, GdiKind::Bitmap);
  if (!b) return nullptr;
  // A DIB with pending changes is synchronised first, or the cells would be cut from outdated
  // surface pixels.
  if (b->isDib && b->dibDirty) detail::SyncDibToSurface(*b);
  return &b->surface;
}

// Cuts the bitmap into cells; `transparent` decides per pixel for a masked list.
template <class IsTransparent>
int AddCells(ImageList& list, const Surface& image, IsTransparent transparent) {
  // Only whole cells count: a strip 50 wide with cx 16 gives 3 images and its last 2 columns are
  // dropped, as are rows below cy. Too small a bitmap fails before anything is added.
  const int count = image.width / list.cx;
  if (count <= 0 || image.height < list.cy) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  // Callers get the index of the first new image; the others follow it in order.
  const int first = static_cast<int>(list.images.size());
  for (int n = 0; n < count; ++n) {
    ImageList::Image cell;
    cell.pixels.reserve(static_cast<std::size_t>(list.cx) * list.cy);
    for (int y = 0; y < list.cy; ++y) {
      for (int x = 0; x < list.cx; ++x) {
        const int sx = n * list.cx + x;
        cell.pixels.push_back(image.at(sx, y));
        // An unmasked list never calls transparent, and all its pixels are opaque. The colour is
        // stored even for transparent pixels.
        cell.opaque.push_back(!list.masked || !transparent(sx, y));
      }
    }
    list.images.push_back(std::move(cell));
  }
  return first;
}

}  // namespace

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
  // A zero cell width would later be a divisor in AddCells.
  if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto list = std::make_unique<ImageList>();
  list->cx = cx;
  list->cy = cy;
  list->masked = (flags & ILC_MASK) != 0;
  list->images.reserve(static_cast<std::size_t>(initial));
  // Taken before the move, which leaves list empty.
  ImageList* handle = list.get();
  Live().emplace(handle, std::move(list));
  return handle;
}

BOOL ImageList_Destroy(HIMAGELIST handle) {
  if (!Lookup(handle)) return FALSE;
  // Erasing the entry also frees the list, so pointers from earlier lookups are dead after this.
  Live().erase(handle);
  return TRUE;
}

int ImageList_Add(HIMAGELIST handle, HBITMAP image, HBITMAP mask) {
  ImageList* list = Lookup(handle);
  if (!list) return -1;
  const Surface* pixels = PixelsOf(image);
  if (!pixels) return -1;
  const Surface* maskPixels = nullptr;
  // An unmasked list ignores the mask, even an invalid one.
  if (mask && list->masked) {
    maskPixels = PixelsOf(mask);
    if (!maskPixels) return -1;
  }
  return AddCells(*list, *pixels, [&](int x, int y) {
    // Without a mask, or where the mask is smaller than the image, pixels count as opaque.
    if (!maskPixels || !maskPixels->contains(x, y)) return false;
    // Only pure white is transparent; a nearly white 0xFEFEFE stays opaque.
    return maskPixels->at(x, y) == kMaskTransparent;
  });
}

int ImageList_AddMasked(HIMAGELIST handle, HBITMAP image, COLORREF key) {
  ImageList* list = Lookup(handle);
  if (!list) return -1;
  const Surface* pixels = PixelsOf(image);
  if (!pixels) return -1;
  // A COLORREF has red in its low byte, the stored pixels have it in the high one: RGB(255, 0, 0)
  // is 0x0000FF as a COLORREF and must be compared as 0xFF0000.
  const std::uint32_t keyPixel = PixelFromColorref(key);
  return AddCells(*list, *pixels, [&](int x, int y) { return pixels->at(x, y) == keyPixel; });
}

BOOL ImageList_Draw(HIMAGELIST handle, int index, HDC hdc, int x, int y, UINT style) {
  ImageList* list = Lookup(handle);
  if (!list) return FALSE;
  if (index < 0 || index >= static_cast<int>(list->images.size())) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  auto canvas = detail::OpenCanvas(hdc);
  if (!canvas) return FALSE;
  const ImageList::Image& cell = list->images[static_cast<std::size_t>(index)];
  const bool drawMask = (style & ILD_MASK) != 0;
  // The background is filled only in a normal draw with a colour set; otherwise transparent pixels
  // are skipped and the target stays.
  const bool fillMasked = !drawMask && !(style & ILD_TRANSPARENT) && list->bkColor != CLR_NONE;
  const std::uint32_t bk = PixelFromColorref(list->bkColor);
  for (int py = 0; py < list->cy; ++py) {
    for (int px = 0; px < list->cx; ++px) {
      // Same row-by-row order as in AddCells: with cx 16, column 3 of row 2 is entry 35.
      const std::size_t i = static_cast<std::size_t>(py) * list->cx + px;
      const long long tx = canvas->X(x + px);
      const long long ty = canvas->Y(y + py);
      if (drawMask) {
        // Opaque is black and transparent white, the convention ImageList_Add reads masks by.
        canvas->Plot(tx, ty, cell.opaque[i] ? 0x000000 : 0xFFFFFF);
      } else if (cell.opaque[i]) {
        canvas->Plot(tx, ty, cell.pixels[i]);
      } else if (fillMasked) {
        canvas->Plot(tx, ty, bk);
      }
    }
  }
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST handle) {
  ImageList* list = Lookup(handle);
  // An invalid handle gives 0, just like an empty list.
  return list ? static_cast<int>(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST handle, int* cx, int* cy) {
  ImageList* list = Lookup(handle);
  if (!list) return FALSE;
  // Both pointers are required, and neither is written when one is null.
  if (!cx || !cy) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *cx = list->cx;
  *cy = list->cy;
  return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST handle, int index) {
  ImageList* list = Lookup(handle);
  if (!list) return FALSE;
  // Has to come before the range check, which would reject -1.
  if (index == -1) {
    list->images.clear();
    return TRUE;
  }
  if (index < 0 || index >= static_cast<int>(list->images.size())) {
    SetLastError(ERROR_INVALID_INDEX);
    return FALSE;
  }
  // Later images move down by one: after removing index 1, the former 2 is the new 1, so indexes
  // held elsewhere shift too.
  list->images.erase(list->images.begin() + index);
  return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST handle, COLORREF color) {
  ImageList* list = Lookup(handle);
  // CLR_NONE is also the normal answer when no colour was set, so it does not prove a failure.
  if (!list) return CLR_NONE;
  return std::exchange(list->bkColor, color);
}

COLORREF ImageList_GetBkColor(HIMAGELIST handle) {
  ImageList* list = Lookup(handle);
  return list ? list->bkColor : CLR_NONE;
}

}  // namespace platform
