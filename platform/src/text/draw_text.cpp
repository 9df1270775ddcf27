// DrawText: text formatted into a rectangle (alignment, line breaks, word
// wrap, prefix underline, end ellipsis).
#include <algorithm>
#include <string>
#include <vector>

#include "gdi/objects.h"
#include "platform/error.h"
#include "text/font_face.h"
#include "text/text_internal.h"
#include "text/utf16.h"

namespace platform {

namespace {

// Lays text out into lines, then measures or draws them. DrawText checks its arguments and calls
// Layout, which splits paragraphs, strips prefixes, wraps and shortens until each Line has its
// final text, underline and width. The block is then placed vertically; DT_CALCRECT reports its
// size and stops, otherwise DrawLine draws each line. Layout knows nothing of positions: the DC
// origin is added only for clipping and drawing.
constexpr std::u16string_view kEllipsis = u"...";

struct Line {
  std::u16string text;
  int underline = -1;  // unit index of the character marked with '&'
  int width = 0;
};

// Paragraphs split at CR LF, CR or LF.
std::vector<std::u16string_view> Paragraphs(std::u16string_view text) {
  std::vector<std::u16string_view> out;
  size_t start = 0;
  // The loop runs one step past the end to close the last paragraph, so a trailing line break
  // yields an empty last line.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != u'\r' && text[i] != u'\n') continue;
    out.push_back(text.substr(start, i - start));
    if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return out;
}

// "&x" marks x, "&&" is one ampersand.
Line StripPrefix(std::u16string_view text) {
  Line line;
  for (size_t i = 0; i < text.size(); ++i) {
    // "E&xit" becomes "Exit" with underline 1. With several marks the last one wins, and an
    // ampersand at the very end stays as text.
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') line.underline = static_cast<int>(line.text.size());
    }
    line.text.push_back(text[i]);
  }
  return line;
}

// Breaks one paragraph at blanks to the width; a word wider than the width
// is cut (never inside a character or a shaped cluster), and every row takes
// at least one. The paragraph is measured once: rows are read off its extents.
void Wrap(FontFace& face, Line para, int width, std::vector<Line>& out) {
  const std::u16string_view text = para.text;
  std::vector<int> extents(text.size());
  text::Measure(face, text, extents.data());
  size_t offset = 0;
  do {
    const std::u16string_view rest = text.substr(offset);
    // Extents run from the start of the paragraph, so a row's width is the difference to the
    // extent just before it.
    const int base = offset ? extents[offset - 1] : 0;
    size_t take = 0;
    while (offset + take < text.size() && extents[offset + take] - base <= width) ++take;
    size_t next = take;
    if (take < rest.size()) {
      // The search includes the first unit that did not fit, so a blank right after the last
      // fitting word still breaks there. With "ab cd" and room for two units, the row is "ab" and
      // the next starts at 3. A blank at 0 is no break, as it would leave an empty row.
      const size_t blank = rest.substr(0, take + 1).find_last_of(u' ');
      if (blank != std::u16string_view::npos && blank > 0) {
        take = blank;
        next = blank + 1;
      } else if (take == 0) {
        // The units of the first character or cluster share its extent.
        take = 1;
        while (take < rest.size() && extents[offset + take] == extents[offset]) ++take;
        next = take;
      }
    }
    Line row;
    row.text = std::u16string(rest.substr(0, take));
    const int at = static_cast<int>(offset);
    // The mark goes to the row that holds it, counted from that row's start: a mark at 7 in a row
    // starting at 5 becomes 2. One on the blank dropped at a break is lost.
    if (para.underline >= at && para.underline < at + static_cast<int>(take))
      row.underline = para.underline - at;
    out.push_back(std::move(row));
    // In each case next is at least 1, so the loop ends even for a width of zero.
    offset += next;
  } while (offset < text.size());
}

// Keeps as many units as fit beside the dots. If the dots alone are too wide, the line is just the
// dots and still exceeds the width.
void Ellipsize(FontFace& face, Line& line, int width) {
  const int room = width - text::Measure(face, kEllipsis, nullptr);
  const int fit = room > 0 ? text::FitCount(face, line.text, room) : 0;
  line.text.resize(static_cast<size_t>(fit));
  line.text += kEllipsis;
  // The marked character was cut off, and the dots must not inherit its underline.
  if (line.underline >= fit) line.underline = -1;
}

std::vector<Line> Layout(FontFace& face, std::u16string_view text, UINT format, int width) {
  std::vector<Line> lines;
  // Without this, Paragraphs would make one empty line; as it is, DT_CALCRECT gives an empty
  // rectangle.
  if (text.empty()) return lines;
  std::vector<std::u16string_view> paras;
  if (format & DT_SINGLELINE)
    paras.push_back(text);
  else
    paras = Paragraphs(text);
  for (auto para : paras) {
    Line line = (format & DT_NOPREFIX) ? Line{std::u16string(para)} : StripPrefix(para);
    if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) && !line.text.empty())
      Wrap(face, std::move(line), width, lines);
    else
      lines.push_back(std::move(line));
  }
  for (auto& line : lines) {
    line.width = text::Measure(face, line.text, nullptr);
    if ((format & DT_END_ELLIPSIS) && line.width > width) {
      Ellipsize(face, line, width);
      // The alignment in LineX needs the width of the shortened text.
      line.width = text::Measure(face, line.text, nullptr);
    }
  }
  return lines;
}

int LineX(const RECT& r, int width, UINT format) {
  // A line wider than the rectangle hangs over on both sides: width 100 in 80 starts 10 to the
  // left. Centring wins over DT_RIGHT.
  if (format & DT_CENTER) return r.left + (r.right - r.left - width) / 2;
  if (format & DT_RIGHT) return r.right - width;
  return r.left;
}

void DrawLine(DeviceContext& dc, Surface& surface, const RECT& clip, FontFace& face, const Line& line, int x,
              int y) {
  const int tx = x + dc.origin.x;
  const int ty = y + dc.origin.y;
  if (dc.bkMode == OPAQUE)
    text::FillClipped(surface, clip, {tx, ty, tx + line.width, ty + face.Height()}, dc.bkColor);
  text::DrawRun(surface, clip, tx, ty + face.Ascent(), face, line.text, nullptr, dc.textColor);
  if (line.underline >= 0) {
    const std::u16string_view view(line.text);
    const int from = text::Measure(face, view.substr(0, static_cast<size_t>(line.underline)), nullptr);
    // A character may take two units, and the underline has to span both.
    const int units = text::DecodeAt(view, static_cast<size_t>(line.underline)).units;
    const int to = text::Measure(face, view.substr(0, static_cast<size_t>(line.underline + units)), nullptr);
    const int uy = ty + face.Ascent() + 1;
    text::FillClipped(surface, clip, {tx + from, uy, tx + to, uy + 1}, dc.textColor);
  }
}

}  // namespace

int DrawText(HDC hdc, LPCWSTR text, int count, RECT* rect, UINT format) {
  // A count of -1 means zero-terminated text; null text is accepted only with a count of 0.
  if (!rect || count < -1 || (!text && count != 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  DeviceContext* dc = detail::LiveDC(hdc);
  if (!dc) return 0;
  FontFace* face = detail::FaceOf(dc);
  if (!face) return 0;
  const std::u16string_view view =
      count == -1 ? std::u16string_view(text) : std::u16string_view(text, static_cast<size_t>(count));

  const std::vector<Line> lines = Layout(*face, view, format, rect->right - rect->left);
  const int total = static_cast<int>(lines.size()) * face->Height();
  int top = rect->top;
  if (format & DT_VCENTER)
    top += (rect->bottom - rect->top - total) / 2;
  else if (format & DT_BOTTOM)
    top = rect->bottom - total;

  // Measuring needs no target surface, so it returns before one is asked for and changes only
  // right and bottom.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  Surface* surface = detail::TargetSurface(dc);
  if (!surface) return 0;
  RECT clip = dc->clip;
  if (!(format & DT_NOCLIP)) {
    // The clip is in target coordinates, so the rectangle is shifted by the origin and can only
    // narrow it.
    clip.left = std::max(clip.left, rect->left + dc->origin.x);
    clip.top = std::max(clip.top, rect->top + dc->origin.y);
    clip.right = std::min(clip.right, rect->right + dc->origin.x);
    clip.bottom = std::min(clip.bottom, rect->bottom + dc->origin.y);
  }
  int y = top;
  for (const auto& line : lines) {
    DrawLine(*dc, *surface, clip, *face, line, LineX(*rect, line.width, format), y);
    y += face->Height();
  }
  // Includes the gap above the text: two lines of 12 centred in 40 start 8 down, and the result is
  // 32.
  return y - rect->top;
}

}  // namespace platform
