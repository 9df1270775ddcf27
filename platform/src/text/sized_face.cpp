#include <cstdlib>
#include <cstring>

#include "text/font_face.h"

#include FT_SYNTHESIS_H

namespace platform::text {

namespace {

// Slant of a synthetic oblique, as a 16.16 shear (about 12 degrees).
constexpr FT_Fixed kObliqueShear = 0x3666;

void CopyCoverage(const FT_Bitmap& bitmap, Glyph& out) {
  out.width = static_cast<int>(bitmap.width);
  out.rows = static_cast<int>(bitmap.rows);
  out.coverage.assign(static_cast<size_t>(out.width) * out.rows, 0);
  const int pitch = std::abs(bitmap.pitch);
  for (int y = 0; y < out.rows; ++y) {
    const int srcRow = bitmap.pitch >= 0 ? y : out.rows - 1 - y;
    const unsigned char* src = bitmap.buffer + static_cast<ptrdiff_t>(srcRow) * pitch;
    std::uint8_t* dst = out.coverage.data() + static_cast<size_t>(y) * out.width;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      std::memcpy(dst, src, static_cast<size_t>(out.width));
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      for (int x = 0; x < out.width; ++x) dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
    }
  }
}

}  // namespace

std::unique_ptr<SizedFace> SizedFace::Open(const FontFile& file, int emPixels) {
  auto lib = SharedFtLibrary();
  if (!lib->ok()) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(lib->get(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  auto sized = std::make_unique<SizedFace>(Key{}, std::move(lib), face, file);
  if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) return nullptr;
  if (emPixels > 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels)) != 0) return nullptr;
  if (file.oblique) {
    FT_Matrix shear{0x10000, kObliqueShear, 0, 0x10000};
    FT_Set_Transform(face, &shear, nullptr);
  }
  return sized;
}

SizedFace::~SizedFace() {
  FT_Done_Face(face_);
}

bool SizedFace::SetPixelSize(int emPixels) {
  return FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(emPixels)) == 0;
}

Glyph SizedFace::Render(char32_t ch) const {
  Glyph out;
  const FT_UInt index = FT_Get_Char_Index(face_, ch);
  if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return out;
  FT_GlyphSlot slot = face_->glyph;
  if (file_.embolden) FT_GlyphSlot_Embolden(slot);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return out;
  // Whole pixels, so that extents add up exactly.
  out.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  CopyCoverage(slot->bitmap, out);
  return out;
}

}  // namespace platform::text
