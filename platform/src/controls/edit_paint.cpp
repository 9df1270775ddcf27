// Painting of a single-line edit: background, text with its selection, caret.
#include <algorithm>

#include "controls/edit_state.h"

namespace platform::controls {
namespace {

constexpr int kCaretWidth = 1;

// Read-only and disabled fields take the colours of a label.
UINT ColorMessage(HWND hwnd) {
  if (!IsWindowEnabled(hwnd) || (StyleOf(hwnd) & ES_READONLY)) return WM_CTLCOLORSTATIC;
  return WM_CTLCOLOREDIT;
}

void DrawRun(HDC hdc, int x, int y, const std::u16string& text, std::size_t from, std::size_t to) {
  // Empty runs are normal: PaintEdit passes them when nothing is selected or the selection touches
  // an end of the text.
  if (to <= from) return;
  ExtTextOut(hdc, x, y, 0, nullptr, text.c_str() + from, static_cast<UINT>(to - from), nullptr);
}

}  // namespace

void EraseEdit(HWND hwnd, HDC hdc) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  HBRUSH brush = AskColors(hwnd, hdc, ColorMessage(hwnd));
  FillRect(hdc, &rc, brush);
}

void PaintEdit(HWND hwnd, EditState& s, HDC hdc) {
  DcStateScope keep(hdc);
  SelectObject(hdc, EffectiveFont(s.font));
  AskColors(hwnd, hdc, ColorMessage(hwnd));
  // Must follow AskColors, so that grey wins over a text colour chosen there.
  if (!IsWindowEnabled(hwnd)) SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
  RECT rc;
  GetClientRect(hwnd, &rc);
  if (StyleOf(hwnd) & WS_BORDER) FrameRect1(hdc, rc, GetSysColor(COLOR_WINDOWFRAME));

  const RECT tr = EditTextRect(hwnd);
  // Comes after the frame, which lies outside this rectangle and would be clipped away.
  IntersectClipRect(hdc, tr.left, tr.top, tr.right, tr.bottom);
  const EditMetrics m(hwnd, s);
  const std::u16string text = DisplayText(s);
  // Where index 0 lands. Scrolled text starts left of the area, and the clip cuts off the hidden
  // part.
  const int x0 = tr.left + AlignOffset(hwnd, m) - s.scrollX;
  const int y = tr.top + std::max(0, (int(tr.bottom - tr.top) - m.LineHeight()) / 2);

  const bool showSelection = s.buffer.HasSelection() && (s.focused || (StyleOf(hwnd) & ES_NOHIDESEL));
  // Without a visible selection both ends sit at the text's end, so the first run draws everything
  // and the last is empty. With units 1 to 3 of "hello" selected the runs are 0-1, 1-3 and 3-5.
  const std::size_t a = showSelection ? s.buffer.SelStart() : text.size();
  const std::size_t b = showSelection ? s.buffer.SelEnd() : text.size();
  // Read before the highlight changes it; the run after the selection and the caret both need it.
  const COLORREF textColor = GetTextColor(hdc);
  DrawRun(hdc, x0, y, text, 0, a);
  if (showSelection) {
    RECT band{x0 + m.At(a), y, x0 + m.At(b), y + m.LineHeight()};
    FillSolid(hdc, band, GetSysColor(COLOR_HIGHLIGHT));
    // The band is already filled, so the selected text is drawn without a background of its own.
    const int mode = SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    DrawRun(hdc, x0 + m.At(a), y, text, a, b);
    SetTextColor(hdc, textColor);
    SetBkMode(hdc, mode);
  }
  DrawRun(hdc, x0 + m.At(b), y, text, b, text.size());

  if (s.focused && s.caretOn && s.caretHidden == 0) {
    // A caret at the far right is pulled back inside, as the clip would otherwise hide it.
    const int cx = std::min<int>(x0 + m.At(s.buffer.Caret()), tr.right - kCaretWidth);
    FillSolid(hdc, RECT{cx, y, cx + kCaretWidth, y + m.LineHeight()}, textColor);
  }
}

}  // namespace platform::controls
