// The tab control's record, geometry and handlers.
#pragma once

#include <string>
#include <vector>

#include "controls/control_common.h"
#include "platform/commctrl.h"

namespace platform::controls::tc {

struct Tab {
  std::u16string text;
  LPARAM lParam = 0;
  int image = -1;
  DWORD state = 0;
  int textWidth = 0;  // measured in the control's font
};

// Room the default look adds around a caption, beyond the padding.
constexpr int kExtraWidth = 6;
constexpr int kExtraHeight = 6;
constexpr int kArrowWidth = 14;
constexpr int kDisplayMargin = 2;

struct State {
  std::vector<Tab> tabs;
  int cursel = -1;
  int firstVisible = 0;  // the first tab shown when the row scrolls
  SIZE itemSize;         // set by the program; 0: from the caption and font
  SIZE padding{6, 3};
  HFONT font = nullptr;
  int textHeight = 14;
  HIMAGELIST images = nullptr;
  bool pressed = false;

  int Count() const { return static_cast<int>(tabs.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
};

State* StateFor(HWND hwnd);
bool Alive(HWND hwnd, const State* s);

// ---- geometry (tabcontrol_layout.cpp) ----
int RowHeight(const State& s);
int TabWidth(HWND hwnd, const State& s, int i);
// True when the tabs are wider than the control: the row scrolls and the arrows show.
bool NeedsArrows(HWND hwnd, const State& s);
// The part of the row where tabs are shown (left of the arrows).
RECT TabArea(HWND hwnd, const State& s);
RECT LeftArrowRect(HWND hwnd, const State& s);
RECT RightArrowRect(HWND hwnd, const State& s);
RECT ItemRect(HWND hwnd, const State& s, int i);
int TabAt(HWND hwnd, const State& s, POINT pt);
int MaxFirstVisible(HWND hwnd, const State& s);
bool ScrollTo(HWND hwnd, State& s, int first);
void EnsureTabVisible(HWND hwnd, State& s, int i);
void AdjustRect(const State& s, bool larger, RECT* r);
void MeasureTexts(HWND hwnd, State& s);

// ---- painting (tabcontrol_paint.cpp) ----
void Paint(HWND hwnd, State& s);

}  // namespace platform::controls::tc
