#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <ctime>

#include "platform/error.h"
#include "services/socket_sys_state.h"
#include "services/tls_session.h"

namespace platform::sys {

namespace {

using Clock = std::chrono::steady_clock;

short EventsFor(const WaitEntry& e, const SocketState& s) {
  short events = 0;
  if (s.connectPending) return POLLOUT;  // the end of the connect, either way
  if (s.connectFailed) return 0;
  if (e.wantRead) events |= POLLIN;
  if (e.wantWrite) events |= POLLOUT;
  if (e.wantExcept) events |= POLLPRI;
  return events;
}

// A pending connect has ended: keep how, for SO_ERROR and later waits.
void SettleConnect(int fd, SocketState& s) {
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
  s.connectPending = false;
  s.connectFailed = err != 0;
  s.connectError = WsaFromErrno(err);
}

// Marks what entry e is ready for; true when it counts.
bool Evaluate(WaitEntry& e, SocketState& s, short revents) {
  e.read = e.write = e.except = false;
  if (s.connectPending) {
    if (revents == 0) return false;
    SettleConnect(e.fd, s);
    if (!s.connectFailed) {
      e.write = e.wantWrite;
      return e.write;
    }
  }
  if (s.connectFailed) {
    e.except = e.wantExcept;
    return e.except;
  }
  e.read = e.wantRead && (revents & (POLLIN | POLLHUP | POLLERR));
  e.write = e.wantWrite && (revents & (POLLOUT | POLLHUP | POLLERR));
  e.except = e.wantExcept && (revents & POLLPRI);
  return e.read || e.write || e.except;
}

// A TLS socket is readable when a receive would return at once: data already
// decrypted counts though the descriptor is quiet, and a record that gives
// no data (a session ticket) does not count though it woke the poll.
bool TlsHeld(const WaitEntry& e) {
  return e.wantRead && TlsOn(e.fd) && (TlsAvailable(e.fd) > 0 || TlsEnded(e.fd));
}

bool SettleTls(WaitEntry& e, bool held) {
  if (held)
    e.read = true;
  else if (e.read && TlsOn(e.fd))
    e.read = TlsReadReady(e.fd);
  return e.read || e.write || e.except;
}

}  // namespace

int Wait(std::vector<WaitEntry>& entries, long long timeoutUs) {
  std::vector<SocketState*> states;
  for (auto& e : entries) {
    SocketState* s = FindSocket(e.fd);
    if (!s) return -1;
    states.push_back(s);
  }
  const bool forever = timeoutUs < 0;
  const auto deadline = Clock::now() + std::chrono::microseconds(forever ? 0 : timeoutUs);
  std::vector<pollfd> fds(entries.size());
  std::vector<char> held(entries.size(), 0);
  for (;;) {
    int ready = 0;
    // A connect that failed earlier is ready without waiting.
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (states[i]->connectFailed && !states[i]->connectPending && Evaluate(entries[i], *states[i], 0))
        ++ready;
    }
    bool anyHeld = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      held[i] = TlsHeld(entries[i]);
      anyHeld = anyHeld || held[i];
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      short events = EventsFor(entries[i], *states[i]);
      fds[i] = pollfd{events != 0 ? entries[i].fd : -1, events, 0};
    }
    timespec ts{};
    timespec* tsp = nullptr;
    if (ready > 0 || anyHeld) {
      tsp = &ts;  // only look, do not wait
    } else if (!forever) {
      auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
      if (left < 0) left = 0;
      ts.tv_sec = static_cast<time_t>(left / 1000000000);
      ts.tv_nsec = static_cast<long>(left % 1000000000);
      tsp = &ts;
    }
    int r = ::ppoll(fds.data(), fds.size(), tsp, nullptr);
    if (r < 0) {
      if (errno == EINTR) continue;
      return FailErrno();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (states[i]->connectFailed && !states[i]->connectPending) continue;  // counted above
      Evaluate(entries[i], *states[i], fds[i].revents);
      if (SettleTls(entries[i], held[i] != 0)) ++ready;
    }
    if (ready > 0) return ready;
    if (!forever && Clock::now() >= deadline) return 0;
    // Only connects that failed unasked for woke us: wait out the rest.
  }
}

}  // namespace platform::sys
