/*
 * Turns text that cannot be drawn one character at a time into positioned glyphs, grouped in
 * clusters from left to right. NeedsShaping screens the text, and Shape answers from a small cache
 * or runs a Shaper over the whole line. The Shaper decodes the text, marks clusters, finds levels
 * and scripts, cuts the line into items, shapes each item and assembles the results. Its passes
 * share arrays indexed by character, so Decode must come first and Itemize after the passes that
 * fill clusters, levels and scripts. Results go back to UTF-16 units only in Assemble, through
 * unitOf_.
 */
#include "text/shaping.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "text/font_face.h"
#include "text/utf16.h"

namespace platform::text {

namespace {

// Both ends are inclusive. PlainAbove searches kPlain by halves, so the ranges there must stay
// sorted and must not overlap.
struct Range {
  char32_t first, last;
};

// Blocks whose characters need no joining, no mark placement and no
// reordering: drawn one character at a time exactly as before shaping.
constexpr Range kPlain[] = {
    {0x0000, 0x02FF}, {0x0370, 0x0482}, {0x048A, 0x058F}, {0x1D00, 0x1DBF}, {0x1E00, 0x1FFF},
    {0x2010, 0x2027}, {0x2030, 0x205F}, {0x2070, 0x20CF}, {0x2100, 0x2319}, {0x231C, 0x23E8},
    {0x2400, 0x25FF}, {0x2800, 0x28FF}, {0x2E80, 0x3029}, {0x3030, 0x3098}, {0x309B, 0x9FFF},
    {0xA000, 0xA4CF}, {0xAC00, 0xD7A3}, {0xE000, 0xF8FF}, {0xF900, 0xFAFF}, {0xFF01, 0xFFEF},
    {0xFFFD, 0xFFFD},
};

}  // namespace

bool PlainAbove(char32_t ch) {
  // Finds the first range that starts after the character, then tests the one before it. U+0416
  // lands on 0x0370-0x0482 and is plain; U+0301 lands on 0x0000-0x02FF, lies past its end and is
  // not.
  const auto it = std::upper_bound(std::begin(kPlain), std::end(kPlain), ch,
                                   [](char32_t c, const Range& r) { return c < r.first; });
  return it != std::begin(kPlain) && ch <= std::prev(it)->last;
}

namespace {

constexpr char32_t kZwj = 0x200D;

bool RegionalIndicator(char32_t ch) {
  return ch >= 0x1F1E6 && ch <= 0x1F1FF;
}

// Whether `ch` joins the cluster before it: marks, joiners, variation
// selectors, skin tones, tag sequences, the second of a flag's pair.
bool Continues(hb_unicode_funcs_t* ufuncs, char32_t prev, char32_t ch, int indicatorsBefore) {
  // A joiner binds on both sides, so emoji linked by it stay in one cluster.
  if (prev == kZwj || ch == kZwj) return true;
  if ((ch >= 0xFE00 && ch <= 0xFE0F) || (ch >= 0xE0100 && ch <= 0xE01EF)) return true;
  if ((ch >= 0x1F3FB && ch <= 0x1F3FF) || (ch >= 0xE0020 && ch <= 0xE007F)) return true;
  if (RegionalIndicator(ch) && indicatorsBefore % 2 == 1) return true;
  switch (hb_unicode_general_category(ufuncs, ch)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

struct BufferDeleter {
  void operator()(hb_buffer_t* b) const { hb_buffer_destroy(b); }
};

hb_buffer_t* SharedBuffer() {
  // One buffer serves every item, so the glyph arrays read from it hold only until the next item
  // is shaped.
  static const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
  return buffer.get();
}

inline int Pixels(hb_position_t p) {
  // Adding half a pixel before the shift rounds to the nearest: 95 gives 1, 96 gives 2 and -33
  // gives -1.
  return (p + 32) >> 6;  // 26.6 to whole pixels
}

// One line of text on its way to glyphs.
class Shaper {
 public:
  // The face and text are borrowed and must outlive the object. Run appends to the arrays, so an
  // object shapes its line once.
  Shaper(FontFace& face, std::u16string_view text) : face_(face), text_(text) {}
  ShapedText Run();

 private:
  struct Item {
    // Half-open: end is one past the last character.
    size_t begin = 0, end = 0;  // characters
    int level = 0;
    int slot = 0;
    hb_script_t script = HB_SCRIPT_COMMON;
  };
  struct Placed {
    ShapedGlyph glyph;
    // An index into chars_, not into the UTF-16 text; Assemble converts it.
    size_t cluster = 0;  // first character of the glyph's cluster
    int advance = 0;
  };

  void Decode();
  void MarkClusters();
  void Levels();
  void Scripts();
  void Itemize();
  void ShapeItem(const Item& item, std::vector<Placed>& out);
  void PlaceUnshaped(const Item& item, std::vector<Placed>& out);
  std::vector<size_t> VisualOrder() const;
  ShapedText Assemble(const std::vector<std::vector<Placed>>& placed);

  FontFace& face_;
  std::u16string_view text_;
  hb_unicode_funcs_t* ufuncs_ = hb_unicode_funcs_get_default();
  std::vector<char32_t> chars_;
  std::vector<int> unitOf_;   // first unit of each character, then the text's length
  std::vector<bool> starts_;  // a grapheme cluster starts at the character
  std::vector<FriBidiLevel> levels_;
  std::vector<hb_script_t> scripts_;
  std::vector<Item> items_;
};

void Shaper::Decode() {
  chars_.reserve(text_.size());
  unitOf_.reserve(text_.size() + 1);
  for (size_t i = 0; i < text_.size();) {
    const CharAt c = DecodeAt(text_, i);
    chars_.push_back(c.ch);
    unitOf_.push_back(static_cast<int>(i));
    i += static_cast<size_t>(c.units);
  }
  // The extra entry lets a cluster's length be a plain difference, even for the last one: a letter
  // followed by a surrogate pair gives 0, 1, 3.
  unitOf_.push_back(static_cast<int>(text_.size()));
}

void Shaper::MarkClusters() {
  // The loop starts at 1, so the first character starts a cluster even when it is a mark with
  // nothing before it.
  starts_.assign(chars_.size(), true);
  int indicators = 0;  // regional indicators in a row before this character
  for (size_t i = 1; i < chars_.size(); ++i) {
    // Counting the run pairs flags from its start: for four indicators the counts before the last
    // three are 1, 2 and 3, so the second and fourth join and the third starts a new flag.
    indicators = RegionalIndicator(chars_[i - 1]) ? indicators + 1 : 0;
    starts_[i] = !Continues(ufuncs_, chars_[i - 1], chars_[i], indicators);
  }
}

void Shaper::Levels() {
  const auto n = static_cast<FriBidiStrIndex>(chars_.size());
  levels_.assign(chars_.size(), 0);
  std::vector<FriBidiCharType> types(chars_.size());
  std::vector<FriBidiBracketType> brackets(chars_.size());
  // The decoded characters are handed to FriBidi without a copy, which needs both types to be the
  // same size.
  static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
  const auto* chars = reinterpret_cast<const FriBidiChar*>(chars_.data());
  fribidi_get_bidi_types(chars, n, types.data());
  fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
  // The line's base direction is fixed as left to right, whatever its first letter: Hebrew words
  // get level 1 inside it, and digits following them level 2.
  FriBidiParType direction = FRIBIDI_PAR_LTR;
  // On failure (out of memory) the line stays left to right.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels_.data()) == 0)
    std::fill(levels_.begin(), levels_.end(), 0);
}

// Common and inherited characters (spaces, digits, marks) take the script
// of the text around them, so a run is not cut at every blank.
void Shaper::Scripts() {
  scripts_.resize(chars_.size());
  hb_script_t current = HB_SCRIPT_COMMON;
  for (size_t i = 0; i < chars_.size(); ++i) {
    const hb_script_t s = hb_unicode_script(ufuncs_, chars_[i]);
    if (s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN) current = s;
    scripts_[i] = current;
  }
  // The forward pass leaves only the characters before the first real script as common; this pass
  // gives them the script that follows. In "12 " before Hebrew, the digits and blank become
  // Hebrew. A line with no real script stays common.
  hb_script_t next = HB_SCRIPT_COMMON;
  for (size_t i = chars_.size(); i-- > 0;) {
    if (scripts_[i] != HB_SCRIPT_COMMON)
      next = scripts_[i];
    else
      scripts_[i] = next;
  }
}

// Items: runs of whole clusters sharing a level, a script and a face.
void Shaper::Itemize() {
  for (size_t begin = 0; begin < chars_.size();) {
    size_t end = begin + 1;
    while (end < chars_.size() && !starts_[end]) ++end;
    const int slot = face_.SlotForCluster(chars_.data() + begin, end - begin);
    // The first character speaks for the whole cluster, so a mark with another level or script
    // cannot split it from its base.
    const int level = levels_[begin];
    const hb_script_t script = scripts_[begin];
    // HarfBuzz takes one font, direction and script per call. Neighbours that agree on all three
    // are merged, so ligatures and kerning can work across clusters.
    if (!items_.empty() && items_.back().level == level && items_.back().slot == slot &&
        items_.back().script == script)
      items_.back().end = end;
    else
      items_.push_back({begin, end, level, slot, script});
    begin = end;
  }
}

// Without a HarfBuzz font: the characters' own glyphs, side by side.
void Shaper::PlaceUnshaped(const Item& item, std::vector<Placed>& out) {
  FT_Face ft = face_.Slot(item.slot).get();
  for (size_t i = item.begin; i < item.end; ++i) {
    // Walks back to the character that starts the cluster, so a mark is counted with its base.
    size_t cluster = i;
    while (cluster > item.begin && !starts_[cluster]) --cluster;
    Placed p;
    p.glyph.slot = item.slot;
    p.glyph.index = FT_Get_Char_Index(ft, chars_[i]);
    p.cluster = cluster;
    p.advance = face_.GlyphAt(item.slot, p.glyph.index).advance;
    out.push_back(p);
  }
  // Assemble expects glyphs from left to right, as HarfBuzz returns them, while the loop gathered
  // them in reading order.
  if (item.level % 2 == 1) std::reverse(out.begin(), out.end());
}

void Shaper::ShapeItem(const Item& item, std::vector<Placed>& out) {
  hb_font_t* font = face_.Slot(item.slot).ShapingFont();
  if (!font) {
    PlaceUnshaped(item, out);
    return;
  }
  hb_buffer_t* buffer = SharedBuffer();
  // Clearing also drops the direction, script and language, so they are set again below for each
  // item.
  hb_buffer_clear_contents(buffer);
  // The whole line is context, so letters join across item boundaries.
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(chars_.data()),
                      static_cast<int>(chars_.size()), static_cast<unsigned>(item.begin),
                      static_cast<int>(item.end - item.begin));
  hb_buffer_set_direction(buffer, item.level % 2 == 1 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, item.script);
  hb_buffer_set_language(buffer, hb_language_get_default());
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  out.reserve(count);
  for (unsigned g = 0; g < count; ++g) {
    Placed p;
    p.glyph.slot = item.slot;
    // After shaping, this field holds a glyph index of the slot's face, no longer a character.
    p.glyph.index = info[g].codepoint;
    p.glyph.x = Pixels(pos[g].x_offset);
    p.glyph.y = Pixels(pos[g].y_offset);
    // Cluster values count from the start of the line, because the whole line was added as
    // context. The clamp keeps them inside the item, as Assemble indexes its arrays with them.
    p.cluster = std::clamp<size_t>(info[g].cluster, item.begin, item.end - 1);
    // Each advance is rounded by itself, so widths and extents are sums of whole pixels and match
    // the pen steps in drawing.
    p.advance = Pixels(pos[g].x_advance);
    out.push_back(p);
  }
}

// Items left to right: each maximal sequence at or above a level is
// reversed, from the highest level down to the lowest odd one.
std::vector<size_t> Shaper::VisualOrder() const {
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // The start value lies above any bidi level, so a line with no odd level skips the reversal loop
  // and keeps its order.
  int highest = 0, lowestOdd = 1000;
  for (const Item& item : items_) {
    highest = std::max(highest, item.level);
    if (item.level % 2 == 1) lowestOdd = std::min(lowestOdd, item.level);
  }
  // With item levels 0, 1, 2, 1, level 2 reverses a single item and changes nothing; level 1 then
  // reverses the last three, giving the order 0, 3, 2, 1.
  for (int level = highest; level >= lowestOdd; --level) {
    for (size_t i = 0; i < order.size();) {
      if (items_[order[i]].level < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && items_[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                   order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
  return order;
}

ShapedText Shaper::Assemble(const std::vector<std::vector<Placed>>& placed) {
  // A cluster starts where both the grapheme rules and HarfBuzz (whose
  // ligatures can span graphemes) start one.
  std::vector<bool> shaped(chars_.size(), false);
  for (const auto& item : placed)
    for (const Placed& p : item) shaped[p.cluster] = true;
  std::vector<size_t> clusterOf(chars_.size());
  for (size_t i = 0, current = 0; i < chars_.size(); ++i) {
    // If two letters become one ligature, HarfBuzz reports only the first as a cluster, so the
    // second joins it and both share one width. The first character is a start even if no glyph
    // names it.
    if (i == 0 || (starts_[i] && shaped[i])) current = i;
    clusterOf[i] = current;
  }
  auto nextStart = [&](size_t c) {
    size_t e = c + 1;
    while (e < chars_.size() && clusterOf[e] == c) ++e;
    return e;
  };

  ShapedText out;
  std::vector<int> widths(chars_.size(), 0);
  for (size_t index : VisualOrder()) {
    for (const Placed& p : placed[index]) {
      const size_t c = clusterOf[p.cluster];
      // Glyphs arrive in visual order, and a new cluster opens whenever a glyph belongs to another
      // one than the glyph before it.
      if (out.clusters.empty() ||
          static_cast<size_t>(out.clusters.back().first) != static_cast<size_t>(unitOf_[c])) {
        ShapedCluster cluster;
        cluster.first = unitOf_[c];
        cluster.units = unitOf_[nextStart(c)] - unitOf_[c];
        cluster.glyphBegin = cluster.glyphEnd = static_cast<int>(out.glyphs.size());
        out.clusters.push_back(cluster);
      }
      ShapedCluster& cluster = out.clusters.back();
      ShapedGlyph g = p.glyph;
      // Makes the offset relative to the cluster's left edge, where DrawShaped keeps its pen:
      // after a base 10 wide, a mark with offset -4 lands at 6.
      g.x += cluster.width;
      out.glyphs.push_back(g);
      cluster.width += p.advance;
      cluster.glyphEnd = static_cast<int>(out.glyphs.size());
      // Kept by the cluster's first character, because the extents below run in reading order
      // while out.clusters is in visual order.
      widths[c] += p.advance;
      out.width += p.advance;
    }
  }
  out.extents.resize(text_.size());
  int sum = 0;
  for (size_t i = 0; i < chars_.size();) {
    const size_t end = nextStart(i);
    sum += widths[i];
    // Every unit of a cluster gets the extent at the cluster's end, so FitCount cannot stop inside
    // one: widths 7 for one unit and 12 for two give 7, 19, 19.
    std::fill(out.extents.begin() + unitOf_[i], out.extents.begin() + unitOf_[end], sum);
    i = end;
  }
  return out;
}

ShapedText Shaper::Run() {
  Decode();
  MarkClusters();
  Levels();
  Scripts();
  Itemize();
  std::vector<std::vector<Placed>> placed(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) ShapeItem(items_[i], placed[i]);
  return Assemble(placed);
}

struct CacheEntry {
  // Zero marks an unused entry; FontFace::Create numbers faces from 1, so it matches none.
  std::uint64_t face = 0;
  std::u16string text;
  ShapedText shaped;
};

}  // namespace

bool NeedsShaping(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t u = text[i];
    // These units all fall in the first plain range, so ordinary Latin text is passed without
    // decoding or searching.
    if (u < 0x300) continue;
    const CharAt c = DecodeAt(text, i);
    // One such character settles it for the whole text. Emoji such as U+1F600 lie beyond the last
    // plain range and so end up here.
    if (!PlainAbove(c.ch)) return true;
    i += static_cast<size_t>(c.units - 1);
  }
  return false;
}

const ShapedText& Shape(FontFace& face, std::u16string_view text) {
  static std::array<CacheEntry, 8> cache;
  static size_t next = 0;
  for (const CacheEntry& entry : cache)
    if (entry.face == face.Serial() && entry.text == text) return entry.shaped;
  CacheEntry& entry = cache[next];
  // Entries are replaced in turn, however recently they were used. A returned reference therefore
  // holds its text only until eight further misses, and callers should use it before shaping more.
  next = (next + 1) % cache.size();
  entry.face = face.Serial();
  entry.text.assign(text);
  entry.shaped = Shaper(face, text).Run();
  return entry.shaped;
}

}  // namespace platform::text
