// Real Atheme services for the end-to-end tests: NickServ and SaslServ (PLAIN)
// linked to a local IRC server, with a flat-file database in a folder of their
// own, run in the foreground and stopped at the end (SIGTERM, then SIGKILL).
#pragma once

#include <chrono>
#include <string>

#include "e2e/daemon.h"

namespace e2e {

struct AthemeOptions {
  std::string name = "services.zorby.test";
  // The server to link to, as it names itself, its link port and the password
  // both sides send.
  std::string uplinkName = {};
  unsigned short uplinkPort = 0;
  std::string linkPassword = {};
};

class Atheme {
 public:
  explicit Atheme(AthemeOptions options);
  ~Atheme();
  Atheme(const Atheme&) = delete;
  Atheme& operator=(const Atheme&) = delete;

  // True once the program runs; whether it has linked is the uplink's to tell.
  bool ok() const { return started_; }
  const std::string& name() const { return options_.name; }
  // What the services wrote to their output and error streams.
  std::string Output() const;
  bool Running() { return process_.Running(); }
  void Stop() { process_.Stop(); }
  void Kill() { process_.Kill(); }

 private:
  AthemeOptions options_;
  std::string folder_;
  Daemon process_;
  bool started_ = false;
};

// Registers the nick `account` with NickServ as an account with `password`
// over a connection of its own to 127.0.0.1:port (NICK, USER, 001, then
// REGISTER). True once NickServ confirms within the bound; `reply`, when given,
// receives NickServ's last notice or why there was none.
bool RegisterAccount(unsigned short port, const std::string& account, const std::string& password,
                     std::string* reply = nullptr, std::chrono::milliseconds bound = std::chrono::seconds(5));

}  // namespace e2e
