// The "edit" class: a single-line text field with caret, selection, scrolling
// and the clipboard.
#include <memory>

#include "controls/edit_state.h"
#include "platform/backend.h"

namespace platform::controls {
namespace {

// GetKeyState sets the top bit of its signed result while the key is down, which makes it
// negative.
bool KeyDown(int vk) {
  return GetKeyState(vk) < 0;
}
bool ReadOnly(HWND hwnd) {
  return (StyleOf(hwnd) & ES_READONLY) != 0;
}

// Shows the caret at once and starts the interval anew, so it stays lit for a full 500 ms after
// each move instead of vanishing mid-typing.
void RestartCaret(HWND hwnd, EditState& s) {
  if (!s.focused || s.caretHidden > 0) return;
  s.caretOn = true;
  SetTimer(hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
}

// After the caret or selection moved: scroll, restart the blink, repaint.
void Refresh(HWND hwnd, EditState& s) {
  KeepCaretVisible(hwnd, s);
  RestartCaret(hwnd, s);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// After the text changed: repaint, then tell the parent.
void TextChanged(HWND hwnd, EditState& s, EditBuffer::Change change) {
  if (change.changed) {
    // Set before the notifications, so a handler that sends EM_GETMODIFY already gets TRUE. After
    // the first notification s is not used again, because the handler may have destroyed the
    // field; change is a copy.
    s.modified = true;
    Refresh(hwnd, s);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
  }
  // Independent of changed: input that met the limit with no room left reports only EN_MAXTEXT.
  if (change.truncated) NotifyParent(hwnd, EN_MAXTEXT);
}

void Insert(HWND hwnd, EditState& s, std::u16string_view text) {
  TextChanged(hwnd, s, s.buffer.ReplaceSelection(text));
}

// Text behind a password character never reaches the clipboard, and without a selection the
// clipboard keeps what it had.
void Copy(const EditState& s) {
  if (s.passwordChar != 0 || !s.buffer.HasSelection() || !HasBackend()) return;
  CurrentBackend().SetClipboardText(s.buffer.SelectedText());
}

// In a read-only field nothing is copied either. Copy must run first, since the deletion removes
// the text it reads.
void Cut(HWND hwnd, EditState& s) {
  if (s.passwordChar != 0 || ReadOnly(hwnd)) return;
  Copy(s);
  TextChanged(hwnd, s, s.buffer.DeleteSelection());
}

// Goes through Insert, so it replaces the selection and reports truncated text just as typing
// does.
void Paste(HWND hwnd, EditState& s) {
  if (ReadOnly(hwnd) || !HasBackend()) return;
  Insert(hwnd, s, CurrentBackend().GetClipboardText());
}

void Clear(HWND hwnd, EditState& s) {
  if (ReadOnly(hwnd)) return;
  TextChanged(hwnd, s, s.buffer.DeleteSelection());
}

void MoveTo(HWND hwnd, EditState& s, std::size_t pos, bool extend) {
  s.buffer.MoveCaret(pos, extend);
  Refresh(hwnd, s);
}

void MoveSideways(HWND hwnd, EditState& s, bool left) {
  const bool shift = KeyDown(VK_SHIFT), ctrl = KeyDown(VK_CONTROL);
  const EditBuffer& b = s.buffer;
  // Without Shift a selection collapses to one of its ends and the caret goes no further, even
  // with Ctrl: with 2 to 5 selected, Left goes to 2 and Right to 5.
  if (b.HasSelection() && !shift) {
    MoveTo(hwnd, s, left ? b.SelStart() : b.SelEnd(), false);
    return;
  }
  std::size_t pos = b.Caret();
  if (left) {
    pos = ctrl ? b.PrevWord(pos) : b.PrevChar(pos);
  } else {
    pos = ctrl ? b.NextWord(pos) : b.NextChar(pos);
  }
  MoveTo(hwnd, s, pos, shift);
}

// Keys a combo box acts on when they are pressed in its edit part.
bool ForwardToCombo(HWND hwnd, WPARAM vk, LPARAM lParam) {
  HWND combo = GetParent(hwnd);
  if (!combo) return false;
  const bool dropped = SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0;
  const bool altDown = vk == VK_DOWN && KeyDown(VK_MENU);
  const bool listKey =
      vk == VK_UP || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT || vk == kVkF4 || altDown;
  // Enter and Escape go to the box only while its list is open; otherwise they are handled as
  // ordinary keys here.
  if (!listKey && !(dropped && (vk == VK_RETURN || vk == VK_ESCAPE))) return false;
  SendMessage(combo, WM_KEYDOWN, vk, lParam);
  return true;
}

// True means the key is used up. Ctrl with an arrow, Home or End returns false, so OnKeyDown still
// moves the caret.
bool ControlShortcut(HWND hwnd, EditState& s, WPARAM vk) {
  switch (vk) {
    case 'A':
      s.buffer.SelectAll();
      Refresh(hwnd, s);
      return true;
    case 'C':
      Copy(s);
      return true;
    case 'X':
      Cut(hwnd, s);
      return true;
    case 'V':
      Paste(hwnd, s);
      return true;
    case VK_INSERT:
      Copy(s);
      return true;
    default:
      return false;
  }
}

void OnKeyDown(HWND hwnd, EditState& s, WPARAM vk, LPARAM lParam) {
  // The combo box comes first, so list keys never reach the field's own handling.
  if (s.inCombo && ForwardToCombo(hwnd, vk, lParam)) return;
  if (KeyDown(VK_CONTROL) && ControlShortcut(hwnd, s, vk)) return;
  const bool shift = KeyDown(VK_SHIFT);
  switch (vk) {
    case VK_LEFT:
      MoveSideways(hwnd, s, true);
      break;
    case VK_RIGHT:
      MoveSideways(hwnd, s, false);
      break;
    case VK_HOME:
      MoveTo(hwnd, s, 0, shift);
      break;
    case VK_END:
      MoveTo(hwnd, s, s.buffer.Length(), shift);
      break;
    case VK_DELETE:
      // Shift+Delete cuts and Shift+Insert pastes; Ctrl+Insert, handled in ControlShortcut,
      // copies.
      if (shift) {
        Cut(hwnd, s);
      } else if (!ReadOnly(hwnd)) {
        TextChanged(hwnd, s, s.buffer.DeleteForward());
      }
      break;
    case VK_INSERT:
      if (shift) Paste(hwnd, s);
      break;
    default:
      break;
  }
}

void OnChar(HWND hwnd, EditState& s, WPARAM wParam) {
  const auto ch = static_cast<char16_t>(wParam);
  if (ch == u'\b') {
    if (!ReadOnly(hwnd)) TextChanged(hwnd, s, s.buffer.DeleteBackward());
    return;
  }
  // Other control characters (Enter, Tab, Escape, ...) are not text.
  if (ch < 0x20 || ch == 0x7F || ReadOnly(hwnd)) return;
  // A character above U+FFFF arrives as two messages. U+1F600 comes as 0xD83D and then 0xDE00; the
  // first half is held back so that both go into the buffer in one change.
  if (ch >= 0xD800 && ch <= 0xDBFF) {
    s.pendingHigh = ch;
    return;
  }
  if (ch >= 0xDC00 && ch <= 0xDFFF) {
    // A second half with no first half before it is dropped.
    if (s.pendingHigh == 0) return;
    const char16_t pair[2] = {s.pendingHigh, ch};
    s.pendingHigh = 0;
    Insert(hwnd, s, std::u16string_view(pair, 2));
    return;
  }
  // An ordinary character discards a first half that was still waiting.
  s.pendingHigh = 0;
  Insert(hwnd, s, std::u16string_view(&ch, 1));
}

void OnStylusDown(HWND hwnd, EditState& s, LPARAM lParam) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  const std::size_t index = EditCharFromPos(hwnd, s, GET_X_LPARAM(lParam));
  const std::uint64_t now = HasBackend() ? CurrentBackend().NowMs() : 0;
  // Both taps must hit the same character index, at most kDoubleTapMs apart.
  const bool doubleTap = index == s.lastTapIndex && now - s.lastTapMs <= kDoubleTapMs;
  s.lastTapMs = now;
  // After a double tap the stored index matches no position, so a quick third tap counts as a new
  // first tap instead of another double.
  s.lastTapIndex = doubleTap ? static_cast<std::size_t>(-1) : index;
  if (doubleTap) {
    std::size_t from = 0, to = 0;
    s.buffer.WordAt(index, &from, &to);
    s.buffer.SetSelection(from, to);
    Refresh(hwnd, s);
    // Returns without starting a drag, so small stylus movements cannot spoil the selected word.
    return;
  }
  SetCapture(hwnd);
  // Set once the capture is taken, because WM_CAPTURECHANGED ends a drag by clearing this flag.
  s.tracking = true;
  // With Shift the old anchor stays and the selection grows to the tapped place.
  MoveTo(hwnd, s, index, KeyDown(VK_SHIFT));
}

void OnStylusMove(HWND hwnd, EditState& s, LPARAM lParam) {
  if (!s.tracking) return;
  const std::size_t index = EditCharFromPos(hwnd, s, GET_X_LPARAM(lParam));
  // Most small moves stay on one character; skipping them avoids needless repaints. Otherwise the
  // anchor stays where the drag began.
  if (index == s.buffer.Caret()) return;
  MoveTo(hwnd, s, index, true);
}

void OnStylusUp(HWND hwnd, EditState& s) {
  if (!s.tracking) return;
  s.tracking = false;
  // Released only if still held here, since another window may have taken the capture meanwhile.
  if (GetCapture() == hwnd) ReleaseCapture();
}

void OnFocus(HWND hwnd, EditState& s, bool focused) {
  // Must be set before Refresh, because RestartCaret does nothing in a field without focus.
  s.focused = focused;
  // Half a character typed before a focus change must not join one typed afterwards.
  s.pendingHigh = 0;
  if (focused) {
    Refresh(hwnd, s);
    NotifyParent(hwnd, EN_SETFOCUS);
    return;
  }
  s.tracking = false;
  s.caretOn = false;
  KillTimer(hwnd, kCaretTimer);
  InvalidateRect(hwnd, nullptr, TRUE);
  NotifyParent(hwnd, EN_KILLFOCUS);
}

void OnBlink(HWND hwnd, EditState& s) {
  // A tick may still arrive after the caret was hidden or the focus lost; the timer then stops
  // itself.
  if (!s.focused || s.caretHidden > 0) {
    KillTimer(hwnd, kCaretTimer);
    return;
  }
  s.caretOn = !s.caretOn;
  const POINT p = EditPosFromChar(hwnd, s, s.buffer.Caret());
  const RECT tr = EditTextRect(hwnd);
  // Only a strip three pixels wide around the caret is repainted on a blink, not the whole field.
  RECT caret{p.x - 1, tr.top, p.x + 2, tr.bottom};
  InvalidateRect(hwnd, &caret, TRUE);
}

// Hiding is counted: two hides need two shows before the caret returns. A show with nothing hidden
// is ignored, so the count never falls below zero.
void SetCaretHidden(HWND hwnd, EditState& s, bool hide) {
  if (!hide && s.caretHidden == 0) return;
  s.caretHidden += hide ? 1 : -1;
  if (s.caretHidden > 0) {
    s.caretOn = false;
    KillTimer(hwnd, kCaretTimer);
  } else {
    RestartCaret(hwnd, s);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Replaces the text for a program. Unlike TextChanged it clears modified, yet it still sends
// EN_UPDATE and EN_CHANGE when the text differs. A null pointer empties the field.
void SetText(HWND hwnd, EditState& s, LPCWSTR text) {
  const bool changed = s.buffer.SetText(text ? std::u16string_view(text) : std::u16string_view());
  s.scrollX = 0;
  s.modified = false;
  Refresh(hwnd, s);
  if (changed) {
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
  }
}

LRESULT GetSel(const EditState& s, WPARAM wParam, LPARAM lParam) {
  const auto start = static_cast<DWORD>(s.buffer.SelStart());
  const auto end = static_cast<DWORD>(s.buffer.SelEnd());
  if (auto* p = reinterpret_cast<DWORD*>(wParam)) *p = start;
  if (auto* p = reinterpret_cast<DWORD*>(lParam)) *p = end;
  // The result has only 16 bits for each end, so larger values are capped: an end of 70000 is
  // stored whole through lParam but returned as 65535.
  return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                                       static_cast<WORD>(std::min<DWORD>(end, 0xFFFF))));
}

void SetSel(HWND hwnd, EditState& s, WPARAM wParam, LPARAM lParam) {
  // Narrowed to 32 bits first, so a -1 that was not sign-extended is still negative.
  const auto start = static_cast<std::intptr_t>(static_cast<std::int32_t>(wParam));
  const auto end = static_cast<std::intptr_t>(static_cast<std::int32_t>(lParam));
  const std::size_t len = s.buffer.Length();
  const std::size_t oldAnchor = s.buffer.Anchor(), oldCaret = s.buffer.Caret();
  // A negative start drops the selection and leaves the caret in place. A negative end means the
  // end of the text, so 0 and -1 select everything.
  if (start < 0) {
    s.buffer.MoveCaret(s.buffer.Caret(), false);
  } else {
    s.buffer.SetSelection(static_cast<std::size_t>(start), end < 0 ? len : static_cast<std::size_t>(end));
  }
  // An unchanged selection returns early, without scrolling, repainting or restarting the blink.
  if (s.buffer.Anchor() == oldAnchor && s.buffer.Caret() == oldCaret) return;
  Refresh(hwnd, s);
}

void SetPasswordChar(HWND hwnd, EditState& s, WPARAM ch) {
  if (s.passwordChar == static_cast<char16_t>(ch)) return;
  s.passwordChar = static_cast<char16_t>(ch);
  const DWORD style = StyleOf(hwnd);
  // The style bit is kept in step with the character; zero clears both and shows the plain text.
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(ch ? (style | ES_PASSWORD) : (style & ~ES_PASSWORD)));
  // The old offset was measured with other glyph widths, so scrolling starts over and Refresh
  // brings the caret into view.
  s.scrollX = 0;
  Refresh(hwnd, s);
}

// The style bit is the only record of this state, and ReadOnly reads it afresh for each editing
// action.
void SetReadOnly(HWND hwnd, WPARAM on) {
  const DWORD style = StyleOf(hwnd);
  const DWORD next = on ? (style | ES_READONLY) : (style & ~ES_READONLY);
  if (next == style) return;
  SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(next));
  InvalidateRect(hwnd, nullptr, TRUE);
}

// While a combo box's list is open, Enter and Escape belong to it, not to the dialog.
LRESULT DlgCode(HWND hwnd, const EditState& s) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  if (s.inCombo && SendMessage(GetParent(hwnd), CB_GETDROPPEDSTATE, 0, 0)) code |= DLGC_WANTALLKEYS;
  return code;
}

void OnPaint(HWND hwnd, EditState& s) {
  PaintScope paint(hwnd);
  if (paint.dc()) PaintEdit(hwnd, s, paint.dc());
}

LRESULT OnEditMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgCaretVisibility:
      SetCaretHidden(hwnd, s, wParam != 0);
      return TRUE;
    case EM_GETSEL:
      return GetSel(s, wParam, lParam);
    case EM_SETSEL:
      SetSel(hwnd, s, wParam, lParam);
      return 0;
    case EM_SCROLLCARET:
      Refresh(hwnd, s);
      return TRUE;
    case EM_GETMODIFY:
      return s.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      s.modified = wParam != 0;
      return 0;
    case EM_REPLACESEL:
      // There is no read-only check here, so a program can still replace text in a field that the
      // user cannot edit.
      Insert(hwnd, s, lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"");
      return 0;
    case EM_LIMITTEXT:
      s.buffer.SetLimit(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s.buffer.Limit());
    case EM_SETPASSWORDCHAR:
      SetPasswordChar(hwnd, s, wParam);
      return 0;
    case EM_GETPASSWORDCHAR:
      return s.passwordChar;
    case EM_SETREADONLY:
      SetReadOnly(hwnd, wParam);
      return TRUE;
    case EM_POSFROMCHAR: {
      const POINT p = EditPosFromChar(hwnd, s, wParam);
      // Each coordinate keeps its low 16 bits, so the receiver must read them as signed: an x of
      // -5 travels as 0xFFFB.
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    case EM_CHARFROMPOS:
      return static_cast<LRESULT>(EditCharFromPos(hwnd, s, GET_X_LPARAM(lParam)));
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

LRESULT OnMessage(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      EraseEdit(hwnd, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT:
      OnPaint(hwnd, s);
      return 0;
    case WM_KEYDOWN:
      OnKeyDown(hwnd, s, wParam, lParam);
      return 0;
    case WM_CHAR:
      OnChar(hwnd, s, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      OnStylusDown(hwnd, s, lParam);
      return 0;
    case WM_MOUSEMOVE:
      OnStylusMove(hwnd, s, lParam);
      return 0;
    case WM_LBUTTONUP:
      OnStylusUp(hwnd, s);
      return 0;
    case WM_CAPTURECHANGED:
      s.tracking = false;
      return 0;
    case WM_SETFOCUS:
      OnFocus(hwnd, s, true);
      return 0;
    case WM_KILLFOCUS:
      OnFocus(hwnd, s, false);
      return 0;
    case WM_TIMER:
      if (wParam == kCaretTimer) OnBlink(hwnd, s);
      return 0;
    case WM_SETTEXT:
      SetText(hwnd, s, reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case WM_GETTEXT:
      return CopyTextOut(s.buffer.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s.buffer.Length());
    case WM_CUT:
      Cut(hwnd, s);
      return 0;
    case WM_COPY:
      Copy(s);
      return 0;
    case WM_PASTE:
      Paste(hwnd, s);
      return 0;
    case WM_CLEAR:
      Clear(hwnd, s);
      return 0;
    case WM_SIZE:
    case WM_ENABLE:
      // A new width can leave the caret outside the visible part, so the scroll position is worked
      // out again.
      Refresh(hwnd, s);
      return 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      // Another font moves every character, so the scroll offset is corrected even when lParam
      // asks for no repaint.
      KeepCaretVisible(hwnd, s);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_GETDLGCODE:
      return DlgCode(hwnd, s);
    default:
      return OnEditMessage(hwnd, s, msg, wParam, lParam);
  }
}

// Runs during WM_NCCREATE. The initial text goes straight into the buffer, so the parent gets no
// EN_CHANGE for it.
std::unique_ptr<EditState> MakeState(HWND, const CREATESTRUCT* cs) {
  auto state = std::make_unique<EditState>();
  if (cs) {
    if (cs->lpszName) state->buffer.SetText(cs->lpszName);
    if (static_cast<DWORD>(cs->style) & ES_PASSWORD) state->passwordChar = u'*';
    // Compares addresses: only a creator that passes this very tag gets the key forwarding to its
    // parent.
    state->inCombo = cs->lpCreateParams == &kComboEditTag;
  }
  return state;
}

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Stops the blink before StatefulProc frees the state record.
  if (msg == WM_NCDESTROY) KillTimer(hwnd, kCaretTimer);
  return StatefulProc<EditState, &OnMessage, &MakeState>(hwnd, msg, wParam, lParam);
}

}  // namespace

// Only its address matters, as a unique mark in lpCreateParams; the value is not read.
const int kComboEditTag = 0;

void RegisterEditClass() {
  // No background brush is given, because WM_ERASEBKGND is answered by EraseEdit.
  RegisterControlClass(WC_EDIT, &EditProc);
}

}  // namespace platform::controls
