// DrawText2: the one routine that measures, draws and hit-tests the view's
// text. A line is cut into rows at a blank when one lies in the back half of
// what fits, otherwise at the last character that fits.
#include <algorithm>
#include <string>
#include <vector>

#include "base/diag_log.h"
#include "platform/gdi.h"
#include "scrollback/draw_text_rows.h"
#include "scrollback/line_store.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"DrawText2";
// Characters measured per row before the measure is widened; the fit of a
// row depends only on the characters before its end, so measuring more
// than fits changes nothing.
constexpr int kFirstMeasure = 96;

// Measures the rest of the line from `from` within `right` pixels: the
// characters that fit, their cumulative extents in `dx` and the row height.
RowMeasure MeasureRest(HDC dc, std::u16string_view line, int from, int right, std::vector<int>& dx) {
  RowMeasure m;
  if (!MeasureFit(dc, line, from, static_cast<int>(line.size()) - from, right, dx, m, kCaller)) {
    dx[0] = 0;  // sized by the measure
    return {};
  }
  return m;
}

int HitInRow(HDC dc, std::u16string_view line, int from, int k, int x) {
  int fit = 0;
  if (!GetTextExtentExPoint(dc, line.data() + from, k, x, &fit, nullptr, nullptr)) {
    LogError(u"GetTextExtentExPoint2", kCaller);
    return from;
  }
  return fit + from;
}

void DrawRow(HDC dc, int x, int y, const char16_t* text, int count, const char16_t* tag) {
  if (!ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr)) LogError(tag, kCaller);
}

// Drawing a run of characters from `start`: the part of this row at or after
// it, and not beyond the run's end (`remaining` characters from the row start).
void DrawRunRow(HDC dc, std::u16string_view line, int from, int k, int remaining, int start, int left, int y,
                const std::vector<int>& dx) {
  int g = from + k - start;
  if (g <= 0) return;
  if (k > remaining) {
    g -= k - remaining;
    k = remaining;
  }
  if (start > from)
    DrawRow(dc, left + dx[static_cast<size_t>(start - from - 1)], y, line.data() + start, g, u"ExtTextOut");
  else
    DrawRow(dc, left, y, line.data() + from, k, u"ExtTextOut2");
}

std::vector<int>& Extents() {
  thread_local std::vector<int> dx;
  return dx;
}

}  // namespace

bool MeasureFit(HDC dc, std::u16string_view line, int from, int count, int width, std::vector<int>& dx,
                RowMeasure& out, const char16_t* caller) {
  int chunk = std::min(count, kFirstMeasure);
  for (;;) {
    if (chunk < count && IsHighSurrogate(line[from + chunk - 1])) ++chunk;  // keep a pair whole
    if (dx.size() < static_cast<size_t>(chunk) + 1) dx.resize(static_cast<size_t>(chunk) + 1);
    SIZE size;
    if (!GetTextExtentExPoint(dc, line.data() + from, chunk, width, &out.fit, dx.data(), &size)) {
      LogError(u"GetTextExtentExPoint", caller);
      return false;
    }
    out.measured = chunk;
    out.height = size.cy;
    if (out.fit < chunk || chunk == count) return true;
    chunk = static_cast<int>(std::min<long long>(count, 2LL * chunk));
  }
}

// Length of the row that starts at `from`: cut after the last blank in the
// back half of what fits, or at the fit. Never 0: a view too narrow for one
// character still advances by one.
int RowLength(std::u16string_view line, int from, int fit, int remaining) {
  const int rest = static_cast<int>(line.size()) - from;
  int k = fit;
  if (fit >= rest) {
    k = remaining;
  } else {
    for (int i = fit; i >= fit / 2; --i) {
      if (line[from + i] == u' ') {
        k = i + 1;
        break;
      }
    }
  }
  if (k <= 0 && rest > 0) k = (rest > 1 && IsHighSurrogate(line[from])) ? 2 : 1;
  return k;
}

int DrawText2(HDC hdc, std::u16string_view line, int count, int left, int top, int right, int /*bottom*/,
              int pair[2], int flags) {
  const int length = static_cast<int>(line.size());
  const bool run = (flags & DT2_RUN) != 0;
  int remaining = run ? pair[0] + count : count;
  remaining = std::clamp(remaining, 0, length);
  std::vector<int>& dx = Extents();
  int from = 0;
  int y = top;
  int total = 0;
  int hit = 0;
  while (remaining > 0) {
    const RowMeasure m = MeasureRest(hdc, line, from, right, dx);
    int k = RowLength(line, from, m.fit, remaining);
    const int h = m.height;
    // The point is where the rows are drawn: measured from `left`, and a
    // point left of that hits the row's first character (a negative limit
    // would measure without one).
    if ((flags & DT2_HITTEST) && pair[1] - y > 0 && pair[1] - y < h)
      hit = HitInRow(hdc, line, from, std::min(k, length - from), std::max(0, pair[0] - left));
    if (flags & DT2_DRAW) {
      if (run)
        DrawRunRow(hdc, line, from, k, remaining, pair[0], left, y, dx);
      else
        DrawRow(hdc, left, y, line.data() + from, std::min(k, length - from), u"ExtTextOut3");
    }
    from += k;
    remaining -= k;
    y += h;
    total += h;
  }
  return (flags & DT2_HITTEST) ? hit : total;
}

int DrawText2(HDC hdc, const char16_t* text, int count, int left, int top, int right, int bottom, int pair[2],
              int flags) {
  if (!text) return 0;
  return DrawText2(hdc, std::u16string_view(text), count, left, top, right, bottom, pair, flags);
}
