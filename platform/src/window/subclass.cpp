// Deriving a class from a registered one, and replacing one window's procedure.
#include "platform/subclass.h"

namespace platform {

// Puts a new procedure in front of an existing one, for a single window or for a class copied from
// a registered one, and passes messages on to the kept procedure, or to DefWindowProc when there
// is none.
LRESULT CallKeptProc(WNDPROC kept, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return kept ? CallWindowProc(kept, hwnd, msg, wParam, lParam) : DefWindowProc(hwnd, msg, wParam, lParam);
}

WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc) {
  return reinterpret_cast<WNDPROC>(SetWindowLong(hwnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
}

DerivedClass::Result DerivedClass::Register(LPCWSTR base, LPCWSTR name, WNDPROC proc,
                                            void (*adjust)(WNDCLASS&)) {
  WNDCLASS existing;
  if (GetClassInfo(nullptr, name, &existing)) return Result::kAlreadyThere;
  WNDCLASS wc;
  if (!GetClassInfo(nullptr, base, &wc)) return Result::kNoBase;
  // Saved before proc overwrites it.
  kept_ = wc.lpfnWndProc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = name;
  // Runs last, so adjust sees the new name and procedure and may change them too.
  if (adjust) adjust(wc);
  return RegisterClass(&wc) ? Result::kRegistered : Result::kNotRegistered;
}

}  // namespace platform
