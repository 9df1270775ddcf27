// A real ngircd for the end-to-end tests: started in the foreground with a
// generated configuration on a free loopback port in a folder of its own (no
// PAM, no ident, no DNS), stopped at the end (SIGTERM, then SIGKILL).
#pragma once

#include <string>
#include <vector>

#include "e2e/daemon.h"

namespace e2e {

// An operator of every generated server: a peer that sends
// "OPER " + kOperName + " " + kOperPassword may KILL users.
inline constexpr const char* kOperName = "zorbyop";
inline constexpr const char* kOperPassword = "zorbypass";

struct NgircdOptions {
  int pingTimeoutSeconds = 120;  // inactivity before the server's PING
  int pongTimeoutSeconds = 20;   // then this long for the PONG
  unsigned short port = 0;       // 0: a free one
  // The message of the day, one line each, from a MOTD file; empty: the
  // one-line phrase "Zorby test server".
  std::vector<std::string> motdLines = {};
  // TLS on a second port with this certificate and key (PEM files); empty: none.
  std::string tlsCertFile = {};
  std::string tlsKeyFile = {};
  unsigned short tlsPort = 0;  // 0: a free one
};

class Ngircd {
 public:
  explicit Ngircd(NgircdOptions options = {});
  ~Ngircd();
  Ngircd(const Ngircd&) = delete;
  Ngircd& operator=(const Ngircd&) = delete;

  // True once the server accepts connections on port().
  bool ok() const { return ready_; }
  unsigned short port() const { return port_; }
  // The TLS port, 0 without one.
  unsigned short tlsPort() const { return tlsPort_; }
  const std::string& name() const { return name_; }
  // What the server wrote to its output and error streams.
  std::string Output() const;
  // SIGTERM, and SIGKILL when it has not ended within the bound.
  void Stop();
  // SIGKILL at once: the server dies without a word to its clients.
  void Kill();

 private:
  std::string folder_;
  std::string name_ = "irc.zorby.test";
  unsigned short port_ = 0;
  unsigned short tlsPort_ = 0;
  Daemon process_;
  bool ready_ = false;
};

}  // namespace e2e
