// The private messages of the client's windows, all numbered from WM_APP.
// Each window numbers its own: equal numbers mean different things to
// different windows, so a message is only ever sent to the window it names.
#pragma once

#include "platform/messages.h"
#include "platform/types.h"

// The main window.
constexpr platform::UINT UM_INPUTLINE = platform::WM_APP + 0;      // Enter in the input line: send it
constexpr platform::UINT UM_GETSOCKET = platform::WM_APP + 2;      // answers the connection's socket
constexpr platform::UINT UM_DISCONNECT = platform::WM_APP + 3;     // end the connection at the next tick
constexpr platform::UINT UM_FOCUSINPUT = platform::WM_APP + 4;     // give the input line the focus
constexpr platform::UINT UM_STARTUP = platform::WM_APP + 5;        // splash screen and banner after creation
constexpr platform::UINT UM_BANLISTTIMER = platform::WM_APP + 6;   // open the ban list from timer 3
constexpr platform::UINT UM_CLOSEWHISPER = platform::WM_APP + 10;  // close the suggestion list
// Continue draining a large burst of received text (see TIMER_CONTINUERECEIVE).
constexpr platform::UINT UM_CONTINUERECEIVE = platform::WM_APP + 11;
// The connection's socket is readable or closed (WSAAsyncSelect): wParam the
// socket, lParam the event.
constexpr platform::UINT UM_SOCKETREADY = platform::WM_APP + 12;

// A scrollback view ("ColorEdit").
constexpr platform::UINT UM_AUTOSCROLL = platform::WM_APP + 0;  // wParam 1/0: follow the newest line or not
constexpr platform::UINT UM_ADDLINE = platform::WM_APP + 1;     // lParam text, wParam colour: one more line
constexpr platform::UINT UM_SELSTART = platform::WM_APP + 2;    // where the selection begins
constexpr platform::UINT UM_REFRESH = platform::WM_APP + 3;     // lay out again and repaint
// wParam: how many pixels at the right edge of the view's window a control
// above it covers (the slide button); rows wrap clear of what lies over the
// client area.
constexpr platform::UINT UM_RIGHTCOVER = platform::WM_APP + 4;

// The slide button: WM_APP itself, wParam the view and lParam the user list
// of the channel tab shown; it splits the width between them.
constexpr platform::UINT UM_SLIDELAYOUT = platform::WM_APP + 0;
