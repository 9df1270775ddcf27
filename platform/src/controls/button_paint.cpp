/*
 * Draws push buttons, check boxes and group boxes from a ButtonLook snapshot and a device context,
 * without touching the window itself. The button's paint handler fills the snapshot, selects the
 * font and asks the parent for colours before calling in. Check boxes and group boxes use the
 * parent's brush and text colour and override the text colour when disabled, while push buttons
 * take their colours from the system. The order of drawing matters throughout, as later steps
 * paint over earlier ones.
 */
#include "controls/button_paint.h"

#include <algorithm>

#include "controls/control_common.h"
#include "gdi/objects.h"

namespace platform::controls {
namespace {

constexpr int kBoxSize = 13;
constexpr int kBoxTextGap = 4;

void DrawLine(HDC hdc, int x1, int y1, int x2, int y2) {
  MoveToEx(hdc, x1, y1, nullptr);
  LineTo(hdc, x2, y2);
}

void DrawTick(HDC hdc, const RECT& box, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  if (!pen) return;
  HPEN old = SelectObject(hdc, pen);
  // A tick two pixels thick: down from the left third to the bottom, then up to the right.
  const int size = box.right - box.left;
  // For a 13-pixel box at 0,0: x1 = 3, x2 = 5, x3 = 10, yMid = 5, yLow = 9 and yTop = 2. The
  // strokes run from (3,5) to (5,9) and on towards (10,2), then once more a pixel lower.
  const int x1 = box.left + size / 4, x2 = box.left + size * 2 / 5, x3 = box.right - size / 4;
  const int yMid = box.top + size / 2 - 1, yLow = box.bottom - size / 4 - 1, yTop = box.top + size / 4 - 1;
  for (int k = 0; k < 2; ++k) {
    DrawLine(hdc, x1, yMid + k, x2, yLow + k);
    // LineTo leaves out its end point, so the stroke aims one pixel further right and up to
    // include the tip.
    DrawLine(hdc, x2, yLow + k, x3 + 1, yTop + k - 1);
  }
  // A pen must not be deleted while it is selected into a device context, so the old one goes back
  // first.
  SelectObject(hdc, old);
  DeleteObject(pen);
}

}  // namespace

// The square sits at the left edge, centred vertically, and shrinks to fit a low client. A height
// of 20 gives size 13 and top (20 - 13) / 2 = 3; a height of 10 gives size 10 and top 0.
RECT CheckBoxSquare(const RECT& client) {
  const int size = std::min<int>(kBoxSize, client.bottom - client.top);
  const int top = client.top + (client.bottom - client.top - size) / 2;
  return RECT{client.left, top, client.left + size, top + size};
}

void PaintPushButton(HDC hdc, const ButtonLook& look) {
  RECT r = look.client;
  const COLORREF frame = GetSysColor(look.enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
  FillSolid(hdc, r, GetSysColor(look.pushed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
  FrameRect1(hdc, r, frame);
  if (look.isDefault) {
    RECT inner = r;
    InflateRect(&inner, -1, -1);
    FrameRect1(hdc, inner, frame);
  }
  COLORREF textColor = GetSysColor(COLOR_BTNTEXT);
  if (!look.enabled) textColor = GetSysColor(COLOR_GRAYTEXT);
  // Tested after the disabled case, so a pushed button gets the highlight text colour that matches
  // its highlight fill.
  if (look.pushed) textColor = GetSysColor(COLOR_HIGHLIGHTTEXT);
  SetTextColor(hdc, textColor);
  SetBkMode(hdc, TRANSPARENT);
  RECT textRect = r;
  DrawText(hdc, look.text.c_str(), static_cast<int>(look.text.size()), &textRect,
           DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (look.focused && !look.pushed) {
    RECT focus = r;
    // Three pixels in clears the outer frame and the second frame of a default button.
    InflateRect(&focus, -3, -3);
    DrawFocusRect(hdc, &focus);
  }
}

void PaintCheckBox(HDC hdc, HBRUSH brush, const ButtonLook& look) {
  FillRect(hdc, &look.client, brush);
  const RECT box = CheckBoxSquare(look.client);
  FillSolid(hdc, box, GetSysColor(look.pushed || !look.enabled ? COLOR_BTNFACE : COLOR_WINDOW));
  FrameRect1(hdc, box, GetSysColor(look.enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
  if (look.checked) DrawTick(hdc, box, GetSysColor(look.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (!look.enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT textRect{box.right + kBoxTextGap, look.client.top, look.client.right, look.client.bottom};
  DrawText(hdc, look.text.c_str(), static_cast<int>(look.text.size()), &textRect,
           DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (look.focused && !look.text.empty()) {
    // DT_CALCRECT overwrites the rectangle it is given, so the text is measured in a copy.
    RECT measure = textRect;
    DrawText(hdc, look.text.c_str(), static_cast<int>(look.text.size()), &measure,
             DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const int h = measure.bottom - measure.top;
    // Follows the vertically centred text with a pixel to spare. In a client 20 high with text 14
    // high, the top is 0 + (20 - 14) / 2 - 1 = 2 and the bottom 2 + 14 + 2 = 18.
    RECT focus{textRect.left - 1, textRect.top + (textRect.bottom - textRect.top - h) / 2 - 1,
               std::min(measure.right + 1, look.client.right), 0};
    focus.bottom = std::min(focus.top + h + 2, look.client.bottom);
    DrawFocusRect(hdc, &focus);
  }
}

void PaintGroupBox(HDC hdc, HBRUSH brush, const ButtonLook& look) {
  const int textHeight = FontHeight(hdc);
  RECT frame = look.client;
  // The top edge of the frame runs through the middle of the caption line.
  frame.top += textHeight / 2;
  FrameRect1(hdc, frame, GetSysColor(COLOR_BTNSHADOW));
  if (look.text.empty()) return;
  RECT textRect{look.client.left + 6, look.client.top, look.client.right - 6, look.client.top + textHeight};
  DrawText(hdc, look.text.c_str(), static_cast<int>(look.text.size()), &textRect,
           DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  textRect.left -= 2;
  // The measured text can be wider than the box. In a client 100 wide, a 200-pixel caption
  // measures to 206, and the clamp brings the right edge back to 96.
  textRect.right = std::min(textRect.right + 2, look.client.right - 4);
  // Wipes the frame line behind the caption, so it must come after the frame and before the text.
  FillRect(hdc, &textRect, brush);
  if (!look.enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  textRect.left += 2;
  DrawText(hdc, look.text.c_str(), static_cast<int>(look.text.size()), &textRect,
           DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}

}  // namespace platform::controls
