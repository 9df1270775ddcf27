// The non-client area of a window: the scroll bars its styles ask for, which
// lie inside the window rectangle but outside the client area. The window
// system asks this module for the room they take, hands it the stylus on
// them and lets it paint them after the client has painted.
#pragma once

#include "platform/types.h"

namespace platform {

// A window's scroll bar records (controls/scrollbar_state.h).
struct ScrollBars;

namespace detail {

// Room taken from each side of the window rectangle (window coordinates).
RECT NonClientInsets(HWND hwnd);
// HTCLIENT, HTVSCROLL, HTHSCROLL or HTNOWHERE for a screen point.
LRESULT NonClientHitTest(HWND hwnd, POINT screenPt);
// Paints the non-client area through a context on the whole window.
void PaintNonClient(HWND hwnd);
// The default handling of WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE and WM_NCLBUTTONUP.
void NonClientStylus(HWND hwnd, UINT msg, LRESULT hit, POINT screenPt);

// Implemented by the window system.
// The window rectangle clipped to its ancestors' client areas and the screen.
RECT VisibleWindowClip(HWND hwnd);
// Repaints the non-client area (and what lies above it) in the next paint cycle.
void InvalidateNonClient(HWND hwnd);
// The client size changed without the window moving: WM_SIZE and a repaint.
void NonClientChanged(HWND hwnd);
// While tracking, stylus moves and the lift go to hwnd as WM_NCMOUSEMOVE and
// WM_NCLBUTTONUP with the hit code, whatever lies under the stylus.
void BeginNonClientTracking(HWND hwnd, LRESULT hit);
void EndNonClientTracking();
HWND NonClientTrackingWindow();

}  // namespace detail
}  // namespace platform
