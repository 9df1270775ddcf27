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

struct hb_font_t;

namespace platform {

namespace text {

// A rendered glyph: whole-pixel advance and a grey coverage bitmap (or, for
// a colour emoji, premultiplied 0xAARRGGBB pixels) placed relative to the pen
// position on the baseline.
struct Glyph {
  int advance = 0;
  int left = 0;  // from the pen to the bitmap's left column
  int top = 0;   // from the baseline up to the bitmap's top row
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // rows * width, 0 = none, 255 = full
  std::vector<std::uint32_t> color;    // rows * width when the glyph has its own colours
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
  bool HasColor() const { return FT_HAS_COLOR(face_); }
  // Hinted, rendered glyph of the character (the face's missing-glyph box when
  // it has none).
  Glyph Render(char32_t ch) const { return RenderIndex(FT_Get_Char_Index(face_, ch)); }
  // The same for a glyph index, as the shaper names glyphs.
  Glyph RenderIndex(FT_UInt index) const;
  // The HarfBuzz font over this face, positions in 26.6 pixels at the face's
  // size, advances hinted as Render's. Null when HarfBuzz cannot take it.
  hb_font_t* ShapingFont();

 private:
  struct Key {};  // only Open makes one
 public:
  SizedFace(Key, std::shared_ptr<FtLibrary> lib, FT_Face face, const FontFile& file)
      : lib_(std::move(lib)), face_(face), file_(file) {}

 private:
  bool SelectStrike(int emPixels);

  std::shared_ptr<FtLibrary> lib_;
  FT_Face face_;
  FontFile file_;
  int emPixels_ = 0;
  double bitmapScale_ = 1.0;  // a bitmap-only face's strike scaled to the em
  hb_font_t* hb_ = nullptr;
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
  // Distinct for every face the process opens, so caches keyed by it never
  // mistake a new face at an old address for the old one.
  std::uint64_t Serial() const { return serial_; }

  // The glyph for a character, drawn from a fallback face when this one
  // lacks it. Rendered once, then cached.
  const text::Glyph& GlyphFor(char32_t ch);
  int Advance(char32_t ch) { return GlyphFor(ch).advance; }
  // Whether the main face itself has the character (no fallback).
  bool MainFaceHas(char32_t ch) const { return main_->HasChar(ch); }

  // Faces by slot for shaped text: 0 is the main face, others are fallbacks.
  // The slot whose face draws a whole cluster of characters.
  int SlotForCluster(const char32_t* chars, size_t count);
  text::SizedFace& Slot(int slot) { return slot == 0 ? *main_ : *extra_[static_cast<size_t>(slot - 1)]; }
  // A glyph of a slot's face by index, rendered once, then cached.
  const text::Glyph& GlyphAt(int slot, unsigned index);

 private:
  struct Key {};  // only Create makes one
 public:
  explicit FontFace(Key) {}

 private:
  text::Glyph RenderUncached(char32_t ch);
  int SlotOf(const text::FontFile& file);  // -1 when it cannot be opened
  int EmojiSlot();
  void ComputeMetrics(const LOGFONT& desc, LONG height);
  void ComputeWidths();

  text::FontRequest request_;
  std::uint64_t serial_ = 0;
  int emPixels_ = 0;
  TEXTMETRIC metrics_;
  std::unique_ptr<text::SizedFace> main_;
  std::map<std::pair<std::string, int>, std::unique_ptr<text::SizedFace>> fallbacks_;
  std::map<std::pair<std::string, int>, int> slots_;  // fallback files opened for shaped text
  std::vector<std::unique_ptr<text::SizedFace>> extra_;
  int emojiSlot_ = -2;  // not looked for yet
  std::unordered_map<char32_t, text::Glyph> glyphs_;
  std::unordered_map<std::uint64_t, text::Glyph> indexed_;  // slot << 32 | glyph index
  static constexpr char32_t kFastRange = 0x800;
  std::array<const text::Glyph*, kFastRange> fast_{};  // pointers into glyphs_ (stable nodes)
};

}  // namespace platform
