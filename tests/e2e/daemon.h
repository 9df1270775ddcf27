// What the server fixtures share: a server program run in the foreground and
// stopped at the end (SIGTERM, then SIGKILL), free loopback ports and a look
// at whether one accepts, and the text of the files the servers write.
#pragma once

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

}  // namespace e2e
