// The toolbar's record: its buttons, strings, sizes, and where each button lies.
#pragma once

#include <string>
#include <vector>

#include "platform/toolbar.h"

namespace platform::toolbar {

struct Button {
  int image = I_IMAGENONE;
  int command = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = BTNS_BUTTON;
  UINT_PTR data = 0;
  LONG_PTR stringRef = -1;  // as the caller gave it
  std::u16string text;      // resolved when added
  RECT rect;                // client coordinates, from the last layout
};

struct State {
  std::vector<Button> buttons;
  std::vector<std::u16string> strings;  // TB_ADDSTRING
  HIMAGELIST images = nullptr;
  SIZE buttonSize{24, 22};
  SIZE bitmapSize{16, 15};
  SIZE padding{6, 6};  // inside a button, both sides together
  int indent = 0;
  DWORD extendedStyle = 0;
  HFONT font = nullptr;
  HWND commandTarget = nullptr;  // TB_SETPARENT; the parent when null
  int rows = 1;
  int pressed = -1;          // index of the button the stylus holds
  bool pressedOver = false;  // the stylus is still on it
};

constexpr int kSeparatorWidth = 8;

State* StateOf(HWND hwnd);
DWORD StyleOf(HWND hwnd);
int IndexOfCommand(const State& s, int command);
// Lays every button out for the current width and styles.
void Layout(HWND hwnd, State& s);
// The image size: the image list's, else the bitmap size.
SIZE ImageSize(const State& s);
bool ShowsText(HWND hwnd, const State& s, const Button& b);
int HitTest(const State& s, POINT pt);  // index, or -1

void Paint(HWND hwnd, HDC hdc, const State& s);

}  // namespace platform::toolbar
