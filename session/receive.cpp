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
//
// A link can die without a close reaching the client (a server that hangs,
// a route that goes): after kKeepAliveIdleMs of silence timer 1 sends a PING
// of its own, and kKeepAliveLostMs more of silence drop the link like a
// close. The server's PONG to it is taken out before the framing sees it.
#include <array>
#include <chrono>
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "platform/timefn.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "session/connection.h"
#include "session/rejoin.h"
#include "storage/config.h"

using namespace platform;

// --- What timers 1 and 2 of the main window do with the connection ---

namespace {

constexpr char16_t kTickCaller[] = u"WndProc WM_TIMER";

void (*g_droppedHook)() = nullptr;

int Attempt(AppState& app) {
  return PolaczPonownie(app.hwndTab, app.hMenu, &app.timerReceive, &app.timerReconnect, app.receiveBuffer);
}

void DropConnection(AppState& app) {
  const bool lost = app.userDisconnect != 1;
  // The channels are read before the tabs hear of the loss.
  if (lost && RegCzytajLONG(u"autorejoin") != 0)
    KeepChannelsForRejoin(app.hwndTab);
  else
    ForgetRejoin();
  rozlacz(app.hwndTab, app.hMenu, &app.socket);
  if (KillTimer(app.hwndMain, TIMER_RECEIVE))
    app.timerReceive = 0;
  else
    LogError(u"KillTimer", kTickCaller);
  if (g_droppedHook) g_droppedHook();
  if (!lost) {
    app.userDisconnect = 0;
    return;
  }
  if (RegCzytajLONG(u"reconnect") == 1) app.socket = Attempt(app);
}

// --- The keepalive of a silent link ---

constexpr char16_t kKeepAliveMark[] = u"zorby-";

struct KeepAlive {
  DWORD heardAt = 0;  // the last byte from the server (or the connection's start)
  DWORD pingAt = 0;
  bool pingOut = false;  // our PING went out and nothing came since
  bool pongDue = false;  // its PONG is still to be taken out
  unsigned counter = 0;  // counts up over the process's life
};

KeepAlive g_keepAlive;
DWORD g_idleMs = kKeepAliveIdleMs;
DWORD g_lostMs = kKeepAliveLostMs;

void HeardFromServer() {
  g_keepAlive.heardAt = GetTickCount();
  g_keepAlive.pingOut = false;
}

// True when the link is to be taken as lost; sends the PING when it is due.
bool SilentTooLong(AppState& app) {
  KeepAlive& k = g_keepAlive;
  const DWORD now = GetTickCount();
  if (k.pingOut) {
    if (now - k.pingAt < g_lostMs) return false;
    LogErrorCode(WSAETIMEDOUT, u"PING unanswered", u"ReceiveTick");
    return true;
  }
  if (now - k.heardAt < g_idleMs) return false;
  ++k.counter;
  k.pingOut = true;
  k.pongDue = true;
  k.pingAt = now;
  wys(app.socket, u"PING :" + std::u16string(kKeepAliveMark) + FromUtf8(std::to_string(k.counter)));
  return false;
}

// The words of a line: tags, prefix, command, parameters; true for the
// server's PONG whose last parameter is our keepalive's mark.
bool IsKeepAlivePong(std::u16string_view line) {
  if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
  auto skipWord = [&line] {
    const std::size_t blank = line.find(u' ');
    line = blank == std::u16string_view::npos ? std::u16string_view() : line.substr(blank + 1);
  };
  if (!line.empty() && line.front() == u'@') skipWord();
  if (!line.empty() && line.front() == u':') skipWord();
  const std::u16string_view command = line.substr(0, line.find(u' '));
  if (CompareNoCase(command, u"PONG") != 0) return false;
  const std::size_t trailing = line.find(u" :");
  std::u16string_view last;
  if (trailing != std::u16string_view::npos) {
    last = line.substr(trailing + 2);
  } else {
    const std::size_t blank = line.rfind(u' ');
    last = blank == std::u16string_view::npos ? std::u16string_view() : line.substr(blank + 1);
  }
  return last.starts_with(kKeepAliveMark);
}

// Takes our PONG out of the buffer's complete lines. The first line is left
// alone while it is the rest of an over-long line being skipped.
bool TakeKeepAlivePong(std::u16string& buffer, bool firstIsSkipped) {
  std::size_t start = 0;
  if (firstIsSkipped) {
    const std::size_t lf = buffer.find(u'\n');
    if (lf == std::u16string::npos) return false;
    start = lf + 1;
  }
  while (start < buffer.size()) {
    const std::size_t lf = buffer.find(u'\n', start);
    if (lf == std::u16string::npos) return false;
    if (IsKeepAlivePong(std::u16string_view(buffer).substr(start, lf - start))) {
      buffer.erase(start, lf + 1 - start);
      return true;
    }
    start = lf + 1;
  }
  return false;
}

}  // namespace

void SetKeepAliveForTest(DWORD idleMs, DWORD lostMs) {
  g_idleMs = idleMs ? idleMs : kKeepAliveIdleMs;
  g_lostMs = lostMs ? lostMs : kKeepAliveLostMs;
}

void SetConnectionDroppedHook(void (*hook)()) {
  g_droppedHook = hook;
}

void ReceiveTick(AppState& app, ReceivedTextHandler process) {
  if (app.socket == -1) return;
  // Inside a modal dialog of a handler: the outer pass checks the connection itself.
  if (app.receiving) return;
  const int result = odbierz(app.hwndTab, app.hwndText, app.hwndEdit, app.socket, app.receiveBuffer, process);
  if (app.connected == 1 && result != 0 && !SilentTooLong(app)) return;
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
  HeardFromServer();
  g_keepAlive.pongDue = false;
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
  HeardFromServer();
  AppendReceived(receiveBuffer, g_chunk.data(), static_cast<std::size_t>(n));
  if (g_keepAlive.pongDue && TakeKeepAlivePong(receiveBuffer, App().receiveSkipsLine))
    g_keepAlive.pongDue = false;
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
