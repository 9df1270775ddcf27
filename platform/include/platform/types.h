// Basic types, handles and geometry of the handheld platform.
#pragma once

#include <cstdint>

namespace platform {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = int;
using WCHAR = char16_t;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;

// BOOL is a plain int, so any nonzero value counts as true in a condition; testing against zero is
// broader than comparing with TRUE.
constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Colours are 0x00BBGGRR.
using COLORREF = DWORD;
// Red sits in the lowest byte, so RGB(0x12, 0x34, 0x56) gives 0x00563412, the reverse of the usual
// web notation.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
  return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
  return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
  return static_cast<BYTE>((c >> 16) & 0xFF);
}

// Takes a pointer-sized value so that a WPARAM fits whole; bits above the low 32 are ignored by
// both halves.
constexpr WORD LOWORD(std::uintptr_t v) {
  return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
  return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(WORD lo, WORD hi) {
  // hi is widened to DWORD first: a WORD would promote to signed int, and 0x8000 shifted by 16
  // does not fit there.
  return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16);
}
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) {
  // Passing through the unsigned DWORD leaves the upper half zero where LPARAM has 64 bits, even
  // for a negative y.
  return static_cast<LPARAM>(MAKELONG(lo, hi));
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
  return static_cast<WPARAM>(MAKELONG(lo, hi));
}
// Signed coordinates packed in an lParam.
constexpr int GET_X_LPARAM(LPARAM l) {
  // The 16-bit cast restores the sign: a low word of 0xFFFB gives -5, where LOWORD alone would
  // give 65531.
  return static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(l)));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
  return static_cast<std::int16_t>(HIWORD(static_cast<std::uintptr_t>(l)));
}

struct POINT {
  LONG x = 0;
  LONG y = 0;
  bool operator==(const POINT&) const = default;
};

struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
  bool operator==(const SIZE&) const = default;
};

// Holds edges, not a size: the width is right - left and the height bottom - top.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  // Compares the four edges exactly, so two zero-width rectangles at different places are unequal.
  bool operator==(const RECT&) const = default;
};

// Platform objects. Handles are typed pointers; the objects themselves are
// defined by the module that owns them.
struct Window;
struct DeviceContext;
// While these types are only declared, the compiler sees no relation between them, so an HBRUSH
// does not convert to HGDIOBJ implicitly.
struct GdiObject;
struct Bitmap;
struct Brush;
struct Pen;
struct Font;
struct Menu;
struct ImageList;
struct Instance;

using HWND = Window*;
using HDC = DeviceContext*;
using HGDIOBJ = GdiObject*;
using HBITMAP = Bitmap*;
using HBRUSH = Brush*;
using HPEN = Pen*;
using HFONT = Font*;
using HMENU = Menu*;
using HIMAGELIST = ImageList*;
using HINSTANCE = Instance*;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
// Dialog procedures return TRUE when they handled the message (a brush for
// WM_CTLCOLOR... requests), hence a pointer-sized result.
using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Rectangle helpers.
BOOL SetRect(RECT* r, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT* r);
BOOL IsRectEmpty(const RECT* r);
BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b);
BOOL UnionRect(RECT* out, const RECT* a, const RECT* b);
BOOL OffsetRect(RECT* r, int dx, int dy);
BOOL InflateRect(RECT* r, int dx, int dy);
BOOL PtInRect(const RECT* r, POINT p);
BOOL CopyRect(RECT* dst, const RECT* src);

}  // namespace platform
