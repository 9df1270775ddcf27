// Window classes: registration, lookup and class values.
#include <algorithm>

#include "platform/error.h"
#include "window/window_state.h"

namespace platform {

namespace {

// Class extra memory is addressed in 4-byte steps, but each step is backed by a whole LONG_PTR, so
// a pointer fits in one slot.
constexpr int kSlotBytes = 4;

// Rounds up, so a partial slot still gets storage: 5 bytes need 2 slots. Zero or less needs none.
size_t SlotCount(int bytes) {
  return bytes <= 0 ? 0 : static_cast<size_t>((bytes + kSlotBytes - 1) / kSlotBytes);
}

// The atom is computed from the class's position in the list, not stored with it: the third entry
// gives 0xC002. A class that is not in the list gives 0.
ATOM AtomOf(const WindowClass* cls) {
  const auto& classes = WS().classes;
  for (size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].get() == cls) return static_cast<ATOM>(0xC000 + i);
  }
  return 0;
}

void FillWndClass(const WindowClass& cls, WNDCLASS* out) {
  out->style = cls.style;
  out->lpfnWndProc = cls.proc;
  out->cbClsExtra = cls.cbClsExtra;
  out->cbWndExtra = cls.cbWndExtra;
  out->hInstance = cls.instance;
  out->hIcon = cls.icon;
  out->hCursor = cls.cursor;
  out->hbrBackground = cls.background;
  out->lpszMenuName = nullptr;
  // Points into the class's own string, so it must not be used after the class is gone.
  out->lpszClassName = cls.name.c_str();
}

}  // namespace

// Copies what it keeps of the description, including the name, so the caller's strings need not
// outlive the call. Bad arguments and a name already taken both return 0 with the last error set.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpszClassName[0] || !wc->lpfnWndProc || wc->cbWndExtra < 0 ||
      wc->cbClsExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (detail::FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<WindowClass>();
  cls->name = wc->lpszClassName;
  cls->style = wc->style;
  cls->proc = wc->lpfnWndProc;
  cls->cbClsExtra = wc->cbClsExtra;
  cls->cbWndExtra = wc->cbWndExtra;
  cls->instance = wc->hInstance;
  cls->icon = wc->hIcon;
  cls->cursor = wc->hCursor;
  cls->background = wc->hbrBackground;
  cls->classExtra.assign(SlotCount(wc->cbClsExtra), 0);
  // Must come before AtomOf, which finds the class by searching this list.
  WS().classes.push_back(cls);
  return AtomOf(cls.get());
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  auto cls = detail::FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (auto& [hwnd, w] : WS().windows) {
    // Only live windows block removal. One that is already dead but still in the map keeps the
    // class object through its own shared pointer, so erasing the list entry does not free it
    // under that window.
    if (w->alive && w->cls == cls) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  auto& classes = WS().classes;
  classes.erase(std::remove(classes.begin(), classes.end(), cls), classes.end());
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR className, WNDCLASS* out) {
  if (!out) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto cls = detail::FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  FillWndClass(*cls, out);
  return TRUE;
}

int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  if (!buffer || maxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  const std::u16string& name = w->cls->name;
  // Leaves room for the terminator: a 9-unit name in a buffer of 5 is cut to 4 units. A buffer of
  // 1 receives an empty string and the result is 0.
  int n = std::min(static_cast<int>(name.size()), maxCount - 1);
  std::copy_n(name.begin(), n, buffer);
  buffer[n] = 0;
  return n;
}

namespace {

// Named fields have differing types, so their value is copied into scratch and the result points
// there; writing through it would not change the class, which is why StoreClassField exists. Extra
// memory is returned as a pointer to the real slot. An unknown index gives null.
LONG_PTR* ClassField(WindowClass& cls, int index, LONG_PTR& scratch) {
  switch (index) {
    case GCL_HBRBACKGROUND:
      scratch = reinterpret_cast<LONG_PTR>(cls.background);
      return &scratch;
    case GCL_HCURSOR:
      scratch = reinterpret_cast<LONG_PTR>(cls.cursor);
      return &scratch;
    case GCL_HICON:
      scratch = reinterpret_cast<LONG_PTR>(cls.icon);
      return &scratch;
    case GCL_HMODULE:
      scratch = reinterpret_cast<LONG_PTR>(cls.instance);
      return &scratch;
    case GCL_CBWNDEXTRA:
      scratch = cls.cbWndExtra;
      return &scratch;
    case GCL_CBCLSEXTRA:
      scratch = cls.cbClsExtra;
      return &scratch;
    case GCL_WNDPROC:
      scratch = reinterpret_cast<LONG_PTR>(cls.proc);
      return &scratch;
    case GCL_STYLE:
      scratch = cls.style;
      return &scratch;
    default:
      break;
  }
  // With 6 extra bytes, indexes 0 and 4 are accepted and map to slots 0 and 1, the second existing
  // because SlotCount rounds up; 5 and 8 are refused.
  if (index >= 0 && index % kSlotBytes == 0 && index < cls.cbClsExtra) {
    return &cls.classExtra[static_cast<size_t>(index / kSlotBytes)];
  }
  return nullptr;
}

// Call only with an index that ClassField accepted and that is not one of the two byte counts.
// Those have no case here, and the default branch indexes the extra slots without a check.
void StoreClassField(WindowClass& cls, int index, LONG_PTR value) {
  switch (index) {
    case GCL_HBRBACKGROUND:
      cls.background = reinterpret_cast<HBRUSH>(value);
      break;
    case GCL_HCURSOR:
      cls.cursor = reinterpret_cast<HCURSOR>(value);
      break;
    case GCL_HICON:
      cls.icon = reinterpret_cast<HICON>(value);
      break;
    case GCL_HMODULE:
      cls.instance = reinterpret_cast<HINSTANCE>(value);
      break;
    // Affects windows created from now on: existing ones took their own copy of the procedure when
    // they were made.
    case GCL_WNDPROC:
      cls.proc = reinterpret_cast<WNDPROC>(value);
      break;
    case GCL_STYLE:
      cls.style = static_cast<UINT>(value);
      break;
    default:
      cls.classExtra[static_cast<size_t>(index / kSlotBytes)] = value;
      break;
  }
}

}  // namespace

LONG_PTR GetClassLong(HWND hwnd, int index) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  LONG_PTR scratch = 0;
  LONG_PTR* field = ClassField(*w->cls, index, scratch);
  if (!field) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Clearing the error lets a caller tell a stored zero from a failure, which also returns 0.
  SetLastError(ERROR_SUCCESS);
  return *field;
}

LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value) {
  Window* w = detail::Checked(hwnd);
  if (!w) return 0;
  LONG_PTR scratch = 0;
  LONG_PTR* field = ClassField(*w->cls, index, scratch);
  // The extra byte counts are fixed once the class exists.
  if (!field || index == GCL_CBWNDEXTRA || index == GCL_CBCLSEXTRA) {
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
  }
  // Read before storing, because for extra memory the pointer leads to the very slot about to be
  // overwritten.
  LONG_PTR old = *field;
  StoreClassField(*w->cls, index, value);
  SetLastError(ERROR_SUCCESS);
  return old;
}

}  // namespace platform
