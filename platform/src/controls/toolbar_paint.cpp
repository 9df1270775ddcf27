// Painting the toolbar: its frame, then each button's face, image and text.
#include "controls/control_common.h"
#include "controls/toolbar_state.h"
#include "platform/gdi.h"

namespace platform::toolbar {

namespace {

using controls::FillSolid;
using controls::FrameTwoTone;

void Frame(HWND hwnd, HDC hdc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (StyleOf(hwnd) & WS_BORDER) {
    controls::FrameRect1(hdc, client, GetSysColor(COLOR_WINDOWFRAME));
  } else if (GetWindowLong(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
    FrameTwoTone(hdc, client, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  }
}

void Separator(HDC hdc, const RECT& r) {
  int x = (r.left + r.right) / 2;
  FillSolid(hdc, RECT{x - 1, r.top + 2, x, r.bottom - 2}, GetSysColor(COLOR_BTNSHADOW));
  FillSolid(hdc, RECT{x, r.top + 2, x + 1, r.bottom - 2}, GetSysColor(COLOR_BTNHIGHLIGHT));
}

void Face(HWND hwnd, HDC hdc, const Button& b, bool down) {
  bool flat = (StyleOf(hwnd) & TBSTYLE_FLAT) != 0;
  bool checked = (b.state & TBSTATE_CHECKED) != 0;
  if (checked && !down) FillSolid(hdc, b.rect, GetSysColor(COLOR_3DLIGHT));
  if (down || checked) {
    FrameTwoTone(hdc, b.rect, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  } else if (!flat) {
    FrameTwoTone(hdc, b.rect, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
  }
}

void Content(HWND hwnd, HDC hdc, const State& s, const Button& b, bool down) {
  const int shift = down ? 1 : 0;
  const bool list = (StyleOf(hwnd) & TBSTYLE_LIST) != 0;
  const bool image = b.image >= 0 && s.images;
  const bool text = ShowsText(hwnd, s, b);
  SIZE is = ImageSize(s);
  int height = b.rect.bottom - b.rect.top;
  RECT textArea = b.rect;
  if (image) {
    int x = b.rect.left + s.padding.cx / 2;
    int y = b.rect.top + (height - is.cy) / 2;
    if (!text || !list) x = (b.rect.left + b.rect.right - is.cx) / 2;
    if (text && !list) y = b.rect.top + s.padding.cy / 2;
    ImageList_Draw(s.images, b.image, hdc, x + shift, y + shift, ILD_TRANSPARENT);
    if (list)
      textArea.left = x + is.cx + 4;
    else
      textArea.top = y + is.cy;
  }
  if (!text) return;
  controls::DcStateScope keep(hdc);
  SelectObject(hdc, controls::EffectiveFont(s.font));
  SetBkMode(hdc, TRANSPARENT);
  bool enabled = (b.state & TBSTATE_ENABLED) && IsWindowEnabled(hwnd);
  SetTextColor(hdc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  OffsetRect(&textArea, shift, shift);
  UINT align = image && list ? DT_LEFT : DT_CENTER;
  DrawText(hdc, b.text.c_str(), static_cast<int>(b.text.size()), &textArea,
           align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace

void Paint(HWND hwnd, HDC hdc, const State& s) {
  Frame(hwnd, hdc);
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    const Button& b = s.buttons[i];
    if (IsRectEmpty(&b.rect)) continue;
    if (b.style & BTNS_SEP) {
      Separator(hdc, b.rect);
      continue;
    }
    bool held = static_cast<int>(i) == s.pressed && s.pressedOver;
    bool down = held || (b.state & TBSTATE_PRESSED);
    Face(hwnd, hdc, b, down);
    Content(hwnd, hdc, s, b, down);
  }
}

}  // namespace platform::toolbar
