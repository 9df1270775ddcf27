// Styled lines: each span in its own face (bold, italic, monospace) and
// colours. Rows are cut by the rule DrawText2 uses for plain lines, but a
// row is measured span by span in the faces it is drawn in, so a wider bold
// face moves the cut, and drawing and hit-testing use those same extents.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/gdi.h"
#include "scrollback/draw_text_rows.h"
#include "scrollback/line_store.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"DrawLineText";

// Packs the three face flags into 0 to 7, an index into SpanFonts' eight fonts, whose bits Make
// reads back: bold monospace gives 1 + 4 = 5, and 0 is the plain face. Underline, strike and
// colours are left out because they need no font of their own.
int FaceIndex(const IrcStyle& s) {
  return (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.monospace ? 4 : 0);
}

// The faces of one call: the one selected in dc (the line's plain face)
// and the others made from its description when first needed; the plain
// one is selected again at the end.
class SpanFonts {
 public:
  // Selects nothing, so the plain face is still in dc when the constructor returns. StyledLine
  // relies on that when it takes its row height and metrics.
  explicit SpanFonts(HDC dc) : dc_(dc) {
    base_ = reinterpret_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT));
    if (!base_ || !GetObject(base_, sizeof(desc_), &desc_)) LogError(u"GetObject", kCaller);
    fonts_[0] = base_;
  }
  ~SpanFonts() {
    // The plain face goes back first, since a font must not be deleted while it is selected in a
    // dc.
    if (selected_ != 0 && base_) SelectObject(dc_, base_);
    // Starts at 1 because slot 0 is the caller's font, which is borrowed and must outlive this
    // object.
    for (std::size_t i = 1; i < fonts_.size(); ++i)
      if (fonts_[i] && !DeleteObject(fonts_[i])) LogError(u"DeleteObject", kCaller);
  }
  // A copy would delete the same fonts a second time.
  SpanFonts(const SpanFonts&) = delete;
  SpanFonts& operator=(const SpanFonts&) = delete;

  // Keeps selected_ in step with the dc, so neighbouring spans with the same face cost no GDI
  // call. The second equality test is for the fallback: if the wanted face cannot be made and the
  // plain one is already selected, there is nothing left to do.
  void Select(const IrcStyle& style) {
    int i = FaceIndex(style);
    if (i == selected_) return;
    if (i != 0 && !fonts_[i]) fonts_[i] = Make(i);
    if (!fonts_[i]) i = 0;  // reported when made: the plain face stands in
    if (i == selected_) return;
    if (!SelectObject(dc_, fonts_[i])) LogError(u"SelectObject", kCaller);
    selected_ = i;
  }

 private:
  // Starts from the plain face's description, so the height and other attributes carry over and
  // only what the index bits name is changed.
  HFONT Make(int i) {
    LOGFONT lf = desc_;
    if (i & 1) lf.lfWeight = FW_BOLD;
    if (i & 2) lf.lfItalic = 1;
    if (i & 4) {
      constexpr char16_t kMono[] = u"monospace";
      // Zeroing the whole name first supplies the terminator, as the copy below leaves out kMono's
      // own.
      std::fill(std::begin(lf.lfFaceName), std::end(lf.lfFaceName), WCHAR{0});
      std::copy(std::begin(kMono), std::end(kMono) - 1, lf.lfFaceName);
    }
    HFONT font = CreateFontIndirect(&lf);
    if (!font) LogError(u"CreateFontIndirect", kCaller);
    return font;
  }

  HDC dc_;
  HFONT base_ = nullptr;
  LOGFONT desc_{};
  std::array<HFONT, 8> fonts_{};
  int selected_ = 0;
};

struct Row {
  // Characters that fit by pixel width alone; RowLength turns this into the length of the row.
  // ends can hold more entries than fit, because the character that overflows may have been
  // measured too.
  int fit = 0;
  // ends[i]: the right edge of character from + i, from the row's left.
  std::vector<int> ends;
};

class StyledLine {
 public:
  // Keeps only a view of the text and a reference to the spans, so both must outlive this object
  // and the spans must not be refilled meanwhile. Height, metrics and colour are read here, before
  // any Select or SetTextColor changes the dc; every row therefore has the plain face's height,
  // whatever faces it mixes.
  StyledLine(HDC dc, std::u16string_view text, const std::vector<LineSpan>& spans)
      : dc_(dc), text_(text), spans_(spans), fonts_(dc) {
    SIZE size;
    if (!GetTextExtentPoint32(dc, u"", 0, &size)) LogError(u"GetTextExtentPoint32", kCaller);
    height_ = size.cy;
    if (!GetTextMetrics(dc, &tm_)) LogError(u"GetTextMetrics", kCaller);
    colour_ = GetTextColor(dc);
  }

  int Height() const { return height_; }

  // The characters of the rest from `from` that fit in `width` pixels.
  void Measure(int from, int width, Row& row) {
    row.ends.clear();
    row.fit = 0;
    const int length = static_cast<int>(text_.size());
    int x = 0;
    // A row can begin in the middle of a span, so the first piece measured runs from `from` to
    // that span's end and later ones are whole spans.
    std::size_t s = SpanAt(from);
    for (int at = from; at < length && s < spans_.size(); ++s) {
      const int end = static_cast<int>(spans_[s].start + spans_[s].length);
      fonts_.Select(spans_[s].style);
      RowMeasure m;
      // Each span gets only the width the earlier ones left: in a 100 pixel row whose first span
      // ends at 60, the second must fit in 40. On failure the row keeps what was measured so far.
      if (!MeasureFit(dc_, text_, at, end - at, std::max(0, width - x), dx_, m, kCaller)) return;
      // dx_ counts from the start of this piece; adding x makes the ends run on across the whole
      // row.
      for (int i = 0; i < m.measured; ++i) row.ends.push_back(x + dx_[static_cast<std::size_t>(i)]);
      row.fit += m.fit;
      // Something in this span did not fit, so the row is full and later spans belong to the next
      // rows.
      if (m.fit < m.measured) return;
      x = row.ends.back();
      at = end;
    }
  }

  // The left edge of character from + i in the row.
  static int Left(const Row& row, int i) {
    if (i <= 0 || row.ends.empty()) return 0;
    // The left edge of a character is the right edge of the one before it: with ends 7, 14, 21,
    // character 2 starts at 14. An index past the end gives the last edge, 21.
    return row.ends[static_cast<std::size_t>(std::min<int>(i, static_cast<int>(row.ends.size()))) - 1];
  }

  // The index, from the row's start, of the first of its k characters whose right edge lies beyond
  // x. With ends 7, 14, 21, x = 6 gives 0 and x = 7 gives 1; a point right of all of them gives k,
  // which callers must take as past the row.
  int Hit(const Row& row, int k, int x) const {
    const auto end = row.ends.begin() + std::min<int>(k, static_cast<int>(row.ends.size()));
    return static_cast<int>(std::upper_bound(row.ends.begin(), end, x) - row.ends.begin());
  }

  // Characters [first, last) of the row that starts at `from`, at x = left;
  // `ownColour`: all in dc's text colour, without the spans' fills.
  void Draw(const Row& row, int from, int first, int last, int left, int y, bool ownColour) {
    // Cuts [first, last) at span borders and draws one piece per span, moving first along.
    // Positions come from the measured row and not from the drawing, so a part of a row lands
    // exactly where it does when the whole row is drawn.
    for (std::size_t s = SpanAt(first); s < spans_.size() && first < last; ++s) {
      const LineSpan& span = spans_[s];
      const int end = std::min(last, static_cast<int>(span.start + span.length));
      if (end <= first) continue;
      const int x0 = left + Left(row, first - from);
      const int x1 = left + Left(row, end - from);
      DrawPiece(span, first, end - first, x0, x1, y, ownColour);
      first = end;
    }
    // Pieces leave their own colour in the dc; the line's colour is put back for the next row and
    // for the caller.
    if (SetTextColor(dc_, colour_) == CLR_INVALID) LogError(u"SetTextColor", kCaller);
  }

 private:
  // Finds the last span starting at or before the character: with spans starting at 0, 5 and 9,
  // character 7 is in span 1. This needs the spans in order of start.
  std::size_t SpanAt(int at) const {
    auto it = std::upper_bound(spans_.begin(), spans_.end(), static_cast<std::size_t>(at),
                               [](std::size_t v, const LineSpan& s) { return v < s.start; });
    return it == spans_.begin() ? 0 : static_cast<std::size_t>(it - spans_.begin()) - 1;
  }

  void Fill(int left, int top, int right, int bottom, COLORREF colour) {
    // An empty rectangle is skipped before a brush is made for it.
    if (right <= left || bottom <= top) return;
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) {
      LogError(u"CreateSolidBrush", kCaller);
      return;
    }
    const RECT r{left, top, right, bottom};
    if (!FillRect(dc_, &r, brush)) LogError(u"FillRect", kCaller);
    if (!DeleteObject(brush)) LogError(u"DeleteObject", kCaller);
  }

  void DrawPiece(const LineSpan& span, int start, int count, int x0, int x1, int y, bool ownColour) {
    const IrcStyle& st = span.style;
    COLORREF fg = ownColour ? colour_ : IrcColourRef(st.foreground, colour_);
    const bool hasBack = st.background.IsSet() && !ownColour;
    COLORREF bg = IrcColourRef(st.background, 0);
    bool fill = hasBack;
    if (st.reverse && !ownColour) {
      // Reverse swaps the two colours; a span without a background of its own takes the view's
      // background colour for its text.
      const COLORREF back = hasBack ? bg : App().colours[COL_TEXT_BK];
      bg = fg;
      fg = back;
      fill = true;
    }
    // A selection is drawn opaque in its own colour over any span's.
    if (fill && GetBkMode(dc_) != OPAQUE) Fill(x0, y, x1, y + height_, bg);
    // Needed even right after Measure, which leaves the dc in the face of the last span it
    // measured.
    fonts_.Select(st);
    if (SetTextColor(dc_, fg) == CLR_INVALID) LogError(u"SetTextColor", kCaller);
    if (!ExtTextOut(dc_, x0, y, 0, nullptr, text_.data() + start, static_cast<UINT>(count), nullptr))
      LogError(u"ExtTextOut", kCaller);
    // fg is the colour after any reverse, so the line matches the text. It is one pixel high and
    // leaves one pixel free under the baseline.
    if (st.underline || span.link) Fill(x0, y + tm_.tmAscent + 1, x1, y + tm_.tmAscent + 2, fg);
    if (st.strike) {
      // A third of the ascent above the baseline: with an ascent of 12, 8 pixels below the row's
      // top.
      const int mid = y + tm_.tmAscent - tm_.tmAscent / 3;
      Fill(x0, mid, x1, mid + 1, fg);
    }
  }

  HDC dc_;
  std::u16string_view text_;
  // Refers to the caller's vector, often the shared SpanBuffer.
  const std::vector<LineSpan>& spans_;
  SpanFonts fonts_;
  TEXTMETRIC tm_{};
  int height_ = 0;
  COLORREF colour_ = 0;
  // Scratch for MeasureFit's extents, kept between calls to reuse its memory.
  std::vector<int> dx_;
};

// One buffer per thread, reused so that drawing a line need not allocate. The next user on the
// same thread overwrites it, so only one line's spans can be in use at a time.
std::vector<LineSpan>& SpanBuffer() {
  thread_local std::vector<LineSpan> spans;
  return spans;
}

// A plain line is measured as one span in the plain face: the same calls,
// so the same extents, as DrawText2's.
const std::vector<LineSpan>& SpansOf(const LineText& line) {
  std::vector<LineSpan>& spans = SpanBuffer();
  if (line.Styled())
    line.Spans(spans);
  else
    spans.assign(1, LineSpan{0, line.size(), IrcStyle{}, false});
  return spans;
}

std::vector<LineCell> RangeCells(HDC dc, std::u16string_view line, const std::vector<LineSpan>& spans,
                                 std::size_t start, std::size_t count, int left, int top, int right) {
  std::vector<LineCell> out;
  const int length = static_cast<int>(line.size());
  const int begin = static_cast<int>(std::min<std::size_t>(start, line.size()));
  // Clamping count to what is left of the line keeps the sum in range for a huge count: start 8,
  // count 50 in a line of 10 gives [8, 10).
  const int end = begin + static_cast<int>(std::min<std::size_t>(count, line.size() - begin));
  if (begin >= end) return out;
  StyledLine styled(dc, line, spans);
  const int h = styled.Height();
  Row row;
  int from = 0;
  // Rows are laid out from the line's first character even when the range starts later, as where a
  // row begins depends on the rows before it. The loop ends with the row that reaches the range's
  // end.
  for (int y = top; from < end; y += h) {
    // `right` is passed as the row's width, not as an x coordinate; left is only added to the
    // resulting cells.
    styled.Measure(from, right, row);
    const int k = RowLength(line, from, row.fit, length - from);
    const int a = std::max(begin, from);
    const int b = std::min(end, from + k);
    if (a < b)
      out.push_back(
          {RECT{left + StyledLine::Left(row, a - from), y, left + StyledLine::Left(row, b - from), y + h},
           static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)});
    from += k;
  }
  return out;
}

// As DrawText2, for a styled line.
int DrawStyled(HDC dc, std::u16string_view line, const std::vector<LineSpan>& spans, int count, int left,
               int top, int right, int pair[2], int flags) {
  const int length = static_cast<int>(line.size());
  const bool run = (flags & DT2_RUN) != 0;
  const int runStart = run ? pair[0] : 0;
  // For a run, pair[0] is its first character and count its length: pair[0] = 5 and count = 3 lay
  // out characters 0 to 7 and draw 5 to 7. The clamp keeps the end inside the line.
  int remaining = std::clamp(run ? pair[0] + count : count, 0, length);
  // Saved because remaining counts down as rows are laid out.
  const int runEnd = remaining;
  StyledLine styled(dc, line, spans);
  const int h = styled.Height();
  Row row;
  int from = 0;
  int y = top;
  int total = 0;
  int hit = 0;
  while (remaining > 0) {
    styled.Measure(from, right, row);
    const int k = RowLength(line, from, row.fit, remaining);
    // Keeps drawing and hit-testing inside the text, whatever length the row is given.
    const int shown = std::min(k, length - from);
    if ((flags & DT2_HITTEST) && pair[1] - y > 0 && pair[1] - y < h)
      hit = from + styled.Hit(row, shown, std::max(0, pair[0] - left));
    if (flags & DT2_DRAW) {
      const int first = std::max(from, runStart);
      const int last = std::min(from + shown, runEnd);
      if (first < last) styled.Draw(row, from, first, last, left, y, (flags & DT2_OWN_COLOUR) != 0);
    }
    from += k;
    remaining -= k;
    y += h;
    total += h;
  }
  return (flags & DT2_HITTEST) ? hit : total;
}

}  // namespace

int DrawLineText(HDC hdc, const LineText& line, int count, int left, int top, int right, int bottom,
                 int pair[2], int flags) {
  // Must live until the drawing is done, as the view may point into its own buffer.
  const WideText text(line);
  if (!line.Styled()) return DrawText2(hdc, text.view(), count, left, top, right, bottom, pair, flags);
  std::vector<LineSpan>& spans = SpanBuffer();
  line.Spans(spans);
  return DrawStyled(hdc, text.view(), spans, count, left, top, right, pair, flags);
}

int LineNaturalWidth(HDC hdc, const LineText& line) {
  const WideText text(line);
  SIZE size;
  if (!line.Styled()) {
    if (!GetTextExtentPoint32(hdc, text.view().data(), text.size(), &size)) return -1;
    return size.cx;
  }
  std::vector<LineSpan>& spans = SpanBuffer();
  line.Spans(spans);
  // Its destructor selects the plain face again on every way out, the failing return included.
  SpanFonts fonts(hdc);
  int width = 0;
  for (const LineSpan& span : spans) {
    fonts.Select(span.style);
    if (!GetTextExtentPoint32(hdc, text.view().data() + span.start, static_cast<int>(span.length), &size))
      return -1;
    // Summed span by span in each one's own face, as Measure does, so a bold word counts with its
    // bold width.
    width += size.cx;
  }
  return width;
}

int LineCharAt(HDC hdc, const LineText& line, int left, int top, int right, int x, int y) {
  const WideText text(line);
  const std::vector<LineSpan>& spans = SpansOf(line);
  const int length = text.size();
  StyledLine styled(hdc, text.view(), spans);
  const int h = styled.Height();
  Row row;
  int from = 0;
  for (int rowTop = top; from < length; rowTop += h) {
    styled.Measure(from, right, row);
    const int k = RowLength(text.view(), from, row.fit, length - from);
    // The top pixel belongs to the row and the bottom one to the next, so neighbouring rows never
    // both claim a point.
    if (y >= rowTop && y < rowTop + h) {
      if (x < left) return -1;
      const int shown = std::min(k, length - from);
      const int i = styled.Hit(row, shown, x - left);
      // Hit gives shown when x is right of the row's last character, which counts as no character
      // here.
      return i < shown ? from + i : -1;
    }
    from += k;
  }
  return -1;
}

std::vector<LineCell> LineRangeCells(HDC hdc, const LineText& line, std::size_t start, std::size_t count,
                                     int left, int top, int right) {
  const WideText text(line);
  return RangeCells(hdc, text.view(), SpansOf(line), start, count, left, top, right);
}

std::vector<LineCell> TextRangeCells(HDC hdc, std::u16string_view line, std::size_t start, std::size_t count,
                                     int left, int top, int right) {
  // Uses a vector of its own, so spans held in SpanBuffer are left untouched.
  const std::vector<LineSpan> spans(1, LineSpan{0, line.size(), IrcStyle{}, false});
  return RangeCells(hdc, line, spans, start, count, left, top, right);
}
