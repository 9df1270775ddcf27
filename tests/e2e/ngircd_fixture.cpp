/*
 * Runs a real ngircd as a child process for the life of one object. The constructor does all the
 * startup work: it makes a temporary folder, picks ports, writes the configuration there, spawns
 * the server and polls until its ports accept. An early return leaves ready_ false, so callers
 * check ok() before using the port. pid_ is the shared state: it is -1 whenever there is no child
 * left to signal or reap, and Stop(), Kill() and the destructor rely on that.
 */
#include "ngircd_fixture.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace {

constexpr const char* kNgircd = "/usr/sbin/ngircd";
constexpr auto kStartBound = std::chrono::seconds(10);
constexpr auto kStopBound = std::chrono::seconds(3);
constexpr auto kPollStep = std::chrono::milliseconds(20);

sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  // The port goes into the structure in network byte order. 6667 is 0x1A0B and must lie in memory
  // as 1A 0B; unswapped on a little-endian machine it would mean port 2842.
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A port free at this moment (bound, read, released).
unsigned short FreePort() {
  // Binding to port 0 lets the kernel choose, and getsockname tells which port it chose. A failure
  // at any step returns 0.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  unsigned short port = 0;
  if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) ::close(fd);
  return port;
}

// Probes with a real connection that is closed at once, so the server sees a short-lived client
// for each successful probe.
bool Accepts(unsigned short port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a = Loopback(port);
  const bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

// The MOTD setting: a file when the options give lines, else a phrase.
std::string Motd(const std::string& folder, const NgircdOptions& o) {
  if (o.motdLines.empty()) return "MotdPhrase = Zorby test server\n";
  const std::string path = folder + "/motd.txt";
  // The stream closes when the function returns, so the lines are on disk before the server
  // starts. The returned setting belongs to [Global], and Config() must insert it before the next
  // section begins.
  std::ofstream file(path);
  for (const std::string& line : o.motdLines) file << line << "\n";
  return "MotdFile = " + path + "\n";
}

// The [SSL] section: the certificate and the port it serves.
std::string Tls(const NgircdOptions& o, unsigned short tlsPort) {
  if (o.tlsCertFile.empty()) return {};
  return "[SSL]\nCertFile = " + o.tlsCertFile + "\nKeyFile = " + o.tlsKeyFile +
         "\nPorts = " + std::to_string(tlsPort) + "\n";
}

// Settings count for the section header above them, so their order matters. Tls() comes last
// because it opens a section of its own, or adds nothing without a certificate. With the default
// limits a silent client gets a PING after 120 seconds and has 20 more to answer. MaxConnectionsIP
// = 0 lifts the limit per address, which the tests need because their clients all come from
// 127.0.0.1.
std::string Config(const std::string& name, unsigned short port, unsigned short tlsPort,
                   const std::string& folder, const NgircdOptions& o) {
  std::ostringstream c;
  c << "[Global]\n"
    << "Name = " << name << "\n"
    << "Info = Zorby test server\n"
    << "Listen = 127.0.0.1\n"
    << "Ports = " << port << "\n"
    << Motd(folder, o) << "PidFile = " << folder << "/ngircd.pid\n"
    << "HelpFile = " << folder << "/help.txt\n"
    << "[Limits]\n"
    << "PingTimeout = " << o.pingTimeoutSeconds << "\n"
    << "PongTimeout = " << o.pongTimeoutSeconds << "\n"
    << "MaxConnectionsIP = 0\n"
    << "ConnectRetry = 60\n"
    << "[Options]\n"
    << "PAM = no\n"
    << "Ident = no\n"
    << "DNS = no\n"
    << "OperCanUseMode = yes\n"
    << "[Operator]\n"
    << "Name = " << kOperName << "\n"
    << "Password = " << kOperPassword << "\n"
    << Tls(o, tlsPort);
  return c.str();
}

// True also means the child has been reaped, so it is reported once only: callers must set pid_ to
// -1 then, as the number may be given to another process.
bool Exited(int pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) == pid;
}

}  // namespace

Ngircd::Ngircd(NgircdOptions options) {
  char pattern[] = "/tmp/zorby-ngircd-XXXXXX";
  if (!::mkdtemp(pattern)) return;
  folder_ = pattern;
  port_ = options.port != 0 ? options.port : FreePort();
  if (!options.tlsCertFile.empty()) {
    // FreePort() has released its port by the time it returns, so a second call may yield the same
    // number. The loop repeats until the two differ, and also replaces a requested TLS port equal
    // to port_.
    tlsPort_ = options.tlsPort;
    while (tlsPort_ == 0 || tlsPort_ == port_) tlsPort_ = FreePort();
  }
  const std::string config = folder_ + "/ngircd.conf";
  // The temporary stream is flushed and closed at the end of the statement, so the server finds a
  // complete file.
  std::ofstream(config) << Config(name_, port_, tlsPort_, folder_, options);
  std::ofstream(folder_ + "/help.txt") << "";
  const std::string log = folder_ + "/output.txt";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in this order. Descriptor 1 must be the log before it is copied
  // to 2; sharing one open file, both streams append in turn instead of overwriting each other.
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // The server has to stay in the foreground: if it detached, pid_ would name a process that had
  // already ended.
  std::string n = "-n", f = "-f";
  char* argv[] = {const_cast<char*>(kNgircd), n.data(), f.data(), const_cast<char*>(config.c_str()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, kNgircd, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return;
  pid_ = pid;
  const auto end = std::chrono::steady_clock::now() + kStartBound;
  // Ends in one of three ways: the ports accept, the child ends early, or ten seconds pass. In the
  // last case pid_ stays set, so the destructor still stops the child.
  while (std::chrono::steady_clock::now() < end) {
    if (Accepts(port_) && (tlsPort_ == 0 || Accepts(tlsPort_))) {
      ready_ = true;
      return;
    }
    if (Exited(pid_)) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(kPollStep);
  }
}

Ngircd::~Ngircd() {
  Stop();
  if (!folder_.empty()) {
    std::error_code ignored;
    // The error_code overload reports a failure through its argument instead of throwing out of
    // the destructor.
    std::filesystem::remove_all(folder_, ignored);
  }
}

std::string Ngircd::Output() const {
  // Reads the file afresh on each call, so a running server's output so far is included. A file
  // that cannot be opened gives an empty string.
  std::ifstream in(folder_ + "/output.txt");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Ngircd::Stop() {
  // This check also protects other processes: kill() with -1 signals every process the user may
  // signal.
  if (pid_ < 0) return;
  ::kill(pid_, SIGTERM);
  const auto end = std::chrono::steady_clock::now() + kStopBound;
  while (std::chrono::steady_clock::now() < end) {
    if (Exited(pid_)) {
      pid_ = -1;
      return;
    }
    std::this_thread::sleep_for(kPollStep);
  }
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait ends, and it reaps the child.
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

void Ngircd::Kill() {
  if (pid_ < 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Makes a later Stop(), such as the destructor's, do nothing.
  pid_ = -1;
}

}  // namespace e2e
