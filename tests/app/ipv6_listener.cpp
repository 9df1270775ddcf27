/*
 * Opens a listening TCP socket on the IPv6 loopback, takes a connection and collects its bytes
 * until enough LFs came or a deadline passed. The calls depend on order: Accept polls the
 * descriptor the constructor stored, and ReadLines polls the one Accept stored.
 */
#include "app/ipv6_listener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

namespace loopback6 {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point end) {
  // Clamped at 0 below, since poll takes a negative timeout as waiting without end.
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

Listener::Listener() {
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  socklen_t len = sizeof a;
  // The zeroed address asks for port 0, so the kernel picks a free one and getsockname must follow
  // bind to learn it.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return;
  }
  port_ = ntohs(a.sin6_port);
  // Set only after every step worked, so ok() stays false on failure.
  listenFd_ = fd;
}

Listener::~Listener() {
  if (clientFd_ >= 0) ::close(clientFd_);
  if (listenFd_ >= 0) ::close(listenFd_);
}

bool Listener::Accept(int timeoutMs) {
  pollfd p{listenFd_, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) != 1) return false;
  clientFd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  return clientFd_ >= 0;
}

std::string Listener::ReadLines(int lines, int timeoutMs) {
  std::string out;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::count(out.begin(), out.end(), '\n') < lines) {
    pollfd p{clientFd_, POLLIN, 0};
    if (::poll(&p, 1, MsLeft(end)) != 1) break;
    char buf[4096];
    const ssize_t n = ::recv(clientFd_, buf, sizeof buf, 0);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

}  // namespace loopback6
