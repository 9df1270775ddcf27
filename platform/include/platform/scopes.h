// Paired calls as scopes: a paint, a saved device context state, an object
// selected into a context, an open registry key. The platform keeps no log:
// a scope tells its caller whether the opening call worked, and a failure at
// the end goes to a report the caller gives (its own log, tag and caller).
#pragma once

#include <string_view>
#include <utility>

#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/registry.h"
#include "platform/window.h"

namespace platform {

// A failed call to report by name for a caller; no function: nothing is said.
struct FailureReport {
  int (*log)(std::u16string_view call, std::u16string_view caller) = nullptr;
  std::u16string_view call;
  std::u16string_view caller;

  void operator()() const {
    if (log) log(call, caller);
  }
};

// BeginPaint/EndPaint as one scope (nothing to end when the begin failed).
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { hdc_ = BeginPaint(hwnd, &ps_); }
  ~PaintScope() {
    if (hdc_) EndPaint(hwnd_, &ps_);
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HDC dc() const { return hdc_; }  // null when the paint could not begin
  const RECT& area() const { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  HDC hdc_ = nullptr;
};

// Restores a device context's objects and colours at the end of a scope.
class DcStateScope {
 public:
  explicit DcStateScope(HDC hdc) : hdc_(hdc), saved_(SaveDC(hdc)) {}
  ~DcStateScope() {
    if (saved_ != 0) RestoreDC(hdc_, saved_);
  }
  DcStateScope(const DcStateScope&) = delete;
  DcStateScope& operator=(const DcStateScope&) = delete;

 private:
  HDC hdc_;
  int saved_;
};

// An object selected into a context for a scope; the one it replaced is
// selected back at the end. A null object selects nothing. When the select
// fails the scope is false and puts nothing back; a failed put-back goes to
// `onRestoreFailure`.
template <class Handle>
class SelectedObjectScope {
 public:
  SelectedObjectScope(HDC dc, Handle object, FailureReport onRestoreFailure = {})
      : dc_(dc),
        onRestoreFailure_(onRestoreFailure),
        previous_(object ? SelectObject(dc, object) : nullptr) {}
  ~SelectedObjectScope() {
    if (previous_ && !SelectObject(dc_, previous_)) onRestoreFailure_();
  }
  SelectedObjectScope(const SelectedObjectScope&) = delete;
  SelectedObjectScope& operator=(const SelectedObjectScope&) = delete;

  explicit operator bool() const { return previous_ != nullptr; }
  Handle previous() const { return previous_; }

 private:
  HDC dc_;
  FailureReport onRestoreFailure_;
  Handle previous_;
};

// A registry key open for a scope. Close reports RegCloseKey's result for
// callers that log it; a key still open at the end is closed silently.
class RegKeyScope {
 public:
  RegKeyScope() = default;
  // Takes over a key already open (null: none).
  explicit RegKeyScope(HKEY key) : key_(key) {}
  ~RegKeyScope() {
    if (key_) RegCloseKey(key_);
  }
  RegKeyScope(RegKeyScope&& other) noexcept
      : key_(std::exchange(other.key_, nullptr)), result_(other.result_), disposition_(other.disposition_) {}
  RegKeyScope& operator=(RegKeyScope&& other) noexcept {
    if (this != &other) {
      if (key_) RegCloseKey(key_);
      key_ = std::exchange(other.key_, nullptr);
      result_ = other.result_;
      disposition_ = other.disposition_;
    }
    return *this;
  }

  // RegOpenKeyEx / RegCreateKeyEx; result() holds the call's code.
  static RegKeyScope Open(HKEY parent, LPCWSTR subKey, REGSAM sam) {
    RegKeyScope scope;
    HKEY key = nullptr;
    scope.result_ = RegOpenKeyEx(parent, subKey, 0, sam, &key);
    if (scope.result_ == 0) scope.key_ = key;
    return scope;
  }
  static RegKeyScope Create(HKEY parent, LPCWSTR subKey, LPWSTR keyClass, DWORD options, REGSAM sam) {
    RegKeyScope scope;
    HKEY key = nullptr;
    scope.result_ =
        RegCreateKeyEx(parent, subKey, 0, keyClass, options, sam, nullptr, &key, &scope.disposition_);
    if (scope.result_ == 0) scope.key_ = key;
    return scope;
  }

  HKEY get() const { return key_; }
  explicit operator bool() const { return key_ != nullptr; }
  LONG result() const { return result_; }
  // REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY after a Create.
  DWORD disposition() const { return disposition_; }

  // RegCloseKey's code; ERROR_INVALID_HANDLE when no key is open.
  LONG Close() {
    if (!key_) return static_cast<LONG>(ERROR_INVALID_HANDLE);
    return RegCloseKey(std::exchange(key_, nullptr));
  }
  // The key, no longer closed by the scope.
  HKEY Release() { return std::exchange(key_, nullptr); }

 private:
  HKEY key_ = nullptr;
  LONG result_ = 0;
  DWORD disposition_ = 0;
};

}  // namespace platform
