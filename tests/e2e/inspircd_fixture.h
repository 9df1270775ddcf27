// A real InspIRCd for the end-to-end tests, with the IRCv3 modules a modern
// network has (cap, multi-prefix, server-time, away-notify, SASL) and, when
// asked, Atheme services linked to it: started in the foreground with a
// generated configuration on free loopback ports in a folder of its own (no
// DNS, no ident), stopped at the end (SIGTERM, then SIGKILL).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "e2e/atheme_fixture.h"

namespace e2e {

struct InspircdOptions {
  // Atheme (NickServ, SaslServ) linked as services; SASL is offered only then.
  bool services = false;
  int pingSeconds = 120;  // inactivity before the server's PING
  // The message of the day, one line each; empty: "Zorby test server".
  std::vector<std::string> motdLines = {};
};

class Inspircd {
 public:
  explicit Inspircd(InspircdOptions options = {});
  ~Inspircd();
  Inspircd(const Inspircd&) = delete;
  Inspircd& operator=(const Inspircd&) = delete;

  // True once the server accepts clients on port() and, with services, once
  // they have linked and finished their burst.
  bool ok() const { return ready_; }
  unsigned short port() const { return port_; }
  // Where servers (the services) link, with linkPassword().
  unsigned short linkPort() const { return linkPort_; }
  const std::string& name() const { return name_; }
  const std::string& servicesName() const { return servicesName_; }
  const std::string& linkPassword() const { return linkPassword_; }
  // The services, null without them.
  Atheme* services() const { return services_.get(); }
  // What the server wrote (its output, then its log), then the services' output.
  std::string Output() const;
  // SIGTERM to the services and the server, SIGKILL when one has not ended
  // within the bound.
  void Stop();
  // SIGKILL at once: the server dies without a word to its clients; the
  // services stay and keep trying to link again.
  void Kill();

 private:
  bool StartServer(const InspircdOptions& options);
  bool StartServices();

  std::string folder_;
  std::string name_ = "irc.zorby.test";
  std::string servicesName_ = "services.zorby.test";
  std::string linkPassword_ = "zorbylink";
  unsigned short port_ = 0;
  unsigned short linkPort_ = 0;
  Daemon process_;
  std::unique_ptr<Atheme> services_;
  bool ready_ = false;
};

}  // namespace e2e
