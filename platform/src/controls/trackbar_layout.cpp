// Geometry of the track bar: channel, thumb and ticks along either axis.
#include <algorithm>
#include <cstdint>

#include "controls/control_common.h"
#include "controls/trackbar_state.h"

namespace platform::trackbar {

namespace {

// Works out where the channel, thumb and ticks go from the client size, the style bits and the
// State. Compute does its arithmetic in spans along and across the channel, so one set of formulas
// serves both directions, and Span turns the spans back into rectangles. PosForEdge runs the thumb
// mapping backwards from a finished Layout, so the State passed to it must have the range that
// Layout was computed with.
constexpr int kEdge = 2;     // room kept free at the control's edges
constexpr int kTickGap = 2;  // between ticks and thumb
constexpr int kChannelThickness = 4;
constexpr int kDefaultThumbLength = 20;
constexpr int kMinThumbLength = 8;

// The product is formed in 64 bits so that two int factors cannot overflow it. Half the divisor is
// added with the sign of the product, so with a positive divisor halves round away from zero: 5 /
// 2 gives 3 and -5 / 2 gives -3. A zero divisor gives 0, which puts everything at the start when
// min equals max.
int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c) {
  if (c == 0) return 0;
  std::int64_t n = a * b;
  return static_cast<int>((n + (n >= 0 ? c / 2 : -c / 2)) / c);
}

// A rectangle from spans along and across the channel.
RECT Span(bool vertical, int a0, int a1, int c0, int c1) {
  return vertical ? RECT{c0, a0, c1, a1} : RECT{a0, c0, a1, c1};
}

}  // namespace

State* StateOf(HWND hwnd) {
  return controls::StateOf<State>(hwnd);
}

DWORD StyleOf(HWND hwnd) {
  return controls::StyleOf(hwnd);
}

// The lower bound of 1 keeps a page step moving when the range is shorter than 5; 0 to 100 gives
// 20.
int PageSize(const State& s) {
  return s.page > 0 ? s.page : std::max(1, (s.max - s.min) / 5);
}

Layout Compute(HWND hwnd, const State& s) {
  Layout l;
  DWORD style = StyleOf(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  l.vertical = (style & TBS_VERT) != 0;
  int alongSize = l.vertical ? client.bottom : client.right;
  int acrossSize = l.vertical ? client.right : client.bottom;
  bool ticks = !(style & TBS_NOTICKS);
  l.ticksBefore = ticks && (style & (TBS_TOP | TBS_BOTH));
  // Ticks go on the after side unless TBS_TOP is set alone; TBS_BOTH turns on both rows.
  l.ticksAfter = ticks && (!(style & TBS_TOP) || (style & TBS_BOTH));

  int tickRoom = kTickLength + kTickGap;
  int room = acrossSize - 2 * kEdge - (l.ticksBefore ? tickRoom : 0) - (l.ticksAfter ? tickRoom : 0);
  // A bar 24 across with one tick row has 24 - 4 - 6 = 14 left, so the thumb is 14 long. The clamp
  // also catches a negative room in a very small control.
  int length = (style & TBS_FIXEDLENGTH) && s.thumbLength > 0
                   ? s.thumbLength
                   : std::clamp(room, kMinThumbLength, kDefaultThumbLength);
  int width = length / 2 + 1;  // along the channel
  int c0 = kEdge + (l.ticksBefore ? tickRoom : 0);
  if (!l.ticksBefore && !l.ticksAfter) c0 = (acrossSize - length) / 2;
  l.tickBefore = kEdge;
  l.tickAfter = c0 + length + kTickGap;

  int a0 = kEdge;
  // The channel is at least one thumb wide, so travel cannot go negative.
  int a1 = std::max(a0 + width, alongSize - kEdge);
  int channelTop = c0 + length / 2 - kChannelThickness / 2;
  l.channel = Span(l.vertical, a0, a1, channelTop, channelTop + kChannelThickness);
  l.travel = (a1 - a0) - width;
  // For a bar 200 along with a thumb 11 wide, travel is 185; position 50 of 0 to 100 starts the
  // thumb at 2 + 93 = 95.
  auto edgeFor = [&](int v) { return a0 + MulDivRound(v - s.min, l.travel, s.max - s.min); };
  int start = edgeFor(s.pos);
  l.thumb = Span(l.vertical, start, start + width, c0, c0 + length);

  if (ticks) {
    int freq = std::max(1, s.ticFreq);
    l.ticks.push_back(edgeFor(s.min) + width / 2);
    if (style & TBS_AUTOTICKS) {
      // Stops short of max, which gets its own tick below, so a frequency that divides the range
      // evenly does not mark it twice. Half the thumb's width lines each tick up with the thumb's
      // middle.
      for (int v = s.min + freq; v < s.max; v += freq) l.ticks.push_back(edgeFor(v) + width / 2);
    }
    if (s.max != s.min) l.ticks.push_back(edgeFor(s.max) + width / 2);
  }
  return l;
}

// Edges outside the travel are clamped to the ends, and a thumb without room to move reports min.
// With travel 185 over 0 to 100, edge 95 gives offset 93 and position 50 again.
int PosForEdge(const State& s, const Layout& l, int edge) {
  int a0 = l.vertical ? l.channel.top : l.channel.left;
  if (l.travel <= 0) return s.min;
  int offset = std::clamp(edge - a0, 0, l.travel);
  return s.min + MulDivRound(offset, s.max - s.min, l.travel);
}

int AlongOf(const Layout& l, POINT pt) {
  return l.vertical ? pt.y : pt.x;
}

int ThumbStart(const Layout& l) {
  return l.vertical ? l.thumb.top : l.thumb.left;
}

int ThumbEnd(const Layout& l) {
  return l.vertical ? l.thumb.bottom : l.thumb.right;
}

}  // namespace platform::trackbar
