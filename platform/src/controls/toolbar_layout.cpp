// Where the toolbar's buttons lie: left to right in rows as high as a button,
// a new row when a button would pass the right edge (wrapping style) or
// after a button marked to wrap.
#include <algorithm>

#include "controls/control_common.h"
#include "controls/toolbar_state.h"

namespace platform::toolbar {

namespace {

bool Framed(HWND hwnd) {
  DWORD ex = static_cast<DWORD>(GetWindowLong(hwnd, GWL_EXSTYLE));
  return (StyleOf(hwnd) & WS_BORDER) || (ex & WS_EX_CLIENTEDGE);
}

int TextWidth(HWND hwnd, const State& s, const std::u16string& text) {
  if (text.empty()) return 0;
  HDC hdc = GetDC(hwnd);
  if (!hdc) return 0;
  HFONT old = SelectObject(hdc, controls::EffectiveFont(s.font));
  SIZE size{};
  GetTextExtentPoint32(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(hdc, old);
  ReleaseDC(hwnd, hdc);
  return size.cx;
}

bool HasImage(const State& s, const Button& b) {
  return b.image >= 0 && s.images != nullptr;
}

// Gap between the image and the text of a list-style button.
constexpr int kTextGap = 4;

int Width(HWND hwnd, const State& s, const Button& b) {
  if (b.style & BTNS_SEP) return kSeparatorWidth;
  if (!(b.style & BTNS_AUTOSIZE)) return s.buttonSize.cx;
  SIZE image = ImageSize(s);
  int content = HasImage(s, b) ? image.cx : 0;
  if (ShowsText(hwnd, s, b)) {
    int text = TextWidth(hwnd, s, b.text);
    bool list = (StyleOf(hwnd) & TBSTYLE_LIST) != 0;
    content = list ? content + (content ? kTextGap : 0) + text : std::max(content, text);
  }
  return content + s.padding.cx;
}

}  // namespace

State* StateOf(HWND hwnd) {
  return controls::StateOf<State>(hwnd);
}

DWORD StyleOf(HWND hwnd) {
  return controls::StyleOf(hwnd);
}

int IndexOfCommand(const State& s, int command) {
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    if (s.buttons[i].command == command) return static_cast<int>(i);
  }
  return -1;
}

SIZE ImageSize(const State& s) {
  int cx = 0;
  int cy = 0;
  if (s.images && ImageList_GetIconSize(s.images, &cx, &cy)) return SIZE{cx, cy};
  return s.bitmapSize;
}

bool ShowsText(HWND hwnd, const State& s, const Button& b) {
  if (b.text.empty()) return false;
  bool mixed = (StyleOf(hwnd) & TBSTYLE_LIST) && (s.extendedStyle & TBSTYLE_EX_MIXEDBUTTONS);
  return !mixed || (b.style & BTNS_SHOWTEXT);
}

void Layout(HWND hwnd, State& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (Framed(hwnd)) InflateRect(&client, -1, -1);
  bool wrap = (StyleOf(hwnd) & TBSTYLE_WRAPABLE) != 0;
  int x = client.left + s.indent;
  int y = client.top;
  int height = s.buttonSize.cy;
  s.rows = 1;
  bool rowEmpty = true;
  for (Button& b : s.buttons) {
    if (b.state & TBSTATE_HIDDEN) {
      b.rect = RECT{};
      continue;
    }
    int w = Width(hwnd, s, b);
    if (wrap && !rowEmpty && x + w > client.right) {
      x = client.left + s.indent;
      y += height;
      ++s.rows;
      rowEmpty = true;
    }
    b.rect = RECT{x, y, x + w, y + height};
    x += w;
    rowEmpty = false;
    if (b.state & TBSTATE_WRAP) {
      x = client.left + s.indent;
      y += height;
      ++s.rows;
      rowEmpty = true;
    }
  }
}

int HitTest(const State& s, POINT pt) {
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const Button& b = s.buttons[i];
    if (!(b.style & BTNS_SEP) && PtInRect(&b.rect, pt)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace platform::toolbar
