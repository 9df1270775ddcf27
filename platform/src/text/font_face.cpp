#include "text/font_face.h"

#include <algorithm>
#include <cmath>

#include FT_TRUETYPE_TABLES_H

#include "platform/error.h"
#include "text/utf16.h"

namespace platform {

namespace {

constexpr int kDefaultCellHeight = 12;
constexpr int kMaxPixelHeight = 1024;  // keeps a wild height from allocating huge glyphs

std::u16string FaceName(const LOGFONT& desc) {
  std::u16string name;
  for (WCHAR c : desc.lfFaceName) {
    if (c == 0) break;
    name.push_back(c);
  }
  return name;
}

// Design ascent and descent in font units: the Windows metrics of the OS/2
// table where present, as the handheld's own fonts measure their cells.
std::pair<double, double> DesignExtents(FT_Face face) {
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
    return {os2->usWinAscent, os2->usWinDescent};
  if (face->ascender - face->descender > 0) return {face->ascender, -face->descender};
  return {face->units_per_EM * 0.8, face->units_per_EM * 0.2};
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Create(const LOGFONT& desc) {
  static std::uint64_t serials = 0;
  auto face = std::make_shared<FontFace>(Key{});
  face->serial_ = ++serials;
  face->request_.family = text::Utf8FromUtf16(FaceName(desc));
  face->request_.bold = desc.lfWeight >= 600;
  face->request_.italic = desc.lfItalic != 0;
  auto file = text::MatchFontFile(face->request_);
  if (!file) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  face->main_ = text::SizedFace::Open(*file, 0);
  if (face->main_ && face->main_->get()->units_per_EM == 0 && !face->request_.family.empty()) {
    // A bitmap-only face (colour emoji) cannot size a cell: the text is set
    // in sans-serif, and the named face still serves as a fallback.
    text::FontRequest plain = face->request_;
    plain.family.clear();
    if (auto other = text::MatchFontFile(plain)) face->main_ = text::SizedFace::Open(*other, 0);
  }
  if (!face->main_ || face->main_->get()->units_per_EM == 0) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  const LONG h = desc.lfHeight == 0 ? kDefaultCellHeight
                                    : std::clamp<LONG>(desc.lfHeight, -kMaxPixelHeight, kMaxPixelHeight);
  face->ComputeMetrics(desc, h);
  if (!face->main_->SetPixelSize(face->emPixels_)) {
    SetLastError(ERROR_BAD_FORMAT);
    return nullptr;
  }
  face->ComputeWidths();
  return face;
}

void FontFace::ComputeMetrics(const LOGFONT& desc, LONG height) {
  FT_Face ft = main_->get();
  const double upem = ft->units_per_EM;
  const auto [asc, dsc] = DesignExtents(ft);
  if (height > 0) {
    // A cell height: the em is what makes ascent + descent that tall.
    emPixels_ = std::max(1, static_cast<int>(std::lround(height * upem / (asc + dsc))));
    metrics_.tmHeight = height;
    metrics_.tmAscent = static_cast<LONG>(std::lround(height * asc / (asc + dsc)));
  } else {
    emPixels_ = static_cast<int>(-height);
    metrics_.tmAscent = static_cast<LONG>(std::lround(asc * emPixels_ / upem));
    metrics_.tmHeight = metrics_.tmAscent + static_cast<LONG>(std::lround(dsc * emPixels_ / upem));
  }
  metrics_.tmDescent = metrics_.tmHeight - metrics_.tmAscent;
  metrics_.tmInternalLeading = std::max<LONG>(0, metrics_.tmHeight - emPixels_);
  metrics_.tmExternalLeading = 0;
  metrics_.tmWeight = desc.lfWeight == 0 ? FW_NORMAL : desc.lfWeight;
}

void FontFace::ComputeWidths() {
  // The average over the Latin letters, as dialog units are derived from it.
  int sum = 0;
  for (char32_t c = 'a'; c <= 'z'; ++c) sum += Advance(c) + Advance(c - 'a' + 'A');
  metrics_.tmAveCharWidth = (sum + 26) / 52;
  FT_Face ft = main_->get();
  metrics_.tmMaxCharWidth = static_cast<LONG>((ft->size->metrics.max_advance + 63) >> 6);
}

const text::Glyph& FontFace::GlyphFor(char32_t ch) {
  if (ch < kFastRange && fast_[ch]) return *fast_[ch];
  auto it = glyphs_.find(ch);
  if (it == glyphs_.end()) it = glyphs_.emplace(ch, RenderUncached(ch)).first;
  if (ch < kFastRange) fast_[ch] = &it->second;
  return it->second;
}

text::Glyph FontFace::RenderUncached(char32_t ch) {
  // Control characters are in no face; their box comes from the main face.
  if (main_->HasChar(ch) || ch < 0x20) return main_->Render(ch);
  if (auto file = text::FallbackFontFile(request_, ch)) {
    auto key = std::make_pair(file->path, file->index);
    auto it = fallbacks_.find(key);
    if (it == fallbacks_.end()) it = fallbacks_.emplace(key, text::SizedFace::Open(*file, emPixels_)).first;
    if (it->second && it->second->HasChar(ch)) return it->second->Render(ch);
  }
  return main_->Render(ch);
}

namespace {

// Characters that only steer shaping and need no glyph of their own.
bool Ignorable(char32_t ch) {
  return ch < 0x20 || ch == 0x200C || ch == 0x200D || (ch >= 0xFE00 && ch <= 0xFE0F) ||
         (ch >= 0xE0020 && ch <= 0xE007F) || (ch >= 0xE0100 && ch <= 0xE01EF);
}

// Clusters to be drawn from a colour emoji face when there is one.
bool WantsEmoji(const char32_t* chars, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const char32_t ch = chars[i];
    if (ch == 0xFE0F || (ch >= 0x1F000 && ch <= 0x1FAFF) || (ch >= 0xE0020 && ch <= 0xE007F)) return true;
  }
  return false;
}

}  // namespace

int FontFace::SlotOf(const text::FontFile& file) {
  const auto key = std::make_pair(file.path, file.index);
  if (auto it = slots_.find(key); it != slots_.end()) return it->second;
  auto face = text::SizedFace::Open(file, emPixels_);
  int slot = -1;
  if (face) {
    extra_.push_back(std::move(face));
    slot = static_cast<int>(extra_.size());
  }
  slots_.emplace(key, slot);
  return slot;
}

int FontFace::EmojiSlot() {
  if (emojiSlot_ != -2) return emojiSlot_;
  emojiSlot_ = -1;
  if (auto file = text::EmojiFontFile()) {
    const int slot = SlotOf(*file);
    if (slot > 0 && Slot(slot).HasColor()) emojiSlot_ = slot;
  }
  return emojiSlot_;
}

int FontFace::SlotForCluster(const char32_t* chars, size_t count) {
  size_t base = 0;
  while (base < count && Ignorable(chars[base])) ++base;
  if (base == count) return 0;
  if (WantsEmoji(chars, count)) {
    const int slot = EmojiSlot();
    if (slot > 0 && Slot(slot).HasChar(chars[base])) return slot;
  }
  size_t missing = count;
  for (size_t i = base; i < count && missing == count; ++i)
    if (!Ignorable(chars[i]) && !main_->HasChar(chars[i])) missing = i;
  if (missing == count) return 0;
  // The face fontconfig offers for the first character the main face lacks;
  // what it lacks in turn is drawn as its missing-glyph box.
  if (auto file = text::FallbackFontFile(request_, chars[missing])) {
    const int slot = SlotOf(*file);
    if (slot > 0 && Slot(slot).HasChar(chars[missing])) return slot;
  }
  return 0;
}

const text::Glyph& FontFace::GlyphAt(int slot, unsigned index) {
  const std::uint64_t key = (static_cast<std::uint64_t>(slot) << 32) | index;
  auto it = indexed_.find(key);
  if (it == indexed_.end()) it = indexed_.emplace(key, Slot(slot).RenderIndex(index)).first;
  return it->second;
}

}  // namespace platform
