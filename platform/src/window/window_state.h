// The window system's own records: classes, windows, the queue, timers.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/surface.h"
#include "platform/window.h"

namespace platform {

struct ScrollBars;  // controls/scrollbar_state.h

// What the screen shows where no window covers it.
constexpr std::uint32_t kDesktopPixel = 0x000000;

struct WindowClass {
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  std::vector<LONG_PTR> classExtra;
};

struct Window {
  std::shared_ptr<WindowClass> cls;
  HWND parent = nullptr;       // children only
  HWND owner = nullptr;        // owned top-level windows only
  std::vector<HWND> children;  // bottom to top
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect;  // parent client coordinates (screen for top-level)
  std::u16string text;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  HMENU menu = nullptr;  // top-level windows
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  std::vector<LONG_PTR> extra;  // one slot per 4 bytes of cbWndExtra
  RECT update;                  // client coordinates; empty: valid
  bool erase = false;           // update region still to be erased
  bool paintAnswered = false;   // BeginPaint or ValidateRect ran during WM_PAINT
  bool ncDirty = false;
  // WS().paintEpoch when the whole client was last invalidated (0: never).
  std::uint64_t wholeInvalidEpoch = 0;     // non-client parts to be painted again
  std::shared_ptr<ScrollBars> scrollBars;  // made by the scroll bar module on first use
  bool usedDefaultSize = false;            // follows the screen's right and bottom edges
  bool destroying = false;
  bool alive = true;

  bool visibleSelf() const { return (style & WS_VISIBLE) != 0; }
  bool enabledSelf() const { return (style & WS_DISABLED) == 0; }
  bool isChild() const { return (style & WS_CHILD) != 0; }
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT interval = 0;
  std::uint64_t due = 0;
  std::uint64_t order = 0;  // ties fire in the order the timers were set
  TIMERPROC proc = nullptr;
};

// Backend input waits in the queue as it came and becomes a message when it is
// taken, so that a capture set while handling one event routes the next.
struct QueuedInput {
  InputEvent event;        // Text and SecondaryClick are split into single steps
  bool secondary = false;  // the StylusDown half of a secondary click
};

// A socket whose readiness the loop posts to a window (WSAAsyncSelect).
struct SocketWatch {
  int socket = -1;
  HWND hwnd = nullptr;
  UINT message = 0;
  long events = 0;
  bool readPosted = false;   // FD_READ posted, no recv since
  bool closePosted = false;  // the peer's close seen: nothing more to tell
};

struct WindowSystem {
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::unordered_map<Window*, std::unique_ptr<Window>> windows;
  // The last handle found in `windows`: a burst of requests to one control
  // looks it up again and again. Cleared whenever a window leaves the map.
  Window* lastLookup = nullptr;
  std::vector<HWND> topLevel;                     // bottom to top
  std::deque<std::unique_ptr<Window>> graveyard;  // destroyed windows, kept a while for stale handles
  std::deque<MSG> posted;
  std::deque<QueuedInput> input;
  bool quitPending = false;
  int quitCode = 0;
  std::vector<Timer> timers;
  std::uint64_t timerOrder = 0;
  UINT_PTR nextThreadTimerId = 1;
  HWND mainWindow = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  HWND ncCapture = nullptr;  // a non-client part holding the stylus
  int ncCaptureHit = 0;
  HWND active = nullptr;
  bool suppressActivateFocus = false;  // SetFocus activating the target's top-level window
  bool stylusDown = false;
  POINT stylusPos;  // last stylus position, screen coordinates
  POINT lastMsgPos;
  DWORD lastMsgTime = 0;
  bool currentDownSecondary = false;
  bool shiftDown = false;
  bool controlDown = false;
  bool altDown = false;
  RECT workArea{0, 26, 240, 320};
  Surface screen;
  bool screenDirty = false;
  // Bumped whenever a window is painted, validated, moved, shown or hidden:
  // what an earlier invalidation gave the windows above may be gone.
  std::uint64_t paintEpoch = 1;
  std::vector<void (*)()> registrars;
  std::vector<SocketWatch> socketWatches;
};

WindowSystem& WS();

namespace detail {
// The live window behind a handle, or null (last error set to
// ERROR_INVALID_WINDOW_HANDLE).
Window* Checked(HWND hwnd);
// Like Checked, without touching the last error.
Window* Lookup(HWND hwnd);
// Case-insensitive class lookup.
std::shared_ptr<WindowClass> FindClass(const char16_t* name);
bool SameClassName(const std::u16string& a, const char16_t* b);

// Tree helpers.
std::vector<HWND>& Siblings(Window* w);
HWND Root(HWND hwnd);
bool IsAncestorOrSelf(HWND ancestor, HWND hwnd);
bool VisibleChain(HWND hwnd);
bool EnabledChain(HWND hwnd);
POINT ClientOrigin(HWND hwnd);  // screen position of client (0, 0)
// Every live window in painting order: each top-level window bottom to top,
// each followed by its subtree (parents before children).
std::vector<HWND> PaintOrder();
// Top-level bands, bottom to top: ordinary windows, pop-ups (dialogs, menus),
// WS_EX_TOPMOST windows; an owned window stays above its owner.
void NormalizeTopLevelOrder();

// Invalidation.
void AddUpdate(Window* w, const RECT& clientRect, bool erase);
// Something painted, validated or moved: see WindowSystem::paintEpoch.
inline void PaintStateChanged() {
  ++WS().paintEpoch;
}
// The area of the screen is to be redrawn: the desktop under it is cleared and
// every visible window over it gets it in its update region.
void InvalidateScreenArea(const RECT& screenRect);
void InvalidateWholeScreen();
// The whole window, its non-client parts and what lies above it.
void InvalidateWholeWindow(HWND hwnd);
HWND NextWindowToPaint();
// Sends WM_PAINT; a handler that neither begins painting nor validates gets
// its window validated anyway, so the loop never spins on it.
LRESULT DeliverPaint(HWND hwnd);

// Timers and input for the message loop.
bool TakeDueTimer(MSG* msg, bool remove, HWND filter);
// Until the next timer a loop with this window filter takes; -1: none.
int MsUntilNextTimer(HWND filter = nullptr);
void RemoveTimersOf(HWND hwnd);
// Turns one backend event into queued input messages (or acts on it).
void HandleInputEvent(const InputEvent& e);
// The first queued input that becomes a message matching the filter.
bool TakeInput(MSG* msg, HWND filter, UINT min, UINT max, bool remove);
bool PollBackendInput();  // pulls what the backend has without waiting
void PresentIfDirty();
// Sizes the screen surface to the backend's screen.
void InitScreen();

// Focus bookkeeping when a window goes away or is hidden.
void ForgetFocusIn(HWND hwnd);
// Takes a window off the screen without telling it (as destruction does).
void Hide(HWND hwnd);
void ActivateAfterLoss(HWND lost);
void Activate(HWND hwnd, bool setDefaultFocus);

// Message filter test (window and descendants, range).
bool MatchesFilter(const MSG& m, HWND filter, UINT min, UINT max);
void ClearWindowSystemState();

}  // namespace detail

}  // namespace platform
