// Backend input turned into window messages: stylus, keys, text, commands,
// quit, and the screen following a resize.
#include "platform/backend.h"
#include "window/nonclient.h"
#include "window/window_internal.h"
#include "window/window_state.h"

namespace platform {

namespace {

// Enough to look ahead for a stylus gesture without draining a long script.
constexpr int kMaxEventsPerPoll = 64;

using Kind = InputEvent::Kind;

// Under capture the stylus can be left of or above the client area, so the offsets are cut to
// signed 16 bits. Screen x 95 with origin 100 gives -5, stored as 0xFFFB, which GET_X_LPARAM reads
// back as -5.
LPARAM ClientLParam(HWND hwnd, POINT screenPt) {
  POINT o = detail::ClientOrigin(hwnd);
  auto x = static_cast<WORD>(static_cast<std::int16_t>(screenPt.x - o.x));
  auto y = static_cast<WORD>(static_cast<std::int16_t>(screenPt.y - o.y));
  return MAKELPARAM(x, y);
}

// The capture window, else the topmost visible window under the point; a
// disabled window (or one inside a disabled parent) swallows the stylus.
HWND StylusTarget(POINT pt) {
  if (HWND capture = GetCapture()) return capture;
  HWND hit = WindowFromPoint(pt);
  if (!hit || !detail::EnabledChain(hit)) return nullptr;
  return hit;
}

// With no focus, keys go to the active window; with neither, the result is null and the input has
// no receiver.
HWND KeyTarget() {
  if (HWND focus = GetFocus()) return focus;
  return GetActiveWindow();
}

// Only the three modifiers are recorded, for GetKeyState to report.
void TrackKey(UINT vk, bool down) {
  if (vk == VK_SHIFT) WS().shiftDown = down;
  if (vk == VK_CONTROL) WS().controlDown = down;
  if (vk == VK_MENU) WS().altDown = down;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, POINT pt) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  // This is the time the message is built, not the time the input arrived.
  m.time = static_cast<DWORD>(CurrentBackend().NowMs());
  m.pt = pt;
  return m;
}

// On a window's non-client parts: WM_NC* with the hit code and screen coordinates.
bool NonClientMessage(const InputEvent& e, HWND target, POINT pt, MSG* out) {
  UINT message = WM_NCMOUSEMOVE;
  if (e.kind == Kind::StylusDown) message = WM_NCLBUTTONDOWN;
  if (e.kind == Kind::StylusUp) message = WM_NCLBUTTONUP;
  auto hit = static_cast<WPARAM>(detail::NonClientHitTest(target, pt));
  *out = Make(target, message, hit, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), pt);
  return true;
}

// A non-client part that holds the stylus gets everything up to the lift.
bool NonClientCaptureMessage(const InputEvent& e, POINT pt, MSG* out, bool commit) {
  HWND holder = detail::GetNonClientCapture();
  // A new press is not claimed by the holder; it goes through normal targeting.
  if (!holder || e.kind == Kind::StylusDown) return false;
  bool up = e.kind == Kind::StylusUp;
  // The code saved when the capture began is used, not a new hit test, so the same part keeps
  // getting the messages wherever the stylus goes.
  auto hit = static_cast<WPARAM>(WS().ncCaptureHit);
  *out = Make(holder, up ? WM_NCLBUTTONUP : WM_NCMOUSEMOVE, hit,
              MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), pt);
  // Released only when the input is really taken; a peek at the lift must leave the capture in
  // place for the later removal.
  if (commit && up) detail::ReleaseNonClientCapture();
  return true;
}

// Routes in a fixed order: non-client capture, then client capture, then the window under the
// point. The position and button state are updated first, so they follow the stylus even when
// nobody receives the message.
bool StylusMessage(const InputEvent& e, MSG* out, bool commit) {
  auto& ws = WS();
  POINT pt{e.x, e.y};
  if (commit) ws.stylusPos = pt;
  if (commit && e.kind == Kind::StylusDown) ws.stylusDown = true;
  if (commit && e.kind == Kind::StylusUp) ws.stylusDown = false;
  if (NonClientCaptureMessage(e, pt, out, commit)) return true;
  HWND target = StylusTarget(pt);
  if (!target) return false;
  RECT client = detail::ClientScreenRect(target);
  // A window with the client capture gets client messages even for points outside its client area,
  // so this test applies only without a capture.
  if (!GetCapture() && !PtInRect(&client, pt)) return NonClientMessage(e, target, pt, out);
  UINT message = WM_MOUSEMOVE;
  WPARAM keys = 0;
  if (e.kind == Kind::StylusDown) {
    message = WM_LBUTTONDOWN;
    keys = MK_LBUTTON;
  } else if (e.kind == Kind::StylusUp) {
    message = WM_LBUTTONUP;
  } else if (ws.stylusDown) {
    // A move carries the button if the last press taken has not yet been followed by a lift.
    keys = MK_LBUTTON;
  }
  *out = Make(target, message, keys, ClientLParam(target, pt), pt);
  return true;
}

// Builds the message for one queued input; false when nobody receives it.
// commit applies what taking the input changes (button and key state).
bool ToMessage(const InputEvent& e, MSG* out, bool commit) {
  switch (e.kind) {
    case Kind::StylusDown:
    case Kind::StylusMove:
    case Kind::StylusUp:
      return StylusMessage(e, out, commit);
    case Kind::KeyDown:
    case Kind::KeyUp: {
      bool down = e.kind == Kind::KeyDown;
      if (commit) TrackKey(e.vk, down);
      HWND target = KeyTarget();
      if (!target) return false;
      // The low bits hold a repeat count of 1. A release also sets bits 30 and 31, which in
      // WM_KEYUP say that the key was down and is now going up.
      LPARAM flags = down ? 1 : static_cast<LPARAM>(0xC0000001u);
      *out = Make(target, down ? WM_KEYDOWN : WM_KEYUP, e.vk, flags, POINT{});
      return true;
    }
    case Kind::Text: {
      HWND target = KeyTarget();
      // HandleInputEvent queues text one unit at a time, so the first element is the whole of it.
      if (!target || e.text.empty()) return false;
      *out = Make(target, WM_CHAR, e.text[0], 1, POINT{});
      return true;
    }
    case Kind::Command: {
      HWND main = detail::MainWindow();
      if (!main) return false;
      *out = Make(main, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(e.id), 0), 0, POINT{});
      return true;
    }
    case Kind::Quit: {
      HWND main = detail::MainWindow();
      if (!main) {
        // With no main window to receive WM_CLOSE, the quit is posted directly. This waits for
        // commit, because a peek must not end the loop. The false result then lets TakeInput drop
        // the event.
        if (commit) PostQuitMessage(0);
        return false;
      }
      *out = Make(main, WM_CLOSE, 0, 0, POINT{});
      return true;
    }
    default:
      return false;
  }
}

// Keeps the gap to the right and bottom edges: with the screen going from 800 to 1000 wide, a
// right edge at 780 moves to 980. Windows created with the default size are stretched in the same
// way, their top left corner staying put.
void ResizeScreen(int width, int height) {
  auto& ws = WS();
  int oldWidth = ws.screen.width;
  int oldHeight = ws.screen.height;
  // The new surface starts out blank, which is why the whole screen is invalidated at the end.
  ws.screen = Surface(width, height, kDesktopPixel);
  ws.workArea.right = width - (oldWidth - ws.workArea.right);
  ws.workArea.bottom = height - (oldHeight - ws.workArea.bottom);
  // Moving a window can run handlers that create or destroy others, so the loop walks a copy and
  // looks up each handle before use.
  std::vector<HWND> tops = ws.topLevel;
  for (HWND top : tops) {
    if (!detail::Lookup(top) || !top->usedDefaultSize) continue;
    RECT r = top->rect;
    int right = width - (oldWidth - r.right);
    int bottom = height - (oldHeight - r.bottom);
    MoveWindow(top, r.left, r.top, right - r.left, bottom - r.top, TRUE);
  }
  detail::InvalidateWholeScreen();
}

void Enqueue(const InputEvent& e, bool secondary) {
  WS().input.push_back(QueuedInput{e, secondary});
}

}  // namespace

namespace detail {

// A resize takes effect at once, ahead of input still waiting in the queue; the other handled
// kinds are queued and become messages only in TakeInput.
void HandleInputEvent(const InputEvent& e) {
  switch (e.kind) {
    case Kind::SocketReady:
      return;  // the loop looks at its sockets itself
    case Kind::Resize:
      ResizeScreen(e.width, e.height);
      return;
    case Kind::SecondaryClick: {
      // One click becomes a press and a lift at the same point. Only the press carries the
      // secondary mark.
      InputEvent down = e;
      down.kind = Kind::StylusDown;
      InputEvent up = e;
      up.kind = Kind::StylusUp;
      Enqueue(down, true);
      Enqueue(up, false);
      return;
    }
    case Kind::Text:
      // Splitting is by UTF-16 unit, so a character outside the basic plane arrives as two WM_CHAR
      // messages.
      for (char16_t c : e.text) {
        InputEvent one;
        one.kind = Kind::Text;
        one.text = std::u16string(1, c);
        Enqueue(one, false);
      }
      return;
    default:
      Enqueue(e, false);
      return;
  }
}

// Reads without waiting until the backend has nothing more or the limit is reached. True means
// events were read, not that a message is ready: a socket event counts too.
bool PollBackendInput() {
  if (!HasBackend()) return false;
  bool any = false;
  InputEvent e;
  for (int i = 0; i < kMaxEventsPerPoll && CurrentBackend().WaitEvent(e, 0); ++i) {
    HandleInputEvent(e);
    any = true;
  }
  return any;
}

// Each event is first turned into a message without commit, so events that are only looked at
// change no state. The one that fits the filter is built again with commit if it is to be removed.
bool TakeInput(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
  auto& queue = WS().input;
  for (size_t i = 0; i < queue.size();) {
    MSG m;
    if (!ToMessage(queue[i].event, &m, false)) {
      // Input nobody receives is dropped once it reaches the front.
      if (remove && i == 0) {
        // Even a dropped event is committed, so key and stylus state stay right. The index stays 0
        // and the next event is tried.
        ToMessage(queue[0].event, &m, true);
        queue.pop_front();
      } else {
        // Kept for now, because taking an earlier event may give this one a receiver.
        ++i;
      }
      continue;
    }
    if (!MatchesFilter(m, filter, min, max)) {
      ++i;
      continue;
    }
    if (remove) {
      ToMessage(queue[i].event, &m, true);
      // Each message taken overwrites this, so the mark of a secondary press lasts only until the
      // next one, normally its lift. StylusDownIsSecondary has to be asked before then.
      WS().currentDownSecondary = queue[i].secondary;
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (msg) *msg = m;
    return true;
  }
  return false;
}

bool StylusDownIsSecondary() {
  return WS().currentDownSecondary;
}

HWND MainWindow() {
  return Lookup(WS().mainWindow) ? WS().mainWindow : nullptr;
}

}  // namespace detail
}  // namespace platform
