/*
 * Runs one thread that polls the watched sockets together with an eventfd. Watch changes the
 * shared list under the mutex and pokes the eventfd, so the thread leaves its poll and reads the
 * new list. A ready socket disarms the watch and pushes one SDL event.
 */
#include "backend/sdl/socket_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

SocketWatcher::SocketWatcher(Uint32 wakeEvent) : wakeEvent_(wakeEvent) {}

SocketWatcher::~SocketWatcher() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The thread may be in a poll without a timeout, so it must be woken to see stop_ before the
  // join.
  Poke();
  thread_.join();
  ::close(pokeFd_);
}

bool SocketWatcher::Start() {
  if (thread_.joinable()) return true;
  pokeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (pokeFd_ < 0) return false;
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    ::close(pokeFd_);
    pokeFd_ = -1;
    return false;
  }
  return true;
}

void SocketWatcher::Poke() {
  const std::uint64_t one = 1;
  // A full counter means a poke is already waiting to be seen.
  while (::write(pokeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

bool SocketWatcher::Watch(std::span<const int> fds) {
  // With no thread running there is nothing to stop, so an empty list doesn't start one.
  if (fds.empty() && !thread_.joinable()) return true;
  if (!Start()) return false;
  {
    std::lock_guard lock(mutex_);
    const bool same = std::equal(fds.begin(), fds.end(), fds_.begin(), fds_.end());
    // The loop asks before every wait; most asks change nothing.
    if (same && armed_ == !fds.empty()) return true;
    fds_.assign(fds.begin(), fds.end());
    armed_ = !fds_.empty();
    ++generation_;
  }
  Poke();
  return true;
}

void SocketWatcher::Run() {
  std::vector<pollfd> list;
  for (;;) {
    std::uint64_t generation = 0;
    list.assign(1, pollfd{pokeFd_, POLLIN, 0});
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
      generation = generation_;
      if (armed_) {
        for (int fd : fds_) list.push_back(pollfd{fd, POLLIN | POLLRDHUP, 0});
      }
    }
    if (::poll(list.data(), list.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;  // nothing more can be watched; the loop's timers still run
    }
    if (list[0].revents != 0) {
      // Reading sets the eventfd back to zero; otherwise every later poll would return at once.
      std::uint64_t count = 0;
      while (::read(pokeFd_, &count, sizeof count) < 0 && errno == EINTR) {
      }
    }
    const bool ready =
        std::any_of(list.begin() + 1, list.end(), [](const pollfd& p) { return p.revents != 0; });
    if (!ready) continue;
    {
      std::lock_guard lock(mutex_);
      // A newer list came meanwhile: look at that one instead.
      if (generation != generation_ || !armed_) continue;
      // A socket stays readable until someone reads it, so without disarming, the thread would
      // push wake events in a tight loop.
      armed_ = false;
    }
    SDL_Event wake{};
    wake.type = wakeEvent_;
    SDL_PushEvent(&wake);
  }
}

}  // namespace platform
