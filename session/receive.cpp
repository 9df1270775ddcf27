// The receive side: the timer ticks that drive it, the poll that drains
// everything readable and hands it to the framing, and the loss of the
// connection found on the way.
//
// The socket is watched by the message loop (UM_SOCKETREADY), so received
// text is handled as soon as it arrives; timer 1 polls as well.
//
// A large burst is drained in slices of kReceiveSliceMs, so that the window
// paints and takes input between them. The loop looks at a watched socket
// only when nothing else waits, so the next slice starts right after the
// paint; an unwatched socket goes on through UM_CONTINUERECEIVE. The socket
// is read in order by one pass at a time, so nothing is lost or reordered
// between slices.
#include <array>
#include <chrono>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "session/connection.h"
#include "storage/config.h"

using namespace platform;

// --- What timers 1 and 2 of the main window do with the connection ---

namespace {

constexpr char16_t kTickCaller[] = u"WndProc WM_TIMER";

void (*g_droppedHook)() = nullptr;

int Attempt(AppState& app) {
  return polacz(app.hwndTab, app.hMenu, &app.timerReceive, &app.timerReconnect, app.receiveBuffer);
}

void DropConnection(AppState& app) {
  rozlacz(app.hwndTab, app.hMenu, &app.socket);
  if (KillTimer(app.hwndMain, TIMER_RECEIVE))
    app.timerReceive = 0;
  else
    LogError(u"KillTimer", kTickCaller);
  if (g_droppedHook) g_droppedHook();
  if (app.userDisconnect == 1) {
    app.userDisconnect = 0;
    return;
  }
  if (RegCzytajLONG(u"reconnect") == 1) app.socket = Attempt(app);
}

}  // namespace

void SetConnectionDroppedHook(void (*hook)()) {
  g_droppedHook = hook;
}

void ReceiveTick(AppState& app, ReceivedTextHandler process) {
  if (app.socket == -1) return;
  // Inside a modal dialog of a handler: the outer pass checks the connection itself.
  if (app.receiving) return;
  const int result = odbierz(app.hwndTab, app.hwndText, app.hwndEdit, app.socket, app.receiveBuffer, process);
  if (app.connected == 1 && result != 0) return;
  DropConnection(app);
}

void ReconnectTick(AppState& app) {
  if (!app.timerReconnect) return;
  if (KillTimer(app.hwndMain, TIMER_RECONNECT))
    app.timerReconnect = 0;
  else
    LogError(u"KillTimer", kTickCaller);
  if (app.socket == -1) app.socket = Attempt(app);
}

// --- The receive poll ---

namespace {

using Clock = std::chrono::steady_clock;

// One stream decoder per connection: a character cut between two receives
// is kept until its rest arrives.
Utf8StreamDecoder g_decoder;
bool g_continuationPending = false;
int g_sliceMs = kReceiveSliceMs;
// The socket the loop watches for us, -1 when none.
int g_watchedSocket = -1;
// One chunk's bytes, reused by every receive.
std::array<char, kReceiveChunkBytes> g_chunk;

bool Watched(int socket) {
  return socket != -1 && socket == g_watchedSocket;
}

// >0 readable, 0 nothing within the wait, <0 the wait failed.
int WaitReadable(int socket) {
  platform::fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  const timeval wait{0, Watched(socket) ? kWatchedWaitMicroseconds : kReceiveWaitMicroseconds};
  return select(0, &readable, nullptr, nullptr, &wait);
}

// Decodes onto the buffer. A NUL would end the text early further down the
// display; it is shown as the replacement character instead.
void AppendReceived(std::u16string& buffer, const char* bytes, std::size_t n) {
  const std::size_t from = buffer.size();
  g_decoder.FeedInto(bytes, n, buffer);
  for (std::size_t i = from; i < buffer.size(); ++i) {
    if (buffer[i] == u'\0') buffer[i] = u'\uFFFD';
  }
}

void PostContinuation(HWND hwndMain) {
  if (g_continuationPending) return;
  if (PostMessage(hwndMain, UM_CONTINUERECEIVE, 0, 0))
    g_continuationPending = true;
  else
    LogError(u"PostMessage", u"odbierz");
}

}  // namespace

void WatchReceive(HWND hwndMain, int socket) {
  // Data only: a close with nothing before it is found by timer 1, as ever.
  if (WSAAsyncSelect(socket, hwndMain, UM_SOCKETREADY, FD_READ) == 0) {
    g_watchedSocket = socket;
    return;
  }
  g_watchedSocket = -1;
  LogError(u"WSAAsyncSelect", u"polacz");
}

void UnwatchReceive(int socket) {
  if (WSAAsyncSelect(socket, App().hwndMain, 0, 0) != 0) LogError(u"WSAAsyncSelect", u"UnwatchReceive");
  if (socket == g_watchedSocket) g_watchedSocket = -1;
}

void SetReceiveSliceForTest(int ms) {
  g_sliceMs = ms > 0 ? ms : kReceiveSliceMs;
}

void ResetReceiveStream() {
  g_decoder.Reset();
  g_continuationPending = false;
  g_watchedSocket = -1;
  App().receiveSkipsLine = false;
}

int odbierz(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, std::u16string& receiveBuffer,
            ReceivedTextHandler process) {
  AppState& app = App();
  // A modal dialog opened by a handler keeps timer 1 ticking: the pass that
  // opened it finishes first.
  if (app.receiving) return -1;
  app.receiving = true;
  const auto sliceEnd = Clock::now() + std::chrono::milliseconds(g_sliceMs);
  int result = -1;
  int ready = WaitReadable(socket);
  if (ready < 0) LogSocketError(u"select", u"odbierz");
  while (ready > 0 && result != 0) {
    result = odb(hwndTab, hwndText, hwndEdit, socket, receiveBuffer, process);
    if (result == -1) {
      LogSocketError(u"select2", u"odbierz");
      break;
    }
    if (result != 0 && Clock::now() >= sliceEnd) {
      // A watched socket that still has data wakes the loop after the paint.
      if (!Watched(socket)) PostContinuation(app.hwndMain);
      break;
    }
    ready = WaitReadable(socket);
    if (ready < 0) LogSocketError(u"select2", u"odbierz");
  }
  app.receiving = false;
  return result;
}

int odb(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, std::u16string& receiveBuffer,
        ReceivedTextHandler process) {
  const int n = platform::recv(socket, g_chunk.data(), kReceiveChunkBytes, 0);
  if (n == SOCKET_ERROR) {
    LogSocketError(u"recv", u"odb");
    return -1;
  }
  if (n == 0) return 0;
  AppendReceived(receiveBuffer, g_chunk.data(), static_cast<std::size_t>(n));
  process(hwndTab, hwndText, hwndEdit, socket, receiveBuffer);
  return n;
}

// --- Continuing a drained burst ---

void ContinueReceive(AppState& app, ReceivedTextHandler process) {
  if (app.socket == -1 || app.receiving) {
    g_continuationPending = false;
    return;
  }
  MSG waiting;
  if (PeekMessage(&waiting, nullptr, 0, 0, PM_NOREMOVE)) {
    // Input, a due timer or a paint is waiting: it goes first, the drain
    // resumes right after it: through the watch when there is one (the
    // loop looks at the socket once nothing else waits), else by a timer.
    if (Watched(app.socket)) {
      g_continuationPending = false;
      return;
    }
    if (SetTimer(app.hwndMain, TIMER_CONTINUERECEIVE, USER_TIMER_MINIMUM, nullptr)) return;
    LogError(u"SetTimer", u"ContinueReceive");
  }
  g_continuationPending = false;
  ReceiveTick(app, process);
}

void ContinueReceiveTimer(AppState& app, ReceivedTextHandler process) {
  if (!KillTimer(app.hwndMain, TIMER_CONTINUERECEIVE)) LogError(u"KillTimer", u"ContinueReceiveTimer");
  g_continuationPending = false;
  ReceiveTick(app, process);
}

// --- Data arrived ---

void SocketReadyReceive(AppState& app, WPARAM socket, ReceivedTextHandler process) {
  // A message about a socket closed since it was posted.
  if (app.socket == -1 || static_cast<int>(socket) != app.socket) return;
  ReceiveTick(app, process);
}
