/*
 * Opens a font file through FreeType at one pixel size and turns glyph indices into bitmaps,
 * either 8-bit coverage or premultiplied colour. Open applies size and slant to the FT_Face;
 * RenderIndex then loads each glyph into that face's single slot and copies it out before the next
 * load overwrites it. Outline faces take the size directly, while bitmap-only faces settle on a
 * strike and leave a scale factor for RenderIndex. ShapingFont creates a HarfBuzz font over the
 * same face on first use and keeps it, so a later resize of an outline face has to be announced to
 * it.
 */
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "text/font_face.h"

#include FT_SYNTHESIS_H

namespace platform::text {

namespace {

// Slant of a synthetic oblique, as a 16.16 shear (about 12 degrees).
constexpr FT_Fixed kObliqueShear = 0x3666;

// The load flags of every outline glyph, and of HarfBuzz's advances, so that
// shaped and unshaped text advance alike.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

// The output is tightly packed, top row first, one byte per pixel. A pixel mode other than gray or
// mono leaves the zeros from assign, so the glyph has its size but draws nothing.
void CopyCoverage(const FT_Bitmap& bitmap, Glyph& out) {
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < out.rows; ++y) {
    // A negative pitch means the rows are stored bottom up: of 3 rows, output row 0 then reads
    // stored row 2.
    const int srcRow = bitmap.pitch >= 0 ? y : out.rows - 1 - y;
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(srcRow) * pitch;
    std::uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * out.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(dst, src, static_cast<size_t>(out.width));
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      // Mono rows hold eight pixels per byte, high bit first: x = 10 tests byte 1 with mask 0x20.
      for (int x = 0; x < out.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
}

// A premultiplied BGRA bitmap averaged down (or repeated up) by `scale`.
void CopyColor(const FT_Bitmap& bitmap, double scale, Glyph& out) {
  const int sw = static_cast<int>(bitmap.width), sh = static_cast<int>(bitmap.rows);
  out.width = std::max(1, static_cast<int>(std::lround(sw * scale)));
  out.rows = std::max(1, static_cast<int>(std::lround(sh * scale)));
  out.color.assign(static_cast<size_t>(out.width) * out.rows, 0);
  const int pitch = std::abs(bitmap.pitch);
  auto source = [&](int x, int y) {
    const int row = bitmap.pitch >= 0 ? y : sh - 1 - y;
    return bitmap.buffer + static_cast<ptrdiff_t>(row) * pitch + x * 4;
  };
  for (int y = 0; y < out.rows; ++y) {
    // Each output pixel covers a box of source pixels, at least one wide. Shrinking 5 rows to 2
    // gives boxes 0..1 and 2..4; growing 2 rows to 4 makes output row 1 read source row 0 again.
    const int y0 = y * sh / out.rows, y1 = std::max(y0 + 1, (y + 1) * sh / out.rows);
    for (int x = 0; x < out.width; ++x) {
      const int x0 = x * sw / out.width, x1 = std::max(x0 + 1, (x + 1) * sw / out.width);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const unsigned char* p = source(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1. Premultiplied
      // channels can be averaged independently, with no weighting by alpha.
      const unsigned b = (sum[0] + n / 2) / n, g = (sum[1] + n / 2) / n, r = (sum[2] + n / 2) / n,
                     a = (sum[3] + n / 2) / n;
      out.color[static_cast<size_t>(y) * out.width + x] = (a << 24) | (r << 16) | (g << 8) | b;
    }
  }
}

}  // namespace

std::unique_ptr<SizedFace> SizedFace::Open(const FontFile& file, int emPixels) {
  auto lib = SharedFtLibrary();
  if (!lib->ok()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib->get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  // From here the object's destructor releases the face, so the later failure returns need no
  // cleanup of their own.
  auto sized = std::make_unique<SizedFace>(Key{}, std::move(lib), face, file);
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return nullptr;
  if (emPixels > 0 && !sized->SetPixelSize(emPixels)) return nullptr;
  if (file.oblique) {
    // Shifts x by 0x3666 / 0x10000, about 0.21, of the height: a point 100 above the baseline
    // moves about 21 to the right. FreeType applies it on later glyph loads.
    FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
  }
  return sized;
}

SizedFace::~SizedFace() {
  // The HarfBuzz font holds its own reference to the face, so both this one and the one from Open
  // must be dropped.
  if (hb_) hb_font_destroy(hb_);
  FT_Done_Face(face_);
}

bool SizedFace::SetPixelSize(int emPixels) {
  emPixels_ = emPixels;
  const bool ok = FT_IS_SCALABLE(face_) ? FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emPixels)) == 0
                                        : SelectStrike(emPixels);
  // HarfBuzz caches scale and metrics from the face; without this call, shaping would go on using
  // the old size.
  if (ok && hb_ && FT_IS_SCALABLE(face_)) hb_ft_font_changed(hb_);
  return ok;
}

// A bitmap-only face (colour emoji) has fixed strikes: the smallest one at
// least as large as the em, drawn scaled to it.
bool SizedFace::SelectStrike(int emPixels) {
  if (face_->num_fixed_sizes <= 0) return false;
  int best = -1;
  for (int i = 0; i < face_->num_fixed_sizes; ++i) {
    const FT_Pos ppem = face_->available_sizes[i].y_ppem;
    if (best < 0) {
      best = i;
      continue;
    }
    const FT_Pos have = face_->available_sizes[best].y_ppem;
    // Both sides are in 1/64 pixel. For an em of 32 and strikes 20, 109 and 64, the choice moves
    // from 20 to 109 to 64; for an em of 128 none is big enough and the largest, 109, wins.
    const bool bigEnough = ppem >= emPixels * 64, haveBigEnough = have >= emPixels * 64;
    if ((bigEnough && (!haveBigEnough || ppem < have)) || (!bigEnough && !haveBigEnough && ppem > have))
      best = i;
  }
  if (FT_Select_Size(face_, best) != 0) return false;
  const double ppem = face_->available_sizes[best].y_ppem / 64.0;
  // An em of 32 on a 64-pixel strike gives 0.5.
  bitmapScale_ = ppem > 0 ? emPixels / ppem : 1.0;
  return true;
}

hb_font_t* SizedFace::ShapingFont() {
  if (hb_) return hb_;
  if (FT_IS_SCALABLE(face_)) {
    hb_ = hb_ft_font_create_referenced(face_);
    hb_ft_font_set_load_flags(hb_, kLoadFlags);
  } else {
    // HarfBuzz's own metrics, scaled to the em the strike is drawn at.
    hb_face_t* face = hb_ft_face_create_referenced(face_);
    hb_ = hb_font_create(face);
    // The font took its own reference to the HarfBuzz face, so the local one can go.
    hb_face_destroy(face);
    hb_font_set_scale(hb_, emPixels_ * 64, emPixels_ * 64);
  }
  // HarfBuzz reports failure with its shared empty font instead of null. Turning that into null
  // lets callers test for it, and the next call tries again.
  if (hb_ == hb_font_get_empty()) {
    hb_font_destroy(hb_);
    hb_ = nullptr;
  }
  return hb_;
}

Glyph SizedFace::RenderIndex(FT_UInt index) const {
  Glyph out;
  const bool color = FT_HAS_COLOR(face_);
  if (FT_Load_Glyph(face_, index, kLoadFlags | (color ? FT_LOAD_COLOR : 0)) != 0) return out;
  FT_GlyphSlot slot = face_->glyph;
  // Done while an outline glyph is still an outline, so the rendered bitmap has the heavier
  // strokes.
  if (file_.embolden) FT_GlyphSlot_Embolden(slot);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
    const double scale = FT_IS_SCALABLE(face_) ? 1.0 : bitmapScale_;
    out.advance = static_cast<int>(std::lround(slot->advance.x / 64.0 * scale));
    out.left = static_cast<int>(std::lround(slot->bitmap_left * scale));
    out.top = static_cast<int>(std::lround(slot->bitmap_top * scale));
    CopyColor(slot->bitmap, scale, out);
    return out;
  }
  // Whole pixels, so that extents add up exactly.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  CopyCoverage(slot->bitmap, out);
  return out;
}

}  // namespace platform::text
