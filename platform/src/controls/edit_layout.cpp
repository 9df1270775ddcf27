// Geometry of a single-line edit: measuring, hit testing, horizontal scrolling.
#include <algorithm>

#include "controls/edit_state.h"

namespace platform::controls {
namespace {

constexpr int kSideMargin = 2;

// A window DC with the edit's font, released at the end of the scope.
class MeasureDC {
 public:
  MeasureDC(HWND hwnd, HFONT font) : hwnd_(hwnd), hdc_(GetDC(hwnd)) {
    if (hdc_) old_ = SelectObject(hdc_, EffectiveFont(font));
  }
  ~MeasureDC() {
    if (!hdc_) return;
    // The old font goes back before the release, so the DC does not keep the edit's font selected.
    SelectObject(hdc_, old_);
    ReleaseDC(hwnd_, hdc_);
  }
  MeasureDC(const MeasureDC&) = delete;
  MeasureDC& operator=(const MeasureDC&) = delete;
  HDC dc() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
  HFONT old_ = nullptr;
};

}  // namespace

std::u16string DisplayText(const EditState& s) {
  if (s.passwordChar == 0) return s.buffer.Text();
  // One mask character per UTF-16 unit, so a surrogate pair shows as two, and indexes into the
  // shown text stay equal to buffer indexes.
  return std::u16string(s.buffer.Length(), s.passwordChar);
}

RECT EditTextRect(HWND hwnd) {
  RECT rc;
  GetClientRect(hwnd, &rc);
  const int border = (StyleOf(hwnd) & WS_BORDER) ? 1 : 0;
  // Negative amounts shrink the rectangle: with a border, 3 pixels at each side and 1 at top and
  // bottom.
  InflateRect(&rc, -(border + kSideMargin), -border);
  // In a very small window the edges would cross; collapsing them gives an empty area instead of a
  // negative width.
  if (rc.right < rc.left) rc.right = rc.left;
  if (rc.bottom < rc.top) rc.bottom = rc.top;
  return rc;
}

EditMetrics::EditMetrics(HWND hwnd, const EditState& s) {
  const std::u16string text = DisplayText(s);
  // The extra entry is the position behind the last character. Starting from zeros keeps At and
  // Width valid for empty text or when measuring fails.
  positions_.assign(text.size() + 1, 0);
  MeasureDC measure(hwnd, s.font);
  HDC hdc = measure.dc();
  if (!hdc) {
    lineHeight_ = 14;
    return;
  }
  lineHeight_ = FontHeight(hdc);
  if (text.empty()) return;
  std::vector<int> dx(text.size(), 0);
  SIZE size;
  int fit = 0;
  if (GetTextExtentExPoint(hdc, text.c_str(), static_cast<int>(text.size()), 0, &fit, dx.data(), &size)) {
    // Slot 0 is the edge before the first character, hence the shift by one. The max keeps offsets
    // from ever decreasing, which the scan in IndexAt relies on.
    for (std::size_t i = 0; i < text.size(); ++i) positions_[i + 1] = std::max(positions_[i], dx[i]);
  }
}

int EditMetrics::At(std::size_t index) const {
  return positions_[std::min(index, positions_.size() - 1)];
}

// With offsets 0, 10, 20 an x of 4 gives 0, while 5 is a tie and goes right to 1. Anything past
// the end gives the last position.
std::size_t EditMetrics::IndexAt(int textX) const {
  if (textX <= 0) return 0;
  for (std::size_t i = 1; i < positions_.size(); ++i) {
    if (textX < positions_[i]) {
      // Nearer boundary of the character under x.
      return (textX - positions_[i - 1] < positions_[i] - textX) ? i - 1 : i;
    }
  }
  return positions_.size() - 1;
}

int AlignOffset(HWND hwnd, const EditMetrics& m) {
  const RECT tr = EditTextRect(hwnd);
  // One pixel is set aside for a caret behind the last character. An area of 100 with text of 60
  // leaves 39: centred text starts at 19, right-aligned text at 39. Text that does not fit starts
  // at the left whatever the style.
  const int room = (tr.right - tr.left) - m.Width() - 1;
  if (room <= 0) return 0;
  const DWORD align = StyleOf(hwnd) & (ES_CENTER | ES_RIGHT);
  if (align == ES_CENTER) return room / 2;
  if (align == ES_RIGHT) return room;
  return 0;
}

bool KeepCaretVisible(HWND hwnd, EditState& s) {
  const EditMetrics m(hwnd, s);
  const RECT tr = EditTextRect(hwnd);
  const int width = std::max<int>(1, tr.right - tr.left);
  const int caretX = m.At(s.buffer.Caret());
  int scroll = s.scrollX;
  // With width 100, scroll 80 and the caret at 50, the new scroll is 25.
  if (caretX < scroll) {
    // Going left, show a quarter of the field before the caret as well.
    scroll = std::max(0, caretX - width / 4);
  } else if (caretX >= scroll + width) {
    // Puts the caret on the last visible column: caret at 150 and width 100 give scroll 51, so it
    // shows at 99.
    scroll = caretX - width + 1;
  }
  // Never leave empty room at the right while text is hidden at the left.
  scroll = std::min(scroll, std::max(0, m.Width() + 1 - width));
  scroll = std::max(scroll, 0);
  if (caretX >= scroll + width) scroll = caretX - width + 1;
  if (scroll == s.scrollX) return false;
  s.scrollX = scroll;
  return true;
}

POINT EditPosFromChar(HWND hwnd, const EditState& s, std::size_t index) {
  const EditMetrics m(hwnd, s);
  const RECT tr = EditTextRect(hwnd);
  // Centres the line vertically; one taller than the area starts at its top edge. PaintEdit uses
  // the same formula, and the two must agree for reported positions to match the drawn text.
  const int top = tr.top + std::max(0, (int(tr.bottom - tr.top) - m.LineHeight()) / 2);
  // An index past the end yields the end, since At clamps it. The x can lie outside the text area
  // when the text is scrolled.
  return POINT{tr.left + AlignOffset(hwnd, m) + m.At(index) - s.scrollX, top};
}

std::size_t EditCharFromPos(HWND hwnd, const EditState& s, int clientX) {
  const EditMetrics m(hwnd, s);
  const RECT tr = EditTextRect(hwnd);
  // Undoes the sum in EditPosFromChar: client x 50 with left edge 3, no alignment offset and
  // scroll 20 is text x 67.
  return m.IndexAt(clientX - tr.left - AlignOffset(hwnd, m) + s.scrollX);
}

}  // namespace platform::controls
