#include "services/socket_poll.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <vector>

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

int PollRetrying(std::vector<pollfd>& list, int timeoutMs) {
  for (;;) {
    const int r = ::poll(list.data(), list.size(), timeoutMs);
    if (r >= 0 || errno != EINTR) return r;
  }
}

}  // namespace

int WaitReadable(std::span<const int> fds, int timeoutMs) {
  std::vector<pollfd>& list = PollList(fds.size());
  for (std::size_t i = 0; i < fds.size(); ++i) list[i] = pollfd{fds[i], kDataEvents, 0};
  return PollRetrying(list, timeoutMs);
}

void LookReadable(std::span<const int> fds, std::span<const bool> wantData, std::span<Readiness> out) {
  std::vector<pollfd>& list = PollList(fds.size());
  for (std::size_t i = 0; i < fds.size(); ++i) {
    list[i] = pollfd{fds[i], static_cast<short>(wantData[i] ? kDataEvents : POLLRDHUP), 0};
    out[i] = Readiness::None;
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
