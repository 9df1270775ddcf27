// The task bar's look: a dark strip, the title in white at the left, the time
// at the right and, for a full-screen dialog, an "ok" button after it.
#include "shell/taskbar_paint.h"

#include <cstdio>

#include "platform/shell.h"

namespace platform::shell {

namespace {

// Paints the whole bar from one TaskBarContent, placing its parts from right to left: the "ok"
// button if there is a done target, then the clock, then the title in the room that is left. Each
// part limits the next, so the order matters. OkButtonRect also serves the task bar's stylus
// handling, which keeps the drawn button and the one that reacts in the same place.
constexpr COLORREF kBarTop = RGB(0x2E, 0x34, 0x40);
constexpr COLORREF kBarBottom = RGB(0x1A, 0x1E, 0x26);
constexpr COLORREF kEdge = RGB(0x5A, 0x64, 0x78);
constexpr COLORREF kTitleText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kClockText = RGB(0xC8, 0xD0, 0xDC);
constexpr COLORREF kOkFace = RGB(0x3C, 0x6E, 0xB4);
constexpr COLORREF kOkPressed = RGB(0x24, 0x48, 0x80);
constexpr int kTextHeight = 15;
constexpr int kPad = 6;
constexpr int kOkWidth = 30;
constexpr int kClockWidth = 40;

void Fill(HDC hdc, const RECT& r, COLORREF color) {
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

// A vertical shade from top to bottom, one row at a time.
void Shade(HDC hdc, int width, int height) {
  for (int y = 0; y < height; ++y) {
    // Dividing by height - 1 makes the first row exactly kBarTop and the last exactly kBarBottom,
    // so height must be at least 2. Red falls from 46 to 26 and is 36 halfway down.
    auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>(a + (b - a) * y / (height - 1)); };
    COLORREF c = RGB(mix(GetRValue(kBarTop), GetRValue(kBarBottom)), mix(GetGValue(kBarTop), GetGValue(kBarBottom)),
                     mix(GetBValue(kBarTop), GetBValue(kBarBottom)));
    Fill(hdc, RECT{0, y, width, y + 1}, c);
  }
  // The edge line covers the last shaded row.
  Fill(hdc, RECT{0, height - 1, width, height}, kEdge);
}

HFONT BarFont(bool bold) {
  LOGFONT lf;
  // A negative height asks for the character height without internal leading; this gives -13.
  lf.lfHeight = -kTextHeight + 2;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  return CreateFontIndirect(&lf);
}

void Text(HDC hdc, const std::u16string& text, RECT r, COLORREF color, UINT align) {
  SetTextColor(hdc, color);
  DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &r,
           align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

std::u16string ClockText(int hour, int minute) {
  char buf[8];
  // The remainders keep both parts to two digits, as in 09:05, so exactly five characters are
  // copied below.
  std::snprintf(buf, sizeof buf, "%02d:%02d", hour % 24, minute % 60);
  return std::u16string(buf, buf + 5);
}

void PaintOkButton(HDC hdc, const RECT& ok, bool pressed) {
  Fill(hdc, ok, pressed ? kOkPressed : kOkFace);
  Fill(hdc, RECT{ok.left, ok.top, ok.right, ok.top + 1}, kEdge);
  Fill(hdc, RECT{ok.left, ok.bottom - 1, ok.right, ok.bottom}, kEdge);
  Fill(hdc, RECT{ok.left, ok.top, ok.left + 1, ok.bottom}, kEdge);
  Fill(hdc, RECT{ok.right - 1, ok.top, ok.right, ok.bottom}, kEdge);
  Text(hdc, u"ok", ok, kTitleText, DT_CENTER);
}

}  // namespace

// For a bar 240 wide the button runs from 207 to 237.
RECT OkButtonRect(int barWidth) { return RECT{barWidth - kOkWidth - 3, 3, barWidth - 3, kTaskBarHeight - 4}; }

void PaintTaskBar(HDC hdc, const TaskBarContent& content, bool okPressed) {
  const int width = content.width;
  Shade(hdc, width, kTaskBarHeight);
  SetBkMode(hdc, TRANSPARENT);
  int right = width - kPad;
  if (content.doneTarget) {
    RECT ok = OkButtonRect(width);
    HFONT bold = BarFont(true);
    HFONT old = SelectObject(hdc, bold);
    PaintOkButton(hdc, ok, okPressed);
    SelectObject(hdc, old);
    DeleteObject(bold);
    right = ok.left - kPad;
  }
  HFONT plain = BarFont(false);
  HFONT old = SelectObject(hdc, plain);
  // At width 240 with the button, right is 201, the clock spans 161 to 201 and the title ends at
  // 155. Without it, right is 234 and the title ends at 188.
  RECT clock{right - kClockWidth, 0, right, kTaskBarHeight - 1};
  Text(hdc, ClockText(content.hour, content.minute), clock, kClockText, DT_RIGHT);
  SelectObject(hdc, old);
  DeleteObject(plain);

  HFONT bold = BarFont(true);
  old = SelectObject(hdc, bold);
  RECT title{kPad, 0, clock.left - kPad, kTaskBarHeight - 1};
  Text(hdc, content.title, title, kTitleText, DT_LEFT);
  SelectObject(hdc, old);
  DeleteObject(bold);
}

}  // namespace platform::shell
