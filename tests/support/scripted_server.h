// The server side of the connection tests: a plain listening socket on
// 127.0.0.1 that sends what a test wants (floods, long lines, NUL bytes,
// broken UTF-8, silence), and a plain peer client. Written with the C
// library's sockets in a file of its own (their macros clash with the
// WinSock-style names of the client).
#pragma once

#include <string>

namespace scripted {

class Server {
 public:
  explicit Server(int backlog = 8);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  bool ok() const { return listenFd_ >= 0; }
  unsigned short port() const { return port_; }
  // Takes the client's connection; false after timeoutMs.
  bool Accept(int timeoutMs);
  bool Send(const std::string& bytes);
  // Bytes from the client until `lines` LFs came, the client closed, or timeoutMs passed.
  std::string ReadLines(int lines, int timeoutMs);
  // Everything the client sends within timeoutMs (until it closes).
  std::string ReadFor(int timeoutMs);
  // True when the client closed its end within timeoutMs.
  bool ClientClosed(int timeoutMs);
  void CloseClient();
  // Closes the client's connection with a reset (SO_LINGER 0) instead of a FIN.
  void ResetClient();
  void StopListening();

 private:
  int listenFd_ = -1;
  int clientFd_ = -1;
  unsigned short port_ = 0;
};

// A loopback port where nobody listens (bound for a moment, then released).
unsigned short RefusedPort();

// A loopback port whose listener has a full queue: a connect to it is never
// answered. Lives while the object does.
class SilentPort {
 public:
  SilentPort();
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  unsigned short port() const { return port_; }
  bool ok() const { return ok_; }

 private:
  int listenFd_ = -1;
  int fillers_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  unsigned short port_ = 0;
  bool ok_ = false;
};

// A plain client of an IRC server: registers and talks.
class Peer {
 public:
  Peer() = default;
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;
  bool Connect(unsigned short port);
  bool Send(const std::string& line);  // LF-terminated by the caller
  // The next line (without CR LF), or "" after timeoutMs.
  std::string ReadLine(int timeoutMs);
  // Reads lines until one contains `text`; true when found within timeoutMs.
  bool WaitFor(const std::string& text, int timeoutMs);
  // The first line that contains `text`, or "" after timeoutMs.
  std::string LineWith(const std::string& text, int timeoutMs = 5000);

 private:
  int fd_ = -1;
  std::string pending_;
};

}  // namespace scripted
