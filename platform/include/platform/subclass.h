// Procedures put in front of others: a class made from a registered one
// under a new name, or one window's procedure replaced. What the new
// procedure does not handle it passes on to the one it replaced.
#pragma once

#include "platform/types.h"
#include "platform/window.h"

namespace platform {

// The replaced procedure, or the default one when there is none.
LRESULT CallKeptProc(WNDPROC kept, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Puts proc in front of one window: the procedure it replaced, or null
// (with the last error set) when it could not.
WNDPROC SubclassWindow(HWND hwnd, WNDPROC proc);

// A class registered as a copy of another with its own procedure in front.
class DerivedClass {
 public:
  enum class Result {
    kRegistered,     // registered now
    kAlreadyThere,   // a class of that name was there and is kept
    kNoBase,         // the base class is not registered (GetClassInfo failed)
    kNotRegistered,  // RegisterClass failed
  };

  // Registers `name` from class `base` with `proc` as its procedure; adjust,
  // when given, changes the copied record before it is registered (extra
  // bytes, background).
  // The base's procedure is kept for PassOn even when the registration fails.
  Result Register(LPCWSTR base, LPCWSTR name, WNDPROC proc, void (*adjust)(WNDCLASS&) = nullptr);

  // The base class's procedure (the default one until a class was derived).
  LRESULT PassOn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const {
    return CallKeptProc(kept_, hwnd, msg, wParam, lParam);
  }

 private:
  WNDPROC kept_ = nullptr;
};

}  // namespace platform
