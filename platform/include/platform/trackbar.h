// The track bar ("msctls_trackbar32"): a thumb that slides along a channel
// over a range of positions, with tick marks. It moves its thumb itself and
// tells its parent with WM_HSCROLL (WM_VSCROLL when vertical), lParam being
// the track bar; its parent may draw the ticks, thumb and channel itself
// through NM_CUSTOMDRAW.
#pragma once

#include "platform/commctrl.h"
#include "platform/types.h"
#include "platform/window.h"

namespace platform {

inline constexpr const char16_t* TRACKBAR_CLASS = u"msctls_trackbar32";

// Styles.
constexpr DWORD TBS_AUTOTICKS = 0x0001;
constexpr DWORD TBS_VERT = 0x0002;
constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_TOP = 0x0004;
constexpr DWORD TBS_BOTTOM = 0x0000;
constexpr DWORD TBS_LEFT = 0x0004;
constexpr DWORD TBS_RIGHT = 0x0000;
constexpr DWORD TBS_BOTH = 0x0008;
constexpr DWORD TBS_NOTICKS = 0x0010;
constexpr DWORD TBS_FIXEDLENGTH = 0x0040;
constexpr DWORD TBS_NOTHUMB = 0x0080;

// Messages.
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;        // wParam: redraw, lParam: position
constexpr UINT TBM_SETRANGE = WM_USER + 6;      // wParam: redraw, lParam: MAKELONG(min, max)
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;   // wParam: redraw, lParam: minimum
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;   // wParam: redraw, lParam: maximum
constexpr UINT TBM_GETNUMTICS = WM_USER + 16;   // ticks drawn, both ends included
constexpr UINT TBM_SETTICFREQ = WM_USER + 20;   // wParam: a tick every so many positions
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;  // lParam: size; returns the old one
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;  // lParam: size; returns the old one
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;    // lParam: RECT*, client coordinates
constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26;  // lParam: RECT*, client coordinates
constexpr UINT TBM_SETTHUMBLENGTH = WM_USER + 27;  // wParam: length across the channel (TBS_FIXEDLENGTH)
constexpr UINT TBM_GETTHUMBLENGTH = WM_USER + 28;

// Requests in the low word of WM_HSCROLL / WM_VSCROLL; the high word holds
// the position for TB_THUMBPOSITION and TB_THUMBTRACK.
constexpr WORD TB_LINEUP = 0;
constexpr WORD TB_LINEDOWN = 1;
constexpr WORD TB_PAGEUP = 2;
constexpr WORD TB_PAGEDOWN = 3;
constexpr WORD TB_THUMBPOSITION = 4;
constexpr WORD TB_THUMBTRACK = 5;
constexpr WORD TB_TOP = 6;
constexpr WORD TB_BOTTOM = 7;
constexpr WORD TB_ENDTRACK = 8;

// Custom draw parts, in dwItemSpec; they are drawn in this order: the ticks,
// the channel, the thumb. The thumb comes with CDIS_SELECTED while held.
constexpr UINT_PTR TBCD_TICS = 0x0001;
constexpr UINT_PTR TBCD_THUMB = 0x0002;
constexpr UINT_PTR TBCD_CHANNEL = 0x0003;

// Registers the class (ICC_BAR_CLASSES); runs again after every window-system reset.
void RegisterTrackBarClass();
namespace detail {
inline const bool trackBarRegistered =
    (AddCommonControlRegistrar(ICC_BAR_CLASSES, &RegisterTrackBarClass), true);
}  // namespace detail

}  // namespace platform
