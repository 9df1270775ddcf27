#include "services/socket_poll.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <chrono>
#include <vector>

#include "services/tls_session.h"

namespace platform::sys {

namespace {

constexpr short kDataEvents = POLLIN | POLLRDHUP;
constexpr short kEndEvents = POLLRDHUP | POLLHUP | POLLERR;

// Poll's list for fds; kept between calls so that a look costs no allocation.
std::vector<pollfd>& PollList(std::size_t n) {
  static thread_local std::vector<pollfd> list;
  list.resize(n);
  return list;
}

// A TLS socket as the watch sees it: its data is what a receive would give,
// its close what is left once that data has been received.
Readiness LookTls(int fd, bool wantData) {
  if (TlsAvailable(fd) > 0) return wantData ? Readiness::Data : Readiness::None;
  if (TlsEnded(fd)) return Readiness::Closed;
  return Readiness::None;
}

int PollRetrying(std::vector<pollfd>& list, int timeoutMs) {
  for (;;) {
    const int r = ::poll(list.data(), list.size(), timeoutMs);
    if (r >= 0 || errno != EINTR) return r;
  }
}

// Data a TLS socket already decrypted is ready though its descriptor is quiet.
int TlsHeldCount(std::span<const int> fds) {
  int n = 0;
  for (int fd : fds) {
    if (TlsOn(fd) && (TlsAvailable(fd) > 0 || TlsEnded(fd))) ++n;
  }
  return n;
}

// What poll reported for a TLS socket counts only when a receive would give
// something: a record without data (a session ticket) is not readiness.
int CountReady(const std::vector<pollfd>& list) {
  int n = 0;
  for (const pollfd& p : list) {
    if (p.revents == 0) continue;
    if (TlsOn(p.fd) && !(p.revents & POLLNVAL) && !TlsReadReady(p.fd)) continue;
    ++n;
  }
  return n;
}

}  // namespace

int WaitReadable(std::span<const int> fds, int timeoutMs) {
  if (const int held = TlsHeldCount(fds); held > 0) return held;
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<pollfd>& list = PollList(fds.size());
  for (;;) {
    for (std::size_t i = 0; i < fds.size(); ++i) list[i] = pollfd{fds[i], kDataEvents, 0};
    const int r = PollRetrying(list, timeoutMs);
    if (r <= 0) return r;
    if (const int ready = CountReady(list); ready > 0) return ready;
    if (timeoutMs == 0) return 0;
    if (timeoutMs > 0) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return 0;
      timeoutMs = static_cast<int>(left);
    }
  }
}

void LookReadable(std::span<const int> fds, std::span<const bool> wantData, std::span<Readiness> out) {
  std::vector<pollfd>& list = PollList(fds.size());
  for (std::size_t i = 0; i < fds.size(); ++i) {
    list[i] = pollfd{fds[i], static_cast<short>(wantData[i] ? kDataEvents : POLLRDHUP), 0};
    out[i] = Readiness::None;
  }
  // A TLS socket may hold decrypted data with its descriptor quiet.
  for (std::size_t i = 0; i < fds.size(); ++i) {
    if (TlsOn(fds[i])) out[i] = LookTls(fds[i], wantData[i]);
  }
  if (PollRetrying(list, 0) <= 0) return;
  for (std::size_t i = 0; i < fds.size(); ++i) {
    const short got = list[i].revents;
    if (got == 0) continue;
    if (got & POLLNVAL) {
      // Not open any more: nothing will come from it.
      out[i] = Readiness::Closed;
      continue;
    }
    if (TlsOn(fds[i])) {
      TlsReadReady(fds[i]);  // takes in what the descriptor holds, without waiting
      out[i] = LookTls(fds[i], wantData[i]);
      continue;
    }
    // The peer's close is what is left once its data has been read.
    int pending = 0;
    if ((got & kEndEvents) && (::ioctl(fds[i], FIONREAD, &pending) != 0 || pending == 0)) {
      out[i] = Readiness::Closed;
    } else if (wantData[i] && (got & POLLIN)) {
      out[i] = Readiness::Data;
    }
  }
}

}  // namespace platform::sys
