// The other end of the socket tests, written with the C library's sockets in
// a file of its own (their macros clash with the WinSock-style names).
#pragma once

#include <string>

namespace testpeer {

bool Ipv6LoopbackAvailable();

// A listening socket on 127.0.0.1 or ::1 at a free port.
class Listener {
 public:
  Listener(bool ipv6, int backlog = 8);
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  bool ok() const { return fd_ >= 0; }
  unsigned short port() const { return port_; }
  // A connected peer, or -1 after timeoutMs.
  int Accept(int timeoutMs);

 private:
  int fd_ = -1;
  unsigned short port_ = 0;
};

// A plain blocking client connected to 127.0.0.1:port, or -1.
int ConnectPlain(unsigned short port);
// A non-blocking connect started to 127.0.0.1:port; -1 on error.
int ConnectPlainNonBlocking(unsigned short port);

bool SendAll(int fd, const std::string& bytes);
// Reads until n bytes came, the peer closed or timeoutMs passed.
std::string Receive(int fd, std::size_t n, int timeoutMs);
void Close(int fd);
// Closes so that the other side gets a reset.
void Reset(int fd);

}  // namespace testpeer
