// Sockets the message loop watches for a window (WSAAsyncSelect): which are
// ready, and which a wait must end for.
#include "window/socket_watch.h"

#include <algorithm>
#include <array>

#include "platform/backend.h"
#include "platform/winsock.h"
#include "services/socket_convert.h"
#include "services/socket_poll.h"
#include "window/window_state.h"

namespace platform {

namespace {

constexpr long kKnownEvents = FD_READ | FD_CLOSE;

std::vector<SocketWatch>& Watches() {
  return WS().socketWatches;
}

// After FD_READ has been handed out, no further one is due until SocketReadCalled clears
// readPosted.
bool WantsData(const SocketWatch& w) {
  return (w.events & FD_READ) != 0 && !w.readPosted;
}

// Worth a look: something is still to be told.
bool Looked(const SocketWatch& w) {
  return !w.closePosted && (WantsData(w) || (w.events & FD_CLOSE) != 0);
}

bool InFilter(const SocketWatch& w, HWND filter, UINT min, UINT max) {
  MSG m;
  m.hwnd = w.hwnd;
  m.message = w.message;
  return detail::MatchesFilter(m, filter, min, max);
}

}  // namespace

// Replaces any earlier watch on the socket, and with events 0 only cancels it. The checks come
// first, so a refused call leaves the old watch in place.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (!sys::IsOpen(s)) {
    SetLastError(WSAENOTSOCK);
    return SOCKET_ERROR;
  }
  if ((events & ~kKnownEvents) != 0 || (events != 0 && !detail::Lookup(hwnd))) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  detail::ForgetSocketWatch(s);
  if (events != 0) Watches().push_back(SocketWatch{s, hwnd, msg, events});
  return 0;
}

namespace detail {

// Hands out the first ready socket in watch order. A call without remove marks nothing as told, so
// the same event can be found again by the call that removes it.
bool TakeSocketMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
  auto& watches = Watches();
  if (watches.empty()) return false;
  // Few sockets are ever watched; a look costs one poll and no allocation.
  constexpr std::size_t kLookedAtOnce = 16;
  std::array<int, kLookedAtOnce> fds{};
  std::array<bool, kLookedAtOnce> wantData{};
  std::array<std::size_t, kLookedAtOnce> index{};
  std::size_t n = 0;
  for (std::size_t i = 0; i < watches.size() && n < kLookedAtOnce; ++i) {
    if (!Looked(watches[i]) || !InFilter(watches[i], filter, min, max)) continue;
    fds[n] = watches[i].socket;
    wantData[n] = WantsData(watches[i]);
    // The arrays hold only the watches that qualify, so index leads back to the list: if watch 0
    // is skipped, index[0] is 1.
    index[n++] = i;
  }
  if (n == 0) return false;
  std::array<sys::Readiness, kLookedAtOnce> found{};
  sys::LookReadable(std::span(fds.data(), n), std::span(wantData.data(), n), std::span(found.data(), n));
  for (std::size_t k = 0; k < n; ++k) {
    if (found[k] == sys::Readiness::None) continue;
    SocketWatch& w = watches[index[k]];
    const bool closed = found[k] == sys::Readiness::Closed;
    if (closed && !(w.events & FD_CLOSE)) {
      // Nobody asked to hear of the close: stop looking at the socket, or
      // every wait would end at once for it.
      w.closePosted = true;
      continue;
    }
    if (out) {
      out->hwnd = w.hwnd;
      out->message = w.message;
      out->wParam = static_cast<WPARAM>(w.socket);
      // The low word carries the event and the high word, where an error would go, is 0.
      out->lParam = MAKELPARAM(static_cast<WORD>(closed ? FD_CLOSE : FD_READ), 0);
      out->time = HasBackend() ? static_cast<DWORD>(CurrentBackend().NowMs()) : 0;
    }
    // A close ends all interest in the socket, while a read only pauses FD_READ until the program
    // reads.
    if (remove) (closed ? w.closePosted : w.readPosted) = true;
    return true;
  }
  return false;
}

// Lists the sockets whose data may end a wait. One with readPosted set is left out, or data not
// yet read would end each wait at once and the loop would spin.
void ArmedSockets(HWND filter, UINT min, UINT max, std::vector<int>& out) {
  out.clear();
  for (const SocketWatch& w : Watches()) {
    if (!w.closePosted && WantsData(w) && InFilter(w, filter, min, max)) out.push_back(w.socket);
  }
}

// Makes FD_READ due again, so data still left in the socket after a read brings another message.
void SocketReadCalled(int socket) {
  for (SocketWatch& w : Watches()) {
    if (w.socket == socket) w.readPosted = false;
  }
}

void ForgetSocketWatch(int socket) {
  std::erase_if(Watches(), [socket](const SocketWatch& w) { return w.socket == socket; });
}

void ForgetAllSocketWatches() {
  Watches().clear();
}

void ForgetSocketWatchesOf(HWND hwnd) {
  std::erase_if(Watches(), [hwnd](const SocketWatch& w) { return w.hwnd == hwnd; });
}

}  // namespace detail
}  // namespace platform
