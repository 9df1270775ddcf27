// The non-client area: parts of a window outside its client area (scroll
// bars, frames) that another module draws and handles. Without a provider a
// window is all client.
#pragma once

#include "platform/window.h"

namespace platform::detail {

struct NonClientProvider {
  // How far the client area is inset from each edge of the window rectangle.
  RECT (*insets)(HWND hwnd) = nullptr;
  // The hit code (HTVSCROLL, ...) of a screen point inside the window but
  // outside its client area; HTNOWHERE when the provider has nothing there.
  int (*hitTest)(HWND hwnd, POINT screenPt) = nullptr;
  // Stylus in the non-client area: WM_NCLBUTTONDOWN/WM_NCMOUSEMOVE/
  // WM_NCLBUTTONUP with the hit code, from DefWindowProc.
  void (*stylus)(HWND hwnd, UINT msg, int hitCode, POINT screenPt) = nullptr;
  // Draws the non-client parts (after the window painted its client area).
  void (*paint)(HWND hwnd) = nullptr;
};

// Providers stay until removed (tests remove theirs); returns an id for that.
int AddNonClientProvider(const NonClientProvider& provider);
void RemoveNonClientProvider(int id);

// The sum of the providers' insets.
RECT NonClientInsets(HWND hwnd);
SIZE ClientSize(HWND hwnd);
int NonClientHitTest(HWND hwnd, POINT screenPt);
void NonClientStylus(HWND hwnd, UINT msg, int hitCode, POINT screenPt);
void PaintNonClient(HWND hwnd);

// WM_SIZE with the client size; WM_MOVE with the client area's position in
// the parent's client coordinates.
void SendSize(HWND hwnd);
void SendMove(HWND hwnd);

// A provider's insets or looks changed: the window gets WM_SIZE for its new
// client size and is painted again, non-client parts included.
void NonClientChanged(HWND hwnd);

// The window rectangle clipped to its ancestors' client areas and the
// screen; empty when it or an ancestor is hidden. Non-client drawing stays in it.
RECT VisibleWindowClip(HWND hwnd);

// Only the non-client parts changed: they are painted again, and what lies
// above them after.
void InvalidateNonClient(HWND hwnd);

// A provider holding the stylus (a dragged scroll bar thumb): moves and the
// lift go to hwnd as WM_NCMOUSEMOVE / WM_NCLBUTTONUP with this hit code,
// wherever the stylus is. The lift ends it.
void SetNonClientCapture(HWND hwnd, int hitCode);
void ReleaseNonClientCapture();
HWND GetNonClientCapture();

}  // namespace platform::detail
