// Socket sets and select.
#include <algorithm>

#include "services/socket_convert.h"

namespace platform {

void(FD_ZERO)(fd_set* set) {
  if (set) set->fd_count = 0;
}

// Keeps the members distinct. A socket that finds the set full is dropped without a sign, so only
// FD_ISSET tells whether it went in.
void(FD_SET)(SOCKET s, fd_set* set) {
  if (!set || (FD_ISSET)(s, set) || set->fd_count >= static_cast<u_int>(FD_SETSIZE)) return;
  set->fd_array[set->fd_count++] = s;
}

void(FD_CLR)(SOCKET s, fd_set* set) {
  if (!set) return;
  // The caller can write fd_count directly; the limit keeps the search inside fd_array.
  u_int count = std::min(set->fd_count, static_cast<u_int>(FD_SETSIZE));
  auto end = std::remove(set->fd_array, set->fd_array + count, s);
  set->fd_count = static_cast<u_int>(end - set->fd_array);
}

int(FD_ISSET)(SOCKET s, const fd_set* set) {
  if (!set) return 0;
  u_int count = std::min(set->fd_count, static_cast<u_int>(FD_SETSIZE));
  return std::find(set->fd_array, set->fd_array + count, s) != set->fd_array + count ? 1 : 0;
}

namespace {

enum class Want { Read, Write, Except };

// Merges one set into entries with a single entry per socket: one that is in both the read and the
// write set gets one entry with both wants, and is polled once.
void Collect(const fd_set* set, Want want, std::vector<sys::WaitEntry>& entries) {
  if (!set) return;
  u_int count = std::min(set->fd_count, static_cast<u_int>(FD_SETSIZE));
  for (u_int i = 0; i < count; ++i) {
    SOCKET s = set->fd_array[i];
    auto it =
        std::find_if(entries.begin(), entries.end(), [s](const sys::WaitEntry& e) { return e.fd == s; });
    if (it == entries.end()) {
      entries.push_back(sys::WaitEntry{});
      it = entries.end() - 1;
      it->fd = s;
    }
    (want == Want::Read ? it->wantRead : want == Want::Write ? it->wantWrite : it->wantExcept) = true;
  }
}

// Leaves in set only the sockets that are ready for what it asked.
void Keep(fd_set* set, Want want, const std::vector<sys::WaitEntry>& entries) {
  if (!set) return;
  fd_set ready;
  for (const auto& e : entries) {
    bool is = want == Want::Read ? e.read : want == Want::Write ? e.write : e.except;
    if (is && (FD_ISSET)(e.fd, set)) (FD_SET)(e.fd, &ready);
  }
  *set = ready;
}

}  // namespace

// The sets are both question and answer, so all three are collected before the first is rewritten.
// Each error return comes before that and leaves them as the caller filled them.
int select(int /*nfds*/, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  std::vector<sys::WaitEntry> entries;
  Collect(readfds, Want::Read, entries);
  Collect(writefds, Want::Write, entries);
  Collect(exceptfds, Want::Except, entries);
  if (entries.empty() || (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0))) {
    SetLastError(WSAEINVAL);
    return SOCKET_ERROR;
  }
  // Wait takes microseconds: 2 s and 500000 us give 2500000. No timeout becomes -1, which waits
  // forever, while a zero timeout only looks.
  long long us = timeout ? static_cast<long long>(timeout->tv_sec) * 1000000 + timeout->tv_usec : -1;
  int ready = sys::Wait(entries, us);
  // Wait has already set the last error.
  if (ready < 0) return SOCKET_ERROR;
  Keep(readfds, Want::Read, entries);
  Keep(writefds, Want::Write, entries);
  Keep(exceptfds, Want::Except, entries);
  // A wait that ended, even by its timeout, leaves no error behind: the
  // would-block of the connect before it is over.
  SetLastError(ERROR_SUCCESS);
  // Each socket counts once per set it is reported in.
  int total = 0;
  // Counted from the rewritten sets and not from Wait's result, which counts sockets: one that is
  // both readable and writable adds 2 here.
  for (const fd_set* set : {readfds, writefds, exceptfds})
    if (set) total += static_cast<int>(set->fd_count);
  return total;
}

}  // namespace platform
