// Window values (GetWindowLong/SetWindowLong) and window text.
#include <algorithm>

#include "platform/error.h"
#include "window/window_state.h"

namespace platform {

namespace {

// Extra values are addressed in steps of 4 bytes, but each step maps to one whole LONG_PTR in
// w->extra.
constexpr int kSlotBytes = 4;

// With cbWndExtra 8, index 0 is slot 0 and index 4 is slot 1; 2, 8 and negative values give null.
LONG_PTR* ExtraSlot(Window* w, int index) {
  if (index < 0 || index % kSlotBytes != 0 || index >= w->cls->cbWndExtra) return nullptr;
  auto slot = static_cast<size_t>(index / kSlotBytes);
  // The window's own storage is checked as well as the class's count, so the pointer stays within
  // w->extra.
  return slot < w->extra.size() ? &w->extra[slot] : nullptr;
}

// Named values come first, and what the switch does not know is tried as an extra slot. On false,
// out is left untouched.
bool ReadValue(Window* w, int index, LONG_PTR& out) {
  switch (index) {
    case GWL_WNDPROC:
      out = reinterpret_cast<LONG_PTR>(w->proc);
      return true;
    case GWL_HINSTANCE:
      out = reinterpret_cast<LONG_PTR>(w->instance);
      return true;
    case GWL_HWNDPARENT:
      // A child reports its parent, a top-level window its owner.
      out = reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
      return true;
    case GWL_ID:
      out = w->id;
      return true;
    case GWL_STYLE:
      out = static_cast<LONG_PTR>(w->style);
      return true;
    case GWL_EXSTYLE:
      out = static_cast<LONG_PTR>(w->exStyle);
      return true;
    case GWL_USERDATA:
      out = w->userData;
      return true;
    default:
      break;
  }
  if (LONG_PTR* slot = ExtraSlot(w, index)) {
    out = *slot;
    return true;
  }
  return false;
}

bool WriteValue(Window* w, int index, LONG_PTR value) {
  switch (index) {
    case GWL_WNDPROC:
      if (!value) return false;
      w->proc = reinterpret_cast<WNDPROC>(value);
      return true;
    case GWL_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return true;
    case GWL_HWNDPARENT:
      // A child's parent cannot be changed this way; only the owner of a window without a parent
      // can.
      if (w->parent) return false;
      w->owner = reinterpret_cast<HWND>(value);
      return true;
    case GWL_ID:
      w->id = value;
      return true;
    case GWL_STYLE:
      // Only the stored bits change: no message is sent and nothing is redrawn here.
      w->style = static_cast<DWORD>(value);
      return true;
    case GWL_EXSTYLE:
      w->exStyle = static_cast<DWORD>(value);
      return true;
    case GWL_USERDATA:
      w->userData = value;
      return true;
    default:
      break;
  }
  if (LONG_PTR* slot = ExtraSlot(w, index)) {
    *slot = value;
    return true;
  }
  return false;
}

}  // namespace

LONG_PTR GetWindowLong(HWND hwnd, int index) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  LONG_PTR value = 0;
  if (!ReadValue(w, index, value)) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Zero can be a genuine value, so callers need the cleared error to tell it from a failure.
  SetLastError(ERROR_SUCCESS);
  return value;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  LONG_PTR old = 0;
  // The old value is read first because it is the return value. An unknown index fails there,
  // before anything is written.
  if (!ReadValue(w, index, old) || !WriteValue(w, index, value)) {
    // Reading the procedure cannot fail, so an error at GWL_WNDPROC means the new procedure was
    // null: the value is wrong, not the index.
    SetLastError(index == GWL_WNDPROC ? ERROR_INVALID_PARAMETER : ERROR_INVALID_INDEX);
    return 0;
  }
  SetLastError(ERROR_SUCCESS);
  return old;
}

// The text goes through a message, so the window's own procedure can store or refuse it;
// DefWindowProc writes it to w->text.
BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  if (!detail::Checked(hwnd)) return FALSE;
  return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount) {
  if (!detail::Checked(hwnd)) return 0;
  if (!buffer || maxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  // Terminated up front, so the buffer holds a valid empty string even if the window's procedure
  // ignores WM_GETTEXT.
  buffer[0] = 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(
      SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

// The default answer leaves out the terminator, so a buffer for GetWindowText needs one more unit
// than this.
int GetWindowTextLength(HWND hwnd) {
  if (!detail::Checked(hwnd)) return 0;
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

}  // namespace platform
