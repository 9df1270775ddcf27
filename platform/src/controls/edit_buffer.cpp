/*
 * Keeps a UTF-16 string together with an anchor and a caret, both indexes into it that are clamped
 * to its length. Typing, pasting and deleting all end in ReplaceSelection, which strips line
 * breaks, applies the limit and leaves the caret collapsed behind the inserted text. A delete
 * without a selection first stretches the anchor over one character and then takes that same path.
 * The navigation methods only compute positions and change nothing.
 */
#include "controls/edit_buffer.h"

#include <algorithm>

namespace platform::controls {
namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}
bool IsWordChar(char16_t c) {
  return c != u' ' && c != u'\t';
}

}  // namespace

std::u16string WithoutLineBreaks(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t c : text) {
    if (c != u'\r' && c != u'\n') out.push_back(c);
  }
  return out;
}

std::size_t EditBuffer::Clamp(std::size_t pos) const {
  return std::min(pos, text_.size());
}

bool EditBuffer::SetText(std::u16string_view text) {
  std::u16string clean = WithoutLineBreaks(text);
  // The selection is reset even when the text turns out equal, so a false result does not mean the
  // caret stayed put.
  anchor_ = caret_ = 0;
  if (clean == text_) return false;
  text_ = std::move(clean);
  return true;
}

void EditBuffer::SetSelection(std::size_t anchor, std::size_t caret) {
  anchor_ = Clamp(anchor);
  caret_ = Clamp(caret);
}

void EditBuffer::MoveCaret(std::size_t pos, bool extend) {
  caret_ = Clamp(pos);
  if (!extend) anchor_ = caret_;
}

EditBuffer::Change EditBuffer::ReplaceSelection(std::u16string_view insert) {
  Change result;
  std::u16string add = WithoutLineBreaks(insert);
  const std::size_t start = SelStart();
  const std::size_t removed = SelEnd() - start;
  const std::size_t kept = text_.size() - removed;
  // SetText ignores the limit, so kept can exceed it and a plain subtraction would wrap around.
  // With limit 10, 8 units of text and 3 of them selected, kept is 5 and room is 5.
  const std::size_t room = kept >= limit_ ? 0 : limit_ - kept;
  if (add.size() > room) {
    std::size_t cut = room;
    // Never keep half of a surrogate pair.
    if (cut > 0 && IsHighSurrogate(add[cut - 1])) --cut;
    add.resize(cut);
    result.truncated = true;
  }
  // The text is untouched here, yet truncated may be set when the limit refused the whole insert.
  if (removed == 0 && add.empty()) return result;
  text_.replace(start, removed, add);
  anchor_ = caret_ = start + add.size();
  result.changed = true;
  return result;
}

EditBuffer::Change EditBuffer::DeleteBackward() {
  if (!HasSelection()) {
    if (caret_ == 0) return {};
    // Moving the anchor rather than the caret is enough, because ReplaceSelection works from the
    // lower and upper end.
    anchor_ = PrevChar(caret_);
  }
  return DeleteSelection();
}

EditBuffer::Change EditBuffer::DeleteForward() {
  if (!HasSelection()) {
    if (caret_ >= text_.size()) return {};
    anchor_ = NextChar(caret_);
  }
  return DeleteSelection();
}

std::size_t EditBuffer::PrevChar(std::size_t pos) const {
  pos = Clamp(pos);
  if (pos == 0) return 0;
  --pos;
  if (pos > 0 && IsLowSurrogate(text_[pos]) && IsHighSurrogate(text_[pos - 1])) --pos;
  return pos;
}

std::size_t EditBuffer::NextChar(std::size_t pos) const {
  pos = Clamp(pos);
  if (pos >= text_.size()) return text_.size();
  ++pos;
  if (pos < text_.size() && IsLowSurrogate(text_[pos]) && IsHighSurrogate(text_[pos - 1])) ++pos;
  return pos;
}

// Skips blanks first, then the word before them: in "ab  cd" position 4 leads to 0.
std::size_t EditBuffer::PrevWord(std::size_t pos) const {
  pos = Clamp(pos);
  while (pos > 0 && !IsWordChar(text_[pos - 1])) --pos;
  while (pos > 0 && IsWordChar(text_[pos - 1])) --pos;
  return pos;
}

// Skips the rest of the word, then the blanks, and so lands on a word's start: in "ab  cd"
// position 0 leads to 4.
std::size_t EditBuffer::NextWord(std::size_t pos) const {
  pos = Clamp(pos);
  while (pos < text_.size() && IsWordChar(text_[pos])) ++pos;
  while (pos < text_.size() && !IsWordChar(text_[pos])) ++pos;
  return pos;
}

// Between two blanks both results equal pos, an empty range; right after a word, that word is
// found.
void EditBuffer::WordAt(std::size_t pos, std::size_t* start, std::size_t* end) const {
  pos = Clamp(pos);
  std::size_t s = pos, e = pos;
  while (s > 0 && IsWordChar(text_[s - 1])) --s;
  while (e < text_.size() && IsWordChar(text_[e])) ++e;
  *start = s;
  *end = e;
}

}  // namespace platform::controls
