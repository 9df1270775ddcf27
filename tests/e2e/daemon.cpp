/*
 * Starts a server program as a child process, watches it and ends it, with helpers for ports and
 * output files beside it. The state is pid_, where -1 means there is no child to signal or wait
 * for. Start fills it in, and whichever of Running and Kill reaps the child resets it, so a signal
 * never goes to a process id the system has reused. Stop polls Running and falls back on Kill.
 */
#include "daemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

constexpr auto kStopBound = std::chrono::seconds(3);
constexpr auto kPollStep = std::chrono::milliseconds(10);

sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

unsigned short AnyFreePort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  unsigned short port = 0;
  // Binding to port 0 lets the kernel choose, and getsockname reads back its choice; on failure
  // port stays 0.
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

}  // namespace

// A released port can be handed out again, so a caller needing several passes those it already
// has. Gives 0 after 20 failed tries.
unsigned short FreeLoopbackPort(const std::vector<unsigned short>& taken) {
  for (int tries = 0; tries < 20; ++tries) {
    const unsigned short port = AnyFreePort();
    if (port != 0 && std::find(taken.begin(), taken.end(), port) == taken.end()) return port;
  }
  return 0;
}

bool LoopbackAccepts(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(port);
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Daemon::Start(std::vector<std::string> argv, const std::string& outputFile) {
  Stop();
  // These pointers lead into argv's strings, which must stay unchanged until posix_spawn returns.
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opening of stream 1, or errors would go to the parent's output instead of the
  // file.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  pid_ = pid;
  return true;
}

bool Daemon::Running() {
  if (pid_ < 0) return false;
  int status = 0;
  // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  pid_ = -1;
  return false;
}

void Daemon::Stop() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + kStopBound;
  while (std::chrono::steady_clock::now() < end) {
    if (!Running()) return;
    std::this_thread::sleep_for(kPollStep);
  }
  Kill();
}

void Daemon::Kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  // This wait has no bound, since a process cannot catch or ignore SIGKILL.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace e2e
