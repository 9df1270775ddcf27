/*
 * Starts a real ngircd with fork and exec and keeps it until the object is destroyed. The
 * constructor makes up to three attempts, each with a new port and a rewritten configuration,
 * because another process can take a port between its choice and the server's own bind. ready_ is
 * set once a connection succeeds, and tests check it through ok() first. The destructor ends and
 * reaps the child before it removes the folder the child works with.
 */
#include "ngircd_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kNgircd = "/usr/sbin/ngircd";

sockaddr_in Loopback(unsigned short port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}

// A port nobody listens on right now.
unsigned short FreePort() {
  // The port is free only up to the close below, which is why the constructor can try again with
  // another. 0 means none could be obtained.
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  unsigned short port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  ::close(fd);
  return port;
}

// On loopback a port without a listener refuses at once, so polling with this costs little.
bool Accepts(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_in a = Loopback(port);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// The motd is put on a single configuration line, so it must not contain a line break: the rest
// would be read as a setting of its own.
std::string Config(unsigned short port, const NgircdOptions& o) {
  std::ostringstream c;
  c << "[Global]\n"
    << "Name = irc.test.local\n"
    << "Info = Zorby test server\n"
    << "AdminInfo1 = tests\nAdminInfo2 = loopback\nAdminEMail = tests@localhost\n"
    << "Listen = 127.0.0.1\n"
    << "Ports = " << port << "\n"
    << "MotdPhrase = \"" << o.motd << "\"\n"
    << "[Limits]\n"
    << "PingTimeout = " << o.pingTimeoutSec << "\n"
    << "PongTimeout = " << o.pongTimeoutSec << "\n"
    << "MaxConnectionsIP = 0\n"
    << "[Options]\n"
    << "PAM = no\nIdent = no\nDNS = no\n";
  return c.str();
}

}  // namespace

Ngircd::Ngircd(const NgircdOptions& options) {
  std::string templ = (std::filesystem::temp_directory_path() / "zorby-ngircd-XXXXXX").string();
  if (!::mkdtemp(templ.data())) return;
  // mkdtemp has replaced the X characters in place, so templ now holds the real folder name. Until
  // here dir_ is empty, which tells the destructor there is nothing to remove.
  dir_ = templ;
  ::chmod(dir_.c_str(), 0755);  // the server reads it after giving up root
  for (int attempt = 0; attempt < 3 && !ready_; ++attempt) {
    port_ = FreePort();
    // A failed port search uses up one of the three attempts.
    if (port_ == 0) continue;
    const std::string conf = dir_ + "/ngircd.conf";
    std::ofstream(conf) << Config(port_, options);
    const std::string log = dir_ + "/console.log";
    pid_ = ::fork();
    // The child only redirects its output and becomes the server. If exec fails it leaves through
    // _exit, which skips the exit handlers and buffered output copied from the test process; the
    // parent then sees an ended child.
    if (pid_ == 0) {
      // Truncated on each attempt, so Log() shows the latest one only.
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
      }
      ::execl(kNgircd, kNgircd, "--nodaemon", "--config", conf.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid_ < 0) return;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
      // Probing comes before the check for an ended child, and success also ends the outer loop
      // through ready_.
      if (Accepts(port_)) {
        ready_ = true;
        break;
      }
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;  // it ended (the port was taken meanwhile): try another
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
}

Ngircd::~Ngircd() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    const auto end = Clock::now() + std::chrono::seconds(3);
    int status = 0;
    // waitpid gives 0 while the child runs and its pid once reaped. A child still running three
    // seconds after SIGTERM is killed and then waited for, so no zombie stays behind.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() >= end) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

// Can be called while the server runs, and gives an empty string when there is no log to open.
std::string Ngircd::Log() const {
  std::ifstream in(dir_ + "/console.log");
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace e2e
