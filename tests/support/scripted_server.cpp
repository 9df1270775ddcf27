/*
 * Provides both ends of loopback TCP connections for tests, using blocking calls bounded by poll.
 * Server listens on a port picked by the kernel and handles one client at a time; Peer connects
 * and splits what it receives into lines; RefusedPort and SilentPort supply ports that refuse or
 * never answer. Timed reads fix a deadline once and pass it to ReadSome, so many small packets
 * cannot stretch a timeout. Failures come back as false, an empty string or port 0, and a
 * descriptor of -1 means not open.
 */
#include "scripted_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace scripted {

namespace {

using Clock = std::chrono::steady_clock;

// Port and address are stored in network byte order. Port 0 lets the kernel choose a free port at
// bind.
sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A listening socket on 127.0.0.1 at a free port; -1 on failure.
int ListenLoopback(int backlog, unsigned short& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  // getsockname must follow bind, because only then does the address hold the port that was
  // chosen. Since the socket already listens on return, a client may connect before Accept is
  // called.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, backlog) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return -1;
  }
  port = ntohs(a.sin_port);
  return fd;
}

bool SendAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Never negative, because poll treats a negative timeout as waiting forever. Fractions are cut
// off, so 0.9 ms left gives 0.
int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// One read within the time left: bytes appended, false when closed or timed out.
bool ReadSome(int fd, std::string& out, Clock::time_point end) {
  pollfd p{fd, POLLIN, 0};
  // With no time left, poll still reports data that has already arrived. A descriptor of -1 is
  // ignored by poll, so the call just times out.
  if (::poll(&p, 1, MsLeft(end)) != 1) return false;
  char buf[4096];
  ssize_t got = ::recv(fd, buf, sizeof buf, 0);
  if (got <= 0) return false;
  out.append(buf, static_cast<std::size_t>(got));
  return true;
}

}  // namespace

Server::Server(int backlog) {
  listenFd_ = ListenLoopback(backlog, port_);
}

Server::~Server() {
  CloseClient();
  StopListening();
}

bool Server::Accept(int timeoutMs) {
  pollfd p{listenFd_, POLLIN, 0};
  if (listenFd_ < 0 || ::poll(&p, 1, timeoutMs) != 1) return false;
  // Overwrites clientFd_, so an earlier client has to be closed with CloseClient or ResetClient
  // before the next Accept.
  clientFd_ = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
  return clientFd_ >= 0;
}

bool Server::Send(const std::string& bytes) {
  return clientFd_ >= 0 && SendAll(clientFd_, bytes);
}

// Reads whole chunks, so the result can run past the last line asked for: with lines = 1, "a\nb"
// arriving together is returned complete. On timeout or close it holds whatever came so far.
std::string Server::ReadLines(int lines, int timeoutMs) {
  std::string out;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::count(out.begin(), out.end(), '\n') < lines && ReadSome(clientFd_, out, end)) {
  }
  return out;
}

std::string Server::ReadFor(int timeoutMs) {
  std::string out;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (ReadSome(clientFd_, out, end)) {
  }
  return out;
}

// Data still arriving is read and thrown away until the end of the stream shows. A reset counts as
// closed too, since recv then returns -1.
bool Server::ClientClosed(int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{clientFd_, POLLIN, 0};
    if (::poll(&p, 1, MsLeft(end)) != 1) return false;
    char buf[4096];
    if (::recv(clientFd_, buf, sizeof buf, 0) <= 0) return true;
  }
}

void Server::CloseClient() {
  if (clientFd_ >= 0) ::close(clientFd_);
  clientFd_ = -1;
}

void Server::ResetClient() {
  if (clientFd_ < 0) return;
  // Linger on with zero seconds makes close drop unsent data and send a reset.
  const linger abort{1, 0};
  ::setsockopt(clientFd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(clientFd_);
  clientFd_ = -1;
}

// A client already accepted stays connected. port() keeps its number, while ok() turns false.
void Server::StopListening() {
  if (listenFd_ >= 0) ::close(listenFd_);
  listenFd_ = -1;
}

// Binds without ever listening, so a connect to the port is refused. Returns 0 when no port could
// be had.
unsigned short RefusedPort() {
  unsigned short port = 0;
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

SilentPort::SilentPort() {
  listenFd_ = ListenLoopback(0, port_);
  if (listenFd_ < 0) return;
  // Connections nobody accepts fill the queue; a further SYN is dropped.
  for (int& fd : fillers_) {
    // Non-blocking, because a connect that finds the queue full would otherwise hang the
    // constructor. The connect results are not examined.
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_in a = Loopback(port_);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  ::usleep(50 * 1000);  // the handshakes of the fillers settle
  ok_ = true;
}

SilentPort::~SilentPort() {
  for (int fd : fillers_) {
    if (fd >= 0) ::close(fd);
  }
  if (listenFd_ >= 0) ::close(listenFd_);
}

Peer::~Peer() {
  if (fd_ >= 0) ::close(fd_);
}

// Blocks until the connection is made or refused. Meant to be called once per Peer, as fd_ is
// overwritten.
bool Peer::Connect(unsigned short port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(port);
  return fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

bool Peer::Send(const std::string& line) {
  return fd_ >= 0 && SendAll(fd_, line);
}

// Buffered data is searched before the socket is read, so "A\r\nB\n" arriving at once gives "A"
// now and "B" on the next call without waiting. An empty line and a timeout both return "".
std::string Peer::ReadLine(int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    const std::size_t lf = pending_.find('\n');
    if (lf != std::string::npos) {
      std::string line = pending_.substr(0, lf);
      pending_.erase(0, lf + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    // An unfinished line stays in pending_, and a later call can complete it.
    if (!ReadSome(fd_, pending_, end)) return {};
  }
}

// Lines that do not match are consumed and lost to later calls, so waits must be written in the
// order the lines arrive.
bool Peer::WaitFor(const std::string& text, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (MsLeft(end) > 0) {
    if (ReadLine(MsLeft(end)).find(text) != std::string::npos) return true;
  }
  return false;
}

// Consumes lines as WaitFor does, but hands back the matching one.
std::string Peer::LineWith(const std::string& text, int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (MsLeft(end) > 0) {
    std::string line = ReadLine(MsLeft(end));
    if (line.find(text) != std::string::npos) return line;
  }
  return {};
}

}  // namespace scripted
