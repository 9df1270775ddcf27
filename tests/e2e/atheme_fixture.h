// Real Atheme services for the end-to-end tests: NickServ and SaslServ (PLAIN)
// linked to a local IRC server, with a flat-file database in a folder of their
// own, run in the foreground and stopped at the end (SIGTERM, then SIGKILL).
// Also the process and loopback helpers the server fixtures share.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace e2e {

// A loopback port free at this moment (bound, read, released), none of `taken`.
unsigned short FreeLoopbackPort(const std::vector<unsigned short>& taken = {});
// True when something accepts a connection on 127.0.0.1:port.
bool LoopbackAccepts(unsigned short port);
// The whole file, "" when it cannot be read.
std::string FileText(const std::string& path);

// A server program in the foreground, without a shell; its output and error
// streams go to a file, its input is /dev/null.
class Daemon {
 public:
  Daemon() = default;
  ~Daemon() { Stop(); }
  Daemon(const Daemon&) = delete;
  Daemon& operator=(const Daemon&) = delete;

  // argv[0] is the program's path; false when it could not be started.
  bool Start(std::vector<std::string> argv, const std::string& outputFile);
  // False once the program has ended (it is reaped then).
  bool Running();
  // SIGTERM, and SIGKILL when it has not ended within the bound.
  void Stop();
  // SIGKILL at once.
  void Kill();

 private:
  int pid_ = -1;
};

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
