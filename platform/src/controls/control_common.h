// What every basic control shares: its state record in the window's extra
// bytes, notifications to the parent, colour requests, the font, painting aids.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/scopes.h"
#include "platform/window.h"

namespace platform::controls {

// Extra bytes every control class reserves: slot 0 holds its state record.
constexpr int kStateSlot = 0;
constexpr int kControlExtraBytes = static_cast<int>(sizeof(LONG_PTR));

// The state record lives from WM_NCCREATE to WM_NCDESTROY.
template <class State>
State* StateOf(HWND hwnd) {
  return reinterpret_cast<State*>(GetWindowLong(hwnd, kStateSlot));
}
// False when the window has no room for it (a class registered without the
// extra bytes): the window's creation must then fail.
template <class State>
bool AttachState(HWND hwnd, std::unique_ptr<State> state) {
  SetWindowLong(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(state.get()));
  if (StateOf<State>(hwnd) != state.get()) return false;
  state.release();  // owned by the window until DestroyState
  return true;
}
template <class State>
void DestroyState(HWND hwnd) {
  std::unique_ptr<State> owned(StateOf<State>(hwnd));
  SetWindowLong(hwnd, kStateSlot, 0);
}

// Makes a control's state record from its creation data.
template <class State>
std::unique_ptr<State> MakeDefaultState(HWND, const CREATESTRUCT*) {
  return std::make_unique<State>();
}

// The window procedure of a control with a state record: the record is made
// and attached on WM_NCCREATE (creation fails when it cannot be attached),
// freed on WM_NCDESTROY, and every other message goes to OnMessage with it.
template <class State, LRESULT (*OnMessage)(HWND, State&, UINT, WPARAM, LPARAM),
          std::unique_ptr<State> (*Make)(HWND, const CREATESTRUCT*) = &MakeDefaultState<State>>
LRESULT StatefulProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    if (!AttachState(hwnd, Make(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam)))) return FALSE;
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  if (msg == WM_NCDESTROY) {
    DestroyState<State>(hwnd);
    return DefWindowProc(hwnd, msg, wParam, lParam);
  }
  State* s = StateOf<State>(hwnd);
  if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
  return OnMessage(hwnd, *s, msg, wParam, lParam);
}

// Registers one control class; a class already there is kept.
void RegisterControlClass(const char16_t* name, WNDPROC proc, UINT classStyle = 0,
                          HBRUSH background = nullptr);

DWORD StyleOf(HWND hwnd);
// WM_COMMAND(MAKEWPARAM(id, code), control) to the parent.
void NotifyParent(HWND control, WORD code);

// Asks the parent for colours with msg (WM_CTLCOLOR...), after giving hdc the
// defaults for that kind; a parent that answers nothing gets the default brush.
HBRUSH AskColors(HWND control, HDC hdc, UINT msg);

// The font of a control: the one set by WM_SETFONT, else the default face.
HFONT DefaultControlFont();
HFONT EffectiveFont(HFONT chosen);
int FontHeight(HDC hdc);

std::u16string WindowTextOf(HWND hwnd);
// WM_GETTEXT into a caller's buffer: at most max - 1 characters and a terminator.
LRESULT CopyTextOut(const std::u16string& text, WPARAM max, LPARAM buffer);

// Flat look: a one-pixel frame inside r.
void FrameRect1(HDC hdc, const RECT& r, COLORREF color);
void FillSolid(HDC hdc, const RECT& r, COLORREF color);
// Two-tone frame: `light` on the top and left edges, `dark` on the others.
void FrameTwoTone(HDC hdc, const RECT& r, COLORREF light, COLORREF dark);

// The painting scopes are the public ones (platform/scopes.h).
using ::platform::DcStateScope;
using ::platform::PaintScope;

// F4 opens and closes a combo box's list.
constexpr UINT kVkF4 = 0x73;

// Where the arrow, page, Home and End keys move a list's cursor from cur
// (-1: none) among count items of which page fit; not clamped. Nothing for
// the other keys.
std::optional<int> ListKeyTarget(WPARAM vk, int cur, int page, int count);

// Height of one list row and of a combo box's field for a font.
int ItemHeightFor(HWND hwnd, HFONT font);
int FieldHeightFor(HWND hwnd, HFONT font);

// Private message of the edit class: wParam 1 hides its caret once more, 0
// shows it once more; answers TRUE when the window has a caret.
constexpr UINT kMsgCaretVisibility = 0x03D0;

// Timer ids the controls use on their own windows.
constexpr UINT_PTR kCaretTimer = 0x7F01;
constexpr UINT kCaretBlinkMs = 500;
// Two taps this close (in time) make a double tap.
constexpr std::uint64_t kDoubleTapMs = 500;
// The stylus must move this far before a press turns into a drag.
constexpr int kDragThreshold = 4;

}  // namespace platform::controls
