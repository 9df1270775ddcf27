// A font at one pixel size: its metrics and its glyph cache.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi.h"
#include "text/font_files.h"

namespace platform {

namespace text {

// A rendered glyph: whole-pixel advance and a grey coverage bitmap placed
// relative to the pen position on the baseline.
struct Glyph {
  int advance = 0;
  int left = 0;  // from the pen to the bitmap's left column
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // rows * width, 0 = none, 255 = full
};

// One FreeType face opened at the font's pixel size.
class SizedFace {
 public:
  static std::unique_ptr<SizedFace> Open(const FontFile& file, int emPixels);
  ~SizedFace();
  SizedFace(const SizedFace&) = delete;
  SizedFace& operator=(const SizedFace&) = delete;

  FT_Face get() const { return face_; }
  bool SetPixelSize(int emPixels);
  bool HasChar(char32_t ch) const { return FT_Get_Char_Index(face_, ch) != 0; }
  // Hinted, rendered glyph of the character (the face's missing-glyph box when
  // it has none).
  Glyph Render(char32_t ch) const;

 private:
  struct Key {};  // only Open makes one
 public:
  SizedFace(Key, std::shared_ptr<FtLibrary> lib, FT_Face face, const FontFile& file)
      : lib_(std::move(lib)), face_(face), file_(file) {}

 private:
  std::shared_ptr<FtLibrary> lib_;
  FT_Face face_;
  FontFile file_;
};

}  // namespace text

// The rasteriser state behind a font record. Shared by every font created
// from the same description, so the glyph cache survives create/delete cycles.
struct FontFace {
  // Opens the face for the description; null with the last error set.
  static std::shared_ptr<FontFace> Create(const LOGFONT& desc);

  const TEXTMETRIC& Metrics() const { return metrics_; }
  int Ascent() const { return metrics_.tmAscent; }
  int Height() const { return metrics_.tmHeight; }
  int EmPixels() const { return emPixels_; }

  // The glyph for a character, drawn from a fallback face when this one
  // lacks it. Rendered once, then cached.
  const text::Glyph& GlyphFor(char32_t ch);
  int Advance(char32_t ch) { return GlyphFor(ch).advance; }
  // Whether the main face itself has the character (no fallback).
  bool MainFaceHas(char32_t ch) const { return main_->HasChar(ch); }

 private:
  struct Key {};  // only Create makes one
 public:
  explicit FontFace(Key) {}

 private:
  text::Glyph RenderUncached(char32_t ch);
  void ComputeMetrics(const LOGFONT& desc, LONG height);
  void ComputeWidths();

  text::FontRequest request_;
  int emPixels_ = 0;
  TEXTMETRIC metrics_;
  std::unique_ptr<text::SizedFace> main_;
  std::map<std::pair<std::string, int>, std::unique_ptr<text::SizedFace>> fallbacks_;
  std::unordered_map<char32_t, text::Glyph> glyphs_;
  static constexpr char32_t kFastRange = 0x800;
  std::array<const text::Glyph*, kFastRange> fast_{};  // pointers into glyphs_ (stable nodes)
};

}  // namespace platform
