// The text of a single-line edit with its caret and selection, apart from any
// window, so that editing rules are tested on plain strings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::controls {

class EditBuffer {
 public:
  static constexpr std::size_t kMaxLimit = 0x7FFFFFFE;
  static constexpr std::size_t kDefaultLimit = 30000;

  struct Change {
    bool changed = false;    // the text is different now
    bool truncated = false;  // the limit refused some of the inserted text
  };

  const std::u16string& Text() const { return text_; }
  std::size_t Length() const { return text_.size(); }
  std::size_t Anchor() const { return anchor_; }
  std::size_t Caret() const { return caret_; }
  std::size_t SelStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  std::size_t SelEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool HasSelection() const { return anchor_ != caret_; }
  std::u16string SelectedText() const { return text_.substr(SelStart(), SelEnd() - SelStart()); }

  std::size_t Limit() const { return limit_; }
  // 0 means as much as the control can hold.
  void SetLimit(std::size_t limit) { limit_ = limit == 0 ? kMaxLimit : limit; }

  // Replaces everything (not limited, like a program's WM_SETTEXT); the caret
  // goes to the start. Line breaks are dropped.
  bool SetText(std::u16string_view text);
  // Both ends are clamped to the text; the caret is the active end.
  void SetSelection(std::size_t anchor, std::size_t caret);
  void SelectAll() { SetSelection(0, text_.size()); }
  // Moves the caret; with extend the anchor stays, so the selection grows.
  void MoveCaret(std::size_t pos, bool extend);

  // Typed or pasted text in place of the selection, within the limit; line
  // breaks are dropped so that a line never carries one.
  Change ReplaceSelection(std::u16string_view insert);
  // Backspace and Delete: the selection, else one character (a surrogate
  // pair counts as one).
  Change DeleteBackward();
  Change DeleteForward();
  Change DeleteSelection() { return ReplaceSelection(u""); }

  // Caret positions one character (or word) to either side.
  std::size_t PrevChar(std::size_t pos) const;
  std::size_t NextChar(std::size_t pos) const;
  std::size_t PrevWord(std::size_t pos) const;
  std::size_t NextWord(std::size_t pos) const;
  // The word around pos (for a double tap).
  void WordAt(std::size_t pos, std::size_t* start, std::size_t* end) const;

 private:
  std::size_t Clamp(std::size_t pos) const;

  std::u16string text_;
  std::size_t anchor_ = 0;
  std::size_t caret_ = 0;
  std::size_t limit_ = kDefaultLimit;
};

// The text without CR and LF.
std::u16string WithoutLineBreaks(std::u16string_view text);

}  // namespace platform::controls
