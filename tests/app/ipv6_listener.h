// A listening socket on [::1] for the connection tests: takes one client and
// reads what it sends. In a file of its own, with the C library's sockets
// (their names clash with the client's WinSock-style ones).
#pragma once

#include <string>

namespace loopback6 {

class Listener {
 public:
  Listener();
  ~Listener();
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  // False where the machine has no IPv6 loopback.
  bool ok() const { return listenFd_ >= 0; }
  unsigned short port() const { return port_; }
  bool Accept(int timeoutMs);
  // Bytes from the client until `lines` LFs came or timeoutMs passed.
  std::string ReadLines(int lines, int timeoutMs);

 private:
  int listenFd_ = -1;
  int clientFd_ = -1;
  unsigned short port_ = 0;
};

}  // namespace loopback6
