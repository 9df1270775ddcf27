// A real ngircd for one test: its own configuration in a temporary folder,
// a free loopback port, started in the foreground and stopped (by its own
// process id) when the object goes.
#pragma once

#include <string>

namespace e2e {

struct NgircdOptions {
  int pingTimeoutSec = 120;
  int pongTimeoutSec = 20;
  std::string motd = "Welcome to the Zorby test server";
};

class Ngircd {
 public:
  explicit Ngircd(const NgircdOptions& options = {});
  ~Ngircd();
  Ngircd(const Ngircd&) = delete;
  Ngircd& operator=(const Ngircd&) = delete;

  // True once the server accepts connections.
  bool ok() const { return ready_; }
  unsigned short port() const { return port_; }
  // What the server wrote to its console (for failure messages).
  std::string Log() const;

 private:
  std::string dir_;
  int pid_ = -1;
  unsigned short port_ = 0;
  bool ready_ = false;
};

}  // namespace e2e
