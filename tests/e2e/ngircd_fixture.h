// A real ngircd for the end-to-end tests: started in the foreground with a
// generated configuration on a free loopback port in a folder of its own (no
// PAM, no ident, no DNS), stopped at the end (SIGTERM, then SIGKILL).
#pragma once

#include <string>

namespace e2e {

struct NgircdOptions {
  int pingTimeoutSeconds = 120;  // inactivity before the server's PING
  int pongTimeoutSeconds = 20;   // then this long for the PONG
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
  const std::string& name() const { return name_; }
  // What the server wrote to its output and error streams.
  std::string Output() const;
  // SIGTERM, and SIGKILL when it has not ended within the bound.
  void Stop();

 private:
  std::string folder_;
  std::string name_ = "irc.zorby.test";
  unsigned short port_ = 0;
  int pid_ = -1;
  bool ready_ = false;
};

}  // namespace e2e
