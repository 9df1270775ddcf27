// The state record of an "edit" window and its geometry helpers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "controls/control_common.h"
#include "controls/edit_buffer.h"

namespace platform::controls {

struct EditState {
  EditBuffer buffer;
  HFONT font = nullptr;
  char16_t passwordChar = 0;  // non-zero: every character is shown as this one
  int scrollX = 0;            // pixels of text hidden left of the text area
  bool focused = false;
  bool caretOn = false;   // the blinking caret's current phase
  int caretHidden = 0;    // HideCaret calls not yet matched by ShowCaret
  bool tracking = false;  // the stylus is selecting
  bool modified = false;
  bool inCombo = false;      // the edit part of a combo box: some keys go to it
  char16_t pendingHigh = 0;  // first half of a character typed in two halves
  std::uint64_t lastTapMs = 0;
  std::size_t lastTapIndex = static_cast<std::size_t>(-1);
};

// Passed as the creation parameter when a combo box makes its edit part.
extern const int kComboEditTag;

// The text as shown: masked in password mode.
std::u16string DisplayText(const EditState& s);
// Where the text goes inside the client area.
RECT EditTextRect(HWND hwnd);

// Pixel offsets of every caret position of the shown text (size + 1 entries).
class EditMetrics {
 public:
  EditMetrics(HWND hwnd, const EditState& s);
  int At(std::size_t index) const;
  int Width() const { return positions_.back(); }
  int LineHeight() const { return lineHeight_; }
  // The caret position nearest to a text x (0 is the text's start).
  std::size_t IndexAt(int textX) const;

 private:
  std::vector<int> positions_;
  int lineHeight_ = 0;
};

// Text x where the first character starts, for the alignment styles.
int AlignOffset(HWND hwnd, const EditMetrics& m);
// Scrolls so that the caret is inside the text area; true when it moved.
bool KeepCaretVisible(HWND hwnd, EditState& s);
// Client coordinates of a caret position.
POINT EditPosFromChar(HWND hwnd, const EditState& s, std::size_t index);
std::size_t EditCharFromPos(HWND hwnd, const EditState& s, int clientX);

void PaintEdit(HWND hwnd, EditState& s, HDC hdc);
void EraseEdit(HWND hwnd, HDC hdc);

}  // namespace platform::controls
