// The track bar's record and its layout: where the channel, the thumb and
// the ticks lie for the current size, styles and position.
#pragma once

#include <vector>

#include "platform/trackbar.h"

namespace platform::trackbar {

// What the stylus is holding.
enum class Hold { None, Thumb, Page };

struct State {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 0;  // 0: a fifth of the range
  int ticFreq = 1;
  int thumbLength = 0;  // 0: fitted to the control (TBM_SETTHUMBLENGTH with TBS_FIXEDLENGTH sets it)
  Hold hold = Hold::None;
  int grab = 0;   // stylus offset from the thumb's leading edge
  int along = 0;  // last stylus position along the channel
  WORD pageCode = TB_PAGEUP;
};

struct Layout {
  bool vertical = false;
  RECT channel;
  RECT thumb;
  int travel = 0;            // how far the thumb's leading edge moves over the range
  std::vector<int> ticks;    // tick positions along the channel
  bool ticksBefore = false;  // above a horizontal bar (left of a vertical one)
  bool ticksAfter = false;
  int tickBefore = 0;  // where each row of ticks starts across the bar
  int tickAfter = 0;
};

constexpr int kTickLength = 4;

State* StateOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);
int PageSize(const State& s);
Layout Compute(HWND hwnd, const State& s);
// Position whose thumb would start at leading edge `edge` (along the channel).
int PosForEdge(const State& s, const Layout& l, int edge);
int AlongOf(const Layout& l, POINT pt);
int ThumbStart(const Layout& l);
int ThumbEnd(const Layout& l);

// Paints everything, asking the parent for custom drawing on the way.
void Paint(HWND hwnd, HDC hdc, const State& s);

}  // namespace platform::trackbar
