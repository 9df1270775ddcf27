// The closed combo box: its frame, the arrow button and, for a drop-down
// list, the selected item's text.
#include <algorithm>

#include "controls/combobox_internal.h"

namespace platform::controls {
namespace {

// Includes the one-pixel line on the button's left edge. ComboEditRect ends where the button
// starts, so a change here moves the text area too.
constexpr int kArrowWidth = 15;

void DrawArrow(HDC hdc, const RECT& button, COLORREF color) {
  // A small downward triangle, drawn as shrinking lines.
  const int cx = (button.left + button.right) / 2;
  // The two offsets of -1 centre the five lines. For a button from 1 to 21, cy is 10 and the lines
  // lie at 9 to 13, with widths 9, 7, 5, 3 and 1.
  const int cy = (button.top + button.bottom) / 2 - 1;
  for (int row = 0; row < 5; ++row) {
    FillSolid(hdc, RECT{cx - 4 + row, cy + row - 1, cx + 5 - row, cy + row}, color);
  }
}

}  // namespace

// Sits inside the one-pixel frame. A client width of 100 gives 84 to 99; at a width of 10 the
// button shrinks to 1 to 9 and the field is left with no width.
RECT ComboButtonRect(HWND combo) {
  RECT rc;
  GetClientRect(combo, &rc);
  return RECT{std::max<LONG>(rc.left + 1, rc.right - 1 - kArrowWidth), rc.top + 1, rc.right - 1,
              rc.bottom - 1};
}

RECT ComboEditRect(HWND combo) {
  RECT rc;
  GetClientRect(combo, &rc);
  const RECT button = ComboButtonRect(combo);
  return RECT{rc.left + 1, rc.top + 1, button.left, rc.bottom - 1};
}

void PaintComboField(HWND combo, ComboState& s, HDC hdc) {
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  RECT rc;
  GetClientRect(combo, &rc);
  const bool enabled = IsWindowEnabled(combo) != FALSE;
  // Must come before the highlight and grey colours are set, because AskColors writes default text
  // colours into hdc and the parent may change them.
  HBRUSH brush = AskColors(combo, hdc, WM_CTLCOLORLISTBOX);
  RECT field = ComboEditRect(combo);
  // With an edit part, that child window shows the text, and only the frame and button are drawn
  // here.
  if (!s.edit) {
    FillRect(hdc, &field, brush);
    RECT textRect = field;
    InflateRect(&textRect, -1, -1);
    // While the list is open its hot row carries the highlight instead.
    const bool highlight = s.focused && !s.dropped;
    if (highlight) {
      FillSolid(hdc, textRect, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    // Comes after the highlight so that grey wins in a disabled box.
    if (!enabled) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
    if (s.items.Valid(s.cursel)) {
      const std::u16string& text = s.items.At(s.cursel).text;
      RECT t = textRect;
      t.left += 2;
      SetBkMode(hdc, TRANSPARENT);
      DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &t,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  FrameRect1(hdc, rc, GetSysColor(enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
  const RECT button = ComboButtonRect(combo);
  FillSolid(hdc, button, GetSysColor(s.dropped ? COLOR_BTNSHADOW : COLOR_BTNFACE));
  FillSolid(hdc, RECT{button.left, button.top, button.left + 1, button.bottom},
            GetSysColor(enabled ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
  // Leaves out the separator line, so the arrow is centred in the rest of the button.
  DrawArrow(hdc, RECT{button.left + 1, button.top, button.right, button.bottom},
            GetSysColor(enabled ? (s.dropped ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT) : COLOR_GRAYTEXT));
}

}  // namespace platform::controls
