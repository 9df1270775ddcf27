// The window system: classes, windows, messages, timers, focus, painting.
//
// Geometry: a window has no frame of its own; its client area is the whole
// window unless a non-client provider (scroll bars) takes an edge of it.
// Window rectangles of children are kept relative to the parent's client area.
// Z-order: children above their parent, later siblings above earlier ones
// (BringWindowToTop and SetWindowPos change the sibling order), WS_EX_TOPMOST
// top-level windows above the others.
#pragma once

#include <cstdint>

#include "platform/messages.h"
#include "platform/types.h"

namespace platform {

struct Icon;
struct Cursor;
using HICON = Icon*;
using HCURSOR = Cursor*;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;

constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
constexpr DWORD WS_EX_STATICEDGE = 0x00020000;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_GLOBALCLASS = 0x4000;

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = nullptr;
  HICON hIcon = nullptr;
  HCURSOR hCursor = nullptr;
  // A brush, or a system colour index + 1 cast to HBRUSH; null: no erase.
  HBRUSH hbrBackground = nullptr;
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
};

struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance = nullptr;
  HMENU hMenu = nullptr;
  HWND hwndParent = nullptr;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  LONG style = 0;
  LPCWSTR lpszName = nullptr;
  LPCWSTR lpszClass = nullptr;
  DWORD dwExStyle = 0;
};

struct MSG {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = FALSE;  // true when the background still has to be erased
  RECT rcPaint;         // client coordinates
  BOOL fRestore = FALSE;
  BOOL fIncUpdate = FALSE;
  BYTE rgbReserved[32] = {};
};

// Classes. Names are compared without regard to letter case. Classes are
// process-wide: GetClassInfo ignores the instance.
using ATOM = WORD;
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCWSTR className, WNDCLASS* out);
int GetClassName(HWND hwnd, LPWSTR buffer, int maxCount);

constexpr int GCL_HBRBACKGROUND = -10;
constexpr int GCL_HCURSOR = -12;
constexpr int GCL_HICON = -14;
constexpr int GCL_HMODULE = -16;
constexpr int GCL_CBWNDEXTRA = -18;
constexpr int GCL_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCL_STYLE = -26;
// Class values; a changed procedure applies to windows created afterwards.
LONG_PTR GetClassLong(HWND hwnd, int index);
LONG_PTR SetClassLong(HWND hwnd, int index, LONG_PTR value);

// Creation and destruction. For a child, menu is its control id. A top-level
// window given a parent is owned by it (GetParent returns the owner).
// CW_USEDEFAULT for a top-level window: the work area (SetWorkArea).
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
// Owned windows go first; then WM_DESTROY to the window and its children
// (parent first), WM_NCDESTROY to each after its children.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// Visibility, state.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;
constexpr int SW_SHOWDEFAULT = 10;
// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
// True when the window and all its ancestors are visible.
BOOL IsWindowVisible(HWND hwnd);
// Returns whether the window was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Position and z-order.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
// x, y in the parent's client coordinates (screen for top-level windows).
// WM_SIZE and WM_MOVE follow a change. Without repaint only what would
// otherwise show stale pixels is repainted: the uncovered area, the newly
// exposed part of a resized window, the whole of a moved one.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
// insertAfter: HWND_TOP/BOTTOM/TOPMOST/NOTOPMOST, or the sibling to go just below.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
// The top-level window of hwnd is raised and activated. A handle with its low
// bit set also raises the windows it owns.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();

// The tree.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// Sibling order is bottom to top: GW_CHILD is the lowest child (the first
// created unless raised), GW_HWNDNEXT the one above, as dialogs walk their controls.
HWND GetWindow(HWND hwnd, UINT cmd);
// The parent of a child, the owner of an owned top-level window.
HWND GetParent(HWND hwnd);
HWND SetParent(HWND child, HWND newParent);
BOOL IsChild(HWND parent, HWND hwnd);  // any descendant
HWND GetDlgItem(HWND dialog, int id);  // direct children only
int GetDlgCtrlID(HWND hwnd);
// Top-level windows; a null class or title matches any.
HWND FindWindow(LPCWSTR className, LPCWSTR windowName);
// Every descendant, parents before children, until proc returns FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam);

// Coordinates.
BOOL GetWindowRect(HWND hwnd, RECT* out);  // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* out);  // (0, 0, width, height)
BOOL ScreenToClient(HWND hwnd, POINT* pt);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
// Returns the offset: low word x, high word y (both signed).
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
HWND WindowFromPoint(POINT screenPt);  // the deepest visible window there
// The direct child of parent under a client point, parent itself, or null
// when the point is outside parent.
HWND ChildWindowFromPoint(HWND parent, POINT clientPt);

// Text through WM_GETTEXT / WM_SETTEXT / WM_GETTEXTLENGTH.
BOOL SetWindowText(HWND hwnd, LPCWSTR text);
int GetWindowText(HWND hwnd, LPWSTR buffer, int maxCount);
int GetWindowTextLength(HWND hwnd);

// Window values. Non-negative indexes are byte offsets 0, 4, 8, ... into the
// class's cbWndExtra bytes; each slot holds a whole LONG_PTR.
constexpr int GWL_WNDPROC = -4;
constexpr int GWL_HINSTANCE = -6;
constexpr int GWL_HWNDPARENT = -8;
constexpr int GWL_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_USERDATA = -21;
// Both clear the last error on success, so that a 0 result can be told apart.
LONG_PTR GetWindowLong(HWND hwnd, int index);
LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value);
inline LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
  return GetWindowLong(hwnd, index);
}
inline LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
  return SetWindowLong(hwnd, index, value);
}

// Procedures.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// WM_ERASEBKGND fills with the class brush, WM_PAINT validates, WM_CLOSE
// destroys, WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep the window's text.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Messages. Sent messages run the procedure at once; posted messages queue
// (first in, first out). The queue gives, in this order: posted messages,
// WM_QUIT, input from the backend, due timers (in due order), WM_PAINT for
// invalid windows (parents before children).
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// hwnd null: a message for the loop itself (DispatchMessage ignores it).
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
// Never waits. filter: that window and its descendants; min/max 0: all.
BOOL PeekMessage(MSG* msg, HWND filter, UINT min, UINT max, UINT removeFlags);
// Waits (presenting the screen first when it changed) until a message comes.
// Returns 0 for WM_QUIT. A nested (modal) loop that receives WM_QUIT must
// post it again with PostQuitMessage(msg.wParam) and end, so that the outer
// loop ends too.
BOOL GetMessage(MSG* msg, HWND filter, UINT min, UINT max);
// WM_KEYDOWN of Enter, Backspace, Tab and Escape posts the WM_CHAR for it;
// other characters arrive as text input.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
// Where and when the last message taken from the queue happened (screen
// coordinates, low word x, high word y), and the last stylus position.
DWORD GetMessagePos();
LONG GetMessageTime();
BOOL GetCursorPos(POINT* pt);

// Dispatches everything pending (posted, input, due timers, paints) without
// waiting, and presents the screen when it changed. Returns how many messages
// it dispatched. A WM_QUIT stays queued and stops it.
int PumpMessages();
// Runs the loop for ms of backend time: with the virtual clock the time
// advances timer by timer and due timers fire in order. Returns true early
// when WM_QUIT is pending (it stays queued for the caller's loop).
bool RunFor(int ms);
// A modal loop: gets and dispatches messages until ended() is true. Returns
// false when WM_QUIT came (it is posted again for the outer loop).
bool RunModalLoop(bool (*ended)(void* context), void* context);

// Timers. The clock is the backend's.
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
constexpr UINT USER_TIMER_MINIMUM = 10;
// Same window and id again: the timer restarts with the new interval.
// hwnd null: a new id is chosen and returned. Returns 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Focus and capture.
HWND SetFocus(HWND hwnd);  // WM_KILLFOCUS to the old, then WM_SETFOCUS to the new
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// High bit set while the key is down (VK_SHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON).
std::int16_t GetKeyState(int vk);

// Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);  // null rect: the whole client
// True when InvalidateRect(hwnd, nullptr, FALSE) would change nothing: the
// whole client already waits to be painted and no window has been painted,
// validated, moved, shown or hidden since it was invalidated whole. Lets a
// burst of changes invalidate once per paint.
BOOL IsWholeClientPending(HWND hwnd);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);  // paints the window and its invalid descendants now
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// System values.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
int GetSystemMetrics(int index);
constexpr UINT SPI_SETWORKAREA = 0x002F;
constexpr UINT SPI_GETWORKAREA = 0x0030;
BOOL SystemParametersInfo(UINT action, UINT param, void* data, UINT winIni);
// The screen minus the shell's task bar (default: everything below y 26).
void SetWorkArea(const RECT& area);
RECT GetWorkArea();

// Destroys every window and forgets queued messages, timers and the classes
// programs registered, then registers the system classes again. Installing a
// backend calls it.
void ResetWindowSystem();

namespace detail {
// Modules that own system classes ("button", "edit", ...) add a function that
// registers them; it runs now and after every ResetWindowSystem.
void AddSystemClassRegistrar(void (*registrar)());
// True while the WM_LBUTTONDOWN being handled came from a secondary click
// (right click or long touch): the tap-and-hold gesture at once.
bool StylusDownIsSecondary();
// The first top-level window created: receives menu commands and Quit.
HWND MainWindow();
}  // namespace detail

}  // namespace platform

// Every window may have scroll bars.
#include "platform/scrollbar.h"
