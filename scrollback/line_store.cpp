// A view's lines: the store, oldest to newest with an empty tail, and their
// layout: total height, bottom line, bottom-up painting.
#include "scrollback/line_store.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <span>

#include "base/diag_log.h"
#include "base/links.h"
#include "platform/gdi.h"

using namespace platform;

// The store.

namespace {

// A record is one block in the arena: a 4-byte header, the characters, then, if styled, a 4-byte
// span count and the packed spans. The header keeps these two flags in its low bits and the length
// above them, so a plain one-byte "Hi" has header 2 << 2 = 8 and takes 6 bytes. The length has 30
// bits.
constexpr std::uint32_t kWideFlag = 1;
constexpr std::uint32_t kStyledFlag = 2;
constexpr int kLengthShift = 2;
constexpr std::size_t kHeaderBytes = sizeof(std::uint32_t);
constexpr std::size_t kCountBytes = sizeof(std::uint32_t);
// length, foreground, background (kind << 24 | value each), flags
constexpr std::size_t kSpanBytes = 3 * sizeof(std::uint32_t) + 1;

enum SpanFlag : std::uint8_t {
  kBold = 1,
  kItalic = 2,
  kUnderline = 4,
  kStrike = 8,
  kReverse = 16,
  kMonospace = 32,
  kLink = 64,
};
constexpr std::size_t kFirstChunk = 1024;
constexpr std::size_t kLargestChunk = 32 * 1024;

// One character above 0xFF makes the whole line wide, since a record has a single unit size.
bool FitsOneByte(std::u16string_view text) {
  for (char16_t c : text) {
    if (c > 0xFF) return false;
  }
  return true;
}

// The kind takes the top byte, so the value is masked to 24 bits to keep it from spilling into the
// kind.
std::uint32_t PackColour(IrcColour c) {
  return static_cast<std::uint32_t>(c.kind) << 24 | (c.value & 0xFFFFFF);
}

IrcColour UnpackColour(std::uint32_t v) {
  return {static_cast<IrcColour::Kind>(v >> 24), v & 0xFFFFFF};
}

// Spans follow the characters without padding and are 13 bytes each, so they may sit at any
// address. They are copied with memcpy, never read or written through a typed pointer. The start
// is not stored: LineText::Spans adds it up from the lengths.
void PackSpan(const LineSpan& span, std::byte* out) {
  const std::uint32_t words[3] = {static_cast<std::uint32_t>(span.length), PackColour(span.style.foreground),
                                  PackColour(span.style.background)};
  std::memcpy(out, words, sizeof(words));
  const IrcStyle& s = span.style;
  const std::uint8_t flags = (s.bold ? kBold : 0) | (s.italic ? kItalic : 0) |
                             (s.underline ? kUnderline : 0) | (s.strike ? kStrike : 0) |
                             (s.reverse ? kReverse : 0) | (s.monospace ? kMonospace : 0) |
                             (span.link ? kLink : 0);
  std::memcpy(out + sizeof(words), &flags, 1);
}

LineSpan UnpackSpan(const std::byte* in, std::size_t start) {
  std::uint32_t words[3];
  std::memcpy(words, in, sizeof(words));
  std::uint8_t flags = 0;
  std::memcpy(&flags, in + sizeof(words), 1);
  LineSpan span;
  span.start = start;
  span.length = words[0];
  span.style.foreground = UnpackColour(words[1]);
  span.style.background = UnpackColour(words[2]);
  span.style.bold = flags & kBold;
  span.style.italic = flags & kItalic;
  span.style.underline = flags & kUnderline;
  span.style.strike = flags & kStrike;
  span.style.reverse = flags & kReverse;
  span.style.monospace = flags & kMonospace;
  span.link = flags & kLink;
  return span;
}

// One look at each character for a code, or the ":" of "://" or the "."
// of "www.": most lines have neither and are stored as they come.
bool MayNeedSpans(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x20) {
      if (IsIrcFormattingCode(c)) return true;
    } else if (c == u':' || c == u'.') {
      const std::size_t from = i >= 3 ? i - 3 : 0;
      if (MayHoldUrl(text.substr(from, i + 4 - from))) return true;
    }
  }
  return false;
}

// The spans of the parsed text cut where an address begins or ends, the
// address's parts marked; empty when nothing in the line needs a span.
std::vector<LineSpan> StyledSpans(const FormattedText& parsed) {
  // Merges two ordered lists, the style spans and the links, in one pass. An address at 5 to 15 in
  // a plain line of 20 characters gives spans 0-5, 5-15 (link) and 15-20. An address that crosses
  // a change of style is cut there, with both parts marked.
  std::vector<LineSpan> out;
  std::vector<LinkSpan> links;
  if (MayHoldUrl(parsed.text)) {
    links = FindLinks(parsed.text);
    std::erase_if(links, [](const LinkSpan& l) { return l.kind != LinkKind::Url; });
  }
  const bool plain = std::all_of(parsed.spans.begin(), parsed.spans.end(),
                                 [](const IrcSpan& s) { return s.style.IsPlain(); });
  if (plain && links.empty()) return out;
  // Text that has an address but no style spans is walked as one plain span. It is a named local
  // because `styles` merely points at it.
  const IrcSpan whole{0, parsed.text.size(), IrcStyle{}};
  const std::span<const IrcSpan> styles =
      parsed.spans.empty() ? std::span<const IrcSpan>(&whole, 1) : std::span<const IrcSpan>(parsed.spans);
  auto link = links.begin();
  for (const IrcSpan& s : styles) {
    std::size_t at = s.start;
    const std::size_t end = s.start + s.length;
    while (at < end) {
      while (link != links.end() && link->start + link->length <= at) ++link;
      // Links that end at or before `at` were skipped above, so `next` lies beyond `at` in each
      // case below and the loop moves on.
      std::size_t next = end;
      bool inLink = false;
      if (link != links.end()) {
        if (link->start <= at) {
          inLink = true;
          next = std::min(end, link->start + link->length);
        } else {
          next = std::min(end, link->start);
        }
      }
      out.push_back({at, next - at, s.style, inLink});
      at = next;
    }
  }
  return out;
}

}  // namespace

// A line without a record reads as header 0: length 0, one-byte, not styled. Empty lines therefore
// need no memory and no special case in size() or Styled().
std::uint32_t LineText::Header() const {
  std::uint32_t header = 0;
  if (record_) std::memcpy(&header, record_, kHeaderBytes);
  return header;
}

std::size_t LineText::size() const {
  return Header() >> kLengthShift;
}

bool LineText::Styled() const {
  return (Header() & kStyledFlag) != 0;
}

// Leaves `out` empty for an unstyled line, which callers must read as one plain run. Each start is
// the sum of the lengths before it, so the stored spans have to cover the text from 0 without
// gaps.
void LineText::Spans(std::vector<LineSpan>& out) const {
  out.clear();
  const std::uint32_t header = Header();
  if (!(header & kStyledFlag)) return;
  const std::size_t n = header >> kLengthShift;
  const std::byte* at = record_ + kHeaderBytes + n * ((header & kWideFlag) ? sizeof(char16_t) : 1);
  std::uint32_t count = 0;
  std::memcpy(&count, at, kCountBytes);
  at += kCountBytes;
  out.reserve(count);
  std::size_t start = 0;
  for (std::uint32_t i = 0; i < count; ++i, at += kSpanBytes) {
    out.push_back(UnpackSpan(at, start));
    start += out.back().length;
  }
}

// The cast needs the characters at an even address; TextArena::Allocate rounds sizes up to even
// for this, and the header is 4 bytes.
const char16_t* LineText::Wide() const {
  return (Header() & kWideFlag) ? reinterpret_cast<const char16_t*>(record_ + kHeaderBytes) : nullptr;
}

// Null for an empty line as well as for a wide one, so a null Wide() does not promise that this is
// non-null.
const unsigned char* LineText::Narrow() const {
  return record_ && !(Header() & kWideFlag) ? reinterpret_cast<const unsigned char*>(record_ + kHeaderBytes)
                                            : nullptr;
}

// `i` must be below size(): there is no check, and an empty line has no characters to point at.
char16_t LineText::operator[](std::size_t i) const {
  if (const char16_t* wide = Wide()) return wide[i];
  return Narrow()[i];
}

void LineText::AppendTo(std::u16string& out, std::size_t from, std::size_t count) const {
  const std::size_t n = size();
  if (from >= n) return;
  // Clamping against n - from, rather than adding from + count, lets a caller pass a huge count
  // for "to the end" without overflow.
  count = std::min(count, n - from);
  if (const char16_t* wide = Wide()) {
    out.append(wide + from, count);
    return;
  }
  const unsigned char* narrow = Narrow();
  out.append(narrow + from, narrow + from + count);
}

std::u16string LineText::str() const {
  std::u16string out;
  AppendTo(out, 0, size());
  return out;
}

// Gives UTF-16 text whichever way the line is stored. A wide line is viewed in place, so the view
// lasts no longer than its record in the arena; a one-byte line is widened into the small buffer,
// or into the string when it does not fit.
WideText::WideText(const LineText& text) {
  const std::size_t n = text.size();
  if (const char16_t* wide = text.Wide()) {
    view_ = {wide, n};
    return;
  }
  const unsigned char* narrow = text.Narrow();
  if (n <= std::size(small_)) {
    std::copy(narrow, narrow + n, small_);
    view_ = {small_, n};
    return;
  }
  large_.assign(narrow, narrow + n);
  view_ = large_;
}

// Carves records one after another from the last chunk and never splits one across chunks. Records
// do not move once handed out, so a LineText can hold a bare pointer. `line` must not go down from
// call to call, because Release judges a chunk by the newest line in it. Null when memory runs
// out.
std::byte* TextArena::Allocate(std::size_t bytes, std::size_t line) {
  bytes = (bytes + 1) & ~std::size_t{1};
  if (chunks_.empty() || chunks_.back().size - chunks_.back().used < bytes) {
    // After Clear, chunks grow 1024, 2048, 4096 and so on up to 32768 bytes. A record larger than
    // that gets a chunk of its own size.
    nextSize_ = std::clamp(nextSize_ * 2, kFirstChunk, kLargestChunk);
    const std::size_t size = std::max(nextSize_, bytes);
    std::unique_ptr<std::byte[]> memory(new (std::nothrow) std::byte[size]);
    if (!memory) return nullptr;
    chunks_.push_back({std::move(memory), size, 0, line});
  }
  Chunk& chunk = chunks_.back();
  std::byte* out = chunk.bytes.get() + chunk.used;
  chunk.used += bytes;
  chunk.newest = line;
  return out;
}

void TextArena::Release(std::size_t first) {
  // The chunk being filled stays: the next line goes there.
  while (chunks_.size() > 1 && chunks_.front().newest < first) chunks_.pop_front();
  // When even the last chunk holds no line from `first` on, it is rewound and its memory used
  // again. With chunks whose newest lines are 40 and 90, first = 41 frees the front one, and first
  // = 91 also rewinds the other.
  if (chunks_.size() == 1 && chunks_.front().newest < first) chunks_.front().used = 0;
}

void TextArena::Clear() {
  chunks_.clear();
  nextSize_ = 0;
}

// ColorEdit_AddLine fills the tail, so a list needs its empty tail from the start.
LineList::LineList() {
  ColorEdit_CreateLine(*this);
}

// Appends a new empty tail. Its number is one more than the old tail's, so numbers go on rising
// after old lines are dropped. Nodes are linked by address, so `nodes` must leave its elements in
// place when it grows at the back or shrinks at the front.
int ColorEdit_CreateLine(LineList& list) {
  LineNode& node = list.nodes.emplace_back();
  node.prev = list.tail;
  node.index = list.tail ? list.tail->index + 1 : 0;
  if (list.tail) list.tail->next = &node;
  list.tail = &node;
  if (!list.head) list.head = &node;
  return 1;
}

// Writes the line into the current tail, then makes a new tail behind it. Returns 0 when the
// record cannot be allocated; nothing in the node has changed by then, so the tail is still empty
// and the next line can take it.
int ColorEdit_AddLine(LineList& list, std::u16string_view line, platform::COLORREF colour) {
  LineNode* node = list.tail;
  // Plain lines, the most, are stored as they come; only a line with a code
  // or an address is parsed.
  FormattedText parsed;
  std::vector<LineSpan> spans;
  std::u16string_view text = line;
  if (MayNeedSpans(line)) {
    if (HasIrcFormatting(line))
      parsed = ParseIrcFormatting(line);
    else
      parsed.text = line;
    spans = StyledSpans(parsed);
    // The view now points into `parsed`, which is why that is declared outside this block.
    text = parsed.text;
  }
  // A line that is empty, or was nothing but codes, keeps its default text without a record; its
  // node and number still count.
  if (!text.empty()) {
    const bool narrow = FitsOneByte(text);
    const std::size_t charBytes = text.size() * (narrow ? 1 : sizeof(char16_t));
    const std::size_t spanBytes = spans.empty() ? 0 : kCountBytes + spans.size() * kSpanBytes;
    std::byte* record = list.texts.Allocate(kHeaderBytes + charBytes + spanBytes, node->index);
    if (!record) return 0;
    const std::uint32_t header = static_cast<std::uint32_t>(text.size() << kLengthShift) |
                                 (narrow ? 0 : kWideFlag) | (spans.empty() ? 0 : kStyledFlag);
    std::memcpy(record, &header, kHeaderBytes);
    if (narrow) {
      auto* out = reinterpret_cast<unsigned char*>(record + kHeaderBytes);
      for (char16_t c : text) *out++ = static_cast<unsigned char>(c);
    } else {
      std::memcpy(record + kHeaderBytes, text.data(), charBytes);
    }
    if (!spans.empty()) {
      std::byte* out = record + kHeaderBytes + charBytes;
      const auto count = static_cast<std::uint32_t>(spans.size());
      std::memcpy(out, &count, kCountBytes);
      out += kCountBytes;
      for (const LineSpan& span : spans) {
        PackSpan(span, out);
        out += kSpanBytes;
      }
    }
    node->text = LineText(record);
  }
  node->colour = colour;
  return ColorEdit_CreateLine(list);
}

// The tail must survive, as the new head is read from what remains. The nodes go before their
// memory: Release needs the number of the first line still held. The layout is indexed by
// position, so ColorEdit_DropLayout has to be told the same count.
void ColorEdit_DropOldest(LineList& list, std::size_t count) {
  count = std::min(count, list.Held());
  if (count == 0) return;
  for (std::size_t i = 0; i < count; ++i) list.nodes.pop_front();
  list.head = &list.nodes.front();
  list.head->prev = nullptr;
  list.texts.Release(list.head->index);
}

// Removes the tail too. ColorEdit_CreateLine must be called before the next ColorEdit_AddLine,
// which writes to the tail; numbering then starts at 0 again.
int ColorEdit_DeleteAllLines(LineList& list) {
  list.nodes.clear();
  list.texts.Clear();
  list.head = nullptr;
  list.tail = nullptr;
  return 1;
}

// The layout.

namespace {

// Shared by all views. Lines added while it is off are measured by the first ColorEdit_SyncLayout
// after it is turned on.
bool g_cacheOn = true;

// Runs the drawing routine without DT2_DRAW and takes its result as the height, so that measured
// and painted rows wrap alike.
int Measure(HDC dc, int width, const LineNode& node) {
  return DrawLineText(dc, node.text, static_cast<int>(node.text.size()), 0, 0, width, 0, nullptr, 0);
}

int ClampToInt(std::int64_t v) {
  return static_cast<int>(
      std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Decides whether cached heights and widths survive: any difference makes ColorEdit_SyncLayout
// discard them.
bool SameMetrics(const TEXTMETRIC& a, const TEXTMETRIC& b) {
  return a.tmHeight == b.tmHeight && a.tmAscent == b.tmAscent && a.tmDescent == b.tmDescent &&
         a.tmInternalLeading == b.tmInternalLeading && a.tmExternalLeading == b.tmExternalLeading &&
         a.tmAveCharWidth == b.tmAveCharWidth && a.tmMaxCharWidth == b.tmMaxCharWidth &&
         a.tmWeight == b.tmWeight;
}

int RowHeight(HDC dc) {
  SIZE size;
  // With 0 as the row height, the one-row shortcut in HeightAtWidth is off and lines are measured
  // in full.
  if (!GetTextExtentPoint32(dc, u"", 0, &size)) return 0;
  return size.cy;
}

// A line no wider than the view takes one row; only wider ones are wrapped.
int HeightAtWidth(LineLayout& layout, HDC dc, const LineNode& node, std::size_t position) {
  if (node.text.empty()) return 0;
  // `position` counts from the oldest held line, the same index as in `tops`. New entries start at
  // -1, not yet measured.
  if (layout.naturalWidths.size() <= position) layout.naturalWidths.resize(position + 1, -1);
  int& natural = layout.naturalWidths[position];
  if (natural < 0) natural = LineNaturalWidth(dc, node.text);
  // With a natural width of 300, a view 400 wide takes the row height at once, while one 250 wide
  // needs the full measure. A width still negative also goes to the full measure.
  if (natural >= 0 && natural <= layout.width && layout.rowHeight > 0) return layout.rowHeight;
  return Measure(dc, layout.width, node);
}

}  // namespace

void ColorEdit_SetLayoutCache(bool on) {
  g_cacheOn = on;
}
bool ColorEdit_LayoutCacheOn() {
  return g_cacheOn;
}

// Needs the view's font selected into dc. Handles the font first, then the width, then lines not
// yet measured; each step relies on the one before.
void ColorEdit_SyncLayout(LineLayout& layout, LineList& lines, HDC dc, int width) {
  TEXTMETRIC tm;
  if (!GetTextMetrics(dc, &tm)) LogError(u"GetTextMetrics", u"ColorEdit_SyncLayout");
  if (!layout.fontKnown || !SameMetrics(layout.font, tm)) {
    layout.fontKnown = true;
    layout.font = tm;
    layout.naturalWidths.clear();
    // Setting the width to -1 makes the test below see a change, so the heights and the row height
    // are taken anew.
    layout.width = -1;
    layout.spareWidth = -1;
    layout.spareTops.assign(1, 0);
  }
  if (layout.width != width) {
    // The current heights become the spare ones. Going from 400 to 300 with 300 as the spare
    // brings its heights straight back. Going to 350 instead keeps those for 400 as the spare,
    // drops those for 300 and starts from an empty sum.
    std::swap(layout.width, layout.spareWidth);
    std::swap(layout.tops, layout.spareTops);
    if (layout.width != width) {
      layout.width = width;
      layout.tops.assign(1, 0);
    }
    layout.rowHeight = RowHeight(dc);
  }
  const std::size_t count = lines.Held();
  for (std::size_t i = layout.MeasuredLines(); i < count; ++i)
    layout.tops.push_back(layout.tops.back() + HeightAtWidth(layout, dc, *lines.At(i), i));
}

int ColorEdit_LineHeight(LineLayout& layout, HDC dc, const RECT& text, const LineList& lines,
                         const LineNode& node) {
  const std::size_t i = lines.Position(node);
  if (g_cacheOn && layout.width == WrapWidth(text) && i < layout.MeasuredLines())
    return static_cast<int>(layout.tops[i + 1] - layout.tops[i]);
  return Measure(dc, WrapWidth(text), node);
}

// Must be called while those lines are still held, before ColorEdit_DropOldest and
// ColorEdit_DropLayout shift the positions.
std::int64_t ColorEdit_OldestHeight(HDC dc, const RECT& text, LineList& lines, LineLayout& layout,
                                    std::size_t count) {
  count = std::min(count, lines.Held());
  if (g_cacheOn) {
    ColorEdit_SyncLayout(layout, lines, dc, WrapWidth(text));
    return layout.tops[count] - layout.tops[0];
  }
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < count; ++i) sum += Measure(dc, WrapWidth(text), *lines.At(i));
  return sum;
}

namespace {

// Keeps the sums starting at 0: dropping 2 from 0, 16, 48, 64 leaves 48, 64, which becomes 0, 16.
void DropTops(std::vector<std::int64_t>& tops, std::size_t count) {
  if (tops.size() - 1 < count) {
    tops.assign(1, 0);  // none of these heights is left: measured again when needed
    return;
  }
  const std::int64_t base = tops[count];
  tops.erase(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(count));
  for (std::int64_t& top : tops) top -= base;
}

}  // namespace

// The spare heights and the natural widths can cover fewer lines than the current heights, so each
// list is cut by its own length.
void ColorEdit_DropLayout(LineLayout& layout, std::size_t count) {
  DropTops(layout.tops, count);
  DropTops(layout.spareTops, count);
  auto& widths = layout.naturalWidths;
  widths.erase(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(std::min(count, widths.size())));
}

int ColorEdit_CountHeight(HDC dc, const RECT& text, LineList& lines, LineLayout& layout) {
  if (g_cacheOn) {
    ColorEdit_SyncLayout(layout, lines, dc, WrapWidth(text));
    return ClampToInt(layout.tops.back());
  }
  // Summed in 64 bits and clamped at the end, so a very tall list gives the largest int instead of
  // wrapping round.
  std::int64_t sum = 0;
  for (LineNode* node = lines.Newest(); node; node = node->prev) sum += Measure(dc, WrapWidth(text), *node);
  return ClampToInt(sum);
}

BottomLine ColorEdit_FindBottomLine(HDC dc, const RECT& text, LineList& lines, int v, int total,
                                    LineLayout& layout) {
  BottomLine out{lines.tail, 0};
  if (lines.Empty()) return out;
  if (total <= v) return {lines.Newest(), 0};
  if (g_cacheOn) {
    ColorEdit_SyncLayout(layout, lines, dc, WrapWidth(text));
    // Bottom edges count down from `total`: line i's top is tops[i] + delta.
    const std::int64_t delta = static_cast<std::int64_t>(total) - layout.tops.back();
    const std::size_t count = lines.Held();
    auto end = layout.tops.begin() + static_cast<std::ptrdiff_t>(count);
    auto it = std::upper_bound(layout.tops.begin(), end, static_cast<std::int64_t>(v) - delta);
    const std::size_t i =
        it == layout.tops.begin() ? 0 : static_cast<std::size_t>(it - layout.tops.begin()) - 1;
    return {lines.At(i), ClampToInt(layout.tops[i + 1] + delta - v)};
  }
  std::int64_t bottom = total;
  for (LineNode* node = lines.Newest(); node; node = node->prev) {
    out = {node, ClampToInt(bottom - v)};
    bottom -= Measure(dc, WrapWidth(text), *node);
    // `<=` matches the binary search: a line whose top is exactly at v is the bottom line.
    if (bottom <= v) break;
  }
  return out;
}

int ColorEdit_DisplayAllLines(HDC dc, const RECT& text, const LineList& lines, BottomLine bottom,
                              LineLayout& layout) {
  LineNode* node = bottom.node;
  if (!node || node == lines.tail) return 1;
  int e = text.bottom + bottom.overhang;
  int d = text.bottom;
  while (d >= 0) {
    const int t = e - ColorEdit_LineHeight(layout, dc, text, lines, *node);
    // The colour is not restored afterwards: dc is left with that of the last line painted.
    if (SetTextColor(dc, node->colour) == CLR_INVALID)
      LogError(u"SetTextColor", u"ColorEdit_DisplayAllLines");
    int pair[2] = {0, 0};
    DrawLineText(dc, node->text, static_cast<int>(node->text.size()), text.left, t, WrapWidth(text),
                 text.bottom, pair, DT2_DRAW);
    node = node->prev;
    if (!node) break;
    d = e;
    e = t;
  }
  return 1;
}
