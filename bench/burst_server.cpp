// The other end of bench/compare_irssi.sh: a loopback IRC server for one
// client. It registers the client, joins it to #bench, then times one burst
// of PRIVMSG lines from its first byte to the client's PONG of a PING sent
// after it; then single messages at random moments, each with a PING, to
// their PONGs; or, with --checkpoints, a long burst with the client's memory
// read at each checkpoint. Results go to stdout as "name value..." lines.
// Every wait is bounded; --deadline ends the whole run.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kServer[] = "bench.local";
constexpr char kChannel[] = "#bench";
constexpr int kLineBytes = 100;  // with CR LF
constexpr int kReplyTimeoutMs = 60000;
constexpr int kRegisterTimeoutMs = 10000;
// A client that asked for capabilities but never ends the negotiation is
// registered anyway after this.
constexpr int kCapWaitMs = 3000;

struct Options {
  long lines = 100000;
  int samples = 0;
  int gapMinMs = 20;
  int gapMaxMs = 80;
  unsigned seed = 1;
  int deadlineSeconds = 120;
  int settleMs = 1500;
  std::string pidFile;  // the client's process id, for its memory
  std::vector<long> checkpoints;
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "burst_server: %s\n", why.c_str());
  std::exit(1);
}

// IRC commands are case-insensitive: the line with its command in capitals.
std::string UpperCommand(std::string line) {
  for (char& ch : line) {
    if (ch == ' ') break;
    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  }
  return line;
}

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  ~Connection() { ::close(fd_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void Send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) Fail(std::string("send: ") + (n == 0 ? "closed" : std::strerror(errno)));
      done += static_cast<std::size_t>(n);
    }
  }

  // The next line from the client (without CR LF), or nothing after timeoutMs.
  // A PING from the client is answered here.
  std::optional<std::string> ReadLine(int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const std::size_t lf = pending_.find('\n');
      if (lf != std::string::npos) {
        std::string line = pending_.substr(0, lf);
        pending_.erase(0, lf + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = UpperCommand(line);
        if (line.rfind("PING ", 0) == 0) {
          Send(std::string("PONG ") + kServer + " " + line.substr(5) + "\r\n");
          continue;
        }
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) != 1) continue;
      char buffer[4096];
      const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) Fail("the client closed the connection");
      pending_.append(buffer, static_cast<std::size_t>(got));
    }
  }

  // Waits for the PONG that carries the token; false after timeoutMs.
  bool WaitPong(const std::string& token, int timeoutMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return false;
      const auto line = ReadLine(static_cast<int>(left));
      if (line && line->find("PONG") != std::string::npos && line->find(token) != std::string::npos)
        return true;
    }
  }

  // Reads (and drops) whatever comes for ms.
  void Drain(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0) return;
      ReadLine(static_cast<int>(left));
    }
  }

 private:
  int fd_;
  std::string pending_;
};

int Listen(unsigned short& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 1) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
    Fail(std::string("listen: ") + std::strerror(errno));
  port = ntohs(a.sin_port);
  return fd;
}

int AcceptOne(int listenFd, int timeoutMs) {
  pollfd p{listenFd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) != 1) Fail("no client connected");
  const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) Fail("accept");
  return fd;
}

std::string Numeric(const char* code, const std::string& nick, const std::string& rest) {
  return std::string(":") + kServer + " " + code + " " + nick + " " + rest + "\r\n";
}

// The login as a small server does it; the client's nick.
std::string Register(Connection& c) {
  std::string nick;
  bool user = false;
  bool capAsked = false;
  bool capEnded = false;
  std::optional<Clock::time_point> userAt;
  const auto start = Clock::now();
  while (nick.empty() || !user || (capAsked && !capEnded && MsSince(*userAt) < kCapWaitMs)) {
    if (MsSince(start) > kRegisterTimeoutMs) Fail("the client did not register");
    const auto line = c.ReadLine(200);
    if (!line) continue;
    if (line->rfind("CAP LS", 0) == 0) {
      capAsked = true;
      c.Send(std::string(":") + kServer + " CAP * LS :\r\n");
    } else if (line->rfind("CAP REQ", 0) == 0) {
      c.Send(std::string(":") + kServer + " CAP * NAK :" + line->substr(line->find(':') + 1) + "\r\n");
    } else if (line->rfind("CAP END", 0) == 0) {
      capEnded = true;
    } else if (line->rfind("NICK ", 0) == 0) {
      nick = line->substr(5);
      if (!nick.empty() && nick[0] == ':') nick.erase(0, 1);
    } else if (line->rfind("USER ", 0) == 0) {
      user = true;
      userAt = Clock::now();
    }
  }
  std::string hello;
  hello += Numeric("001", nick, ":Welcome to the benchmark, " + nick);
  hello += Numeric("002", nick, std::string(":Your host is ") + kServer);
  hello += Numeric("003", nick, ":This server was created today");
  hello += Numeric("004", nick, std::string(kServer) + " bench-1 io ov");
  hello += Numeric("005", nick, "CHANTYPES=# PREFIX=(ov)@+ NETWORK=Bench :are supported by this server");
  hello += Numeric("375", nick, ":- bench.local Message of the Day -");
  hello += Numeric("372", nick, ":- nothing to see");
  hello += Numeric("376", nick, ":End of /MOTD command.");
  hello += ":" + nick + "!u@127.0.0.1 JOIN " + kChannel + "\r\n";
  hello += Numeric("353", nick, std::string("= ") + kChannel + " :" + nick + " @peer");
  hello += Numeric("366", nick, std::string(kChannel) + " :End of /NAMES list.");
  c.Send(hello);
  return nick;
}

std::string Privmsg(long i) {
  std::string line =
      std::string(":peer!user@peer.example PRIVMSG ") + kChannel + " :message " + std::to_string(i) + " ";
  line.resize(kLineBytes - 2, 'x');
  return line + "\r\n";
}

// The client's resident and peak memory in KiB, from /proc; "0 0" when unknown.
std::string Memory(const std::string& pidFile) {
  if (pidFile.empty()) return "0 0";
  std::string pid;
  std::ifstream(pidFile) >> pid;
  std::ifstream status("/proc/" + pid + "/status");
  long rss = 0;
  long hwm = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) rss = std::atol(line.c_str() + 6);
    if (line.rfind("VmHWM:", 0) == 0) hwm = std::atol(line.c_str() + 6);
  }
  return std::to_string(rss) + " " + std::to_string(hwm);
}

// The client's processor time (user and system) in ms; -1 when unknown.
double CpuMs(const std::string& pidFile) {
  if (pidFile.empty()) return -1;
  std::string pid;
  std::ifstream(pidFile) >> pid;
  std::ifstream statFile("/proc/" + pid + "/stat");
  std::string stat;
  std::getline(statFile, stat);
  // The fields after the command's name, which ends with the last ")".
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) ticks += std::atof(field.c_str());  // utime, stime
  }
  return ticks * 1000.0 / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

void Print(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// Sends lines [from, to) in chunks, so that a long burst needs no buffer of its size.
void SendLines(Connection& c, long from, long to) {
  constexpr long kChunk = 2000;
  std::string chunk;
  for (long i = from; i < to; i += kChunk) {
    chunk.clear();
    for (long j = i; j < std::min(to, i + kChunk); ++j) chunk += Privmsg(j);
    c.Send(chunk);
  }
}

void Burst(Connection& c, const Options& o) {
  std::string burst;
  burst.reserve(static_cast<std::size_t>(o.lines) * kLineBytes + 64);
  for (long i = 0; i < o.lines; ++i) burst += Privmsg(i);
  burst += "PING :zb-burst\r\n";
  const double cpuBefore = CpuMs(o.pidFile);
  const auto start = Clock::now();
  c.Send(burst);
  if (!c.WaitPong("zb-burst", kReplyTimeoutMs)) Fail("no PONG after the burst");
  const double ms = MsSince(start);
  Print("burst_ms " + std::to_string(ms));
  Print("burst_cpu_ms " + std::to_string(CpuMs(o.pidFile) - cpuBefore));
  Print("memory_after_burst_kib " + Memory(o.pidFile));
}

void Latency(Connection& c, const Options& o) {
  std::mt19937 random(o.seed);
  std::uniform_int_distribution<int> gap(o.gapMinMs, o.gapMaxMs);
  std::ostringstream out;
  out << "latency_ms";
  for (int i = 0; i < o.samples; ++i) {
    c.Drain(gap(random));
    const std::string token = "zl" + std::to_string(i);
    const auto start = Clock::now();
    c.Send(Privmsg(o.lines + i) + "PING :" + token + "\r\n");
    if (!c.WaitPong(token, kReplyTimeoutMs)) Fail("no PONG for " + token);
    out << ' ' << MsSince(start);
  }
  Print(out.str());
}

void Checkpoints(Connection& c, const Options& o) {
  long sent = 0;
  const auto start = Clock::now();
  for (long at : o.checkpoints) {
    SendLines(c, sent, at);
    sent = at;
    const std::string token = "zc" + std::to_string(at);
    c.Send("PING :" + token + "\r\n");
    if (!c.WaitPong(token, kReplyTimeoutMs)) Fail("no PONG at " + token);
    Print("memory_at_kib " + std::to_string(at) + " " + Memory(o.pidFile) + " " +
          std::to_string(MsSince(start)));
  }
}

Options Parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) Fail("missing value after " + arg);
    const std::string value = argv[++i];
    if (arg == "--lines") {
      o.lines = std::atol(value.c_str());
    } else if (arg == "--samples") {
      o.samples = std::atoi(value.c_str());
    } else if (arg == "--seed") {
      o.seed = static_cast<unsigned>(std::atol(value.c_str()));
    } else if (arg == "--deadline") {
      o.deadlineSeconds = std::atoi(value.c_str());
    } else if (arg == "--settle-ms") {
      o.settleMs = std::atoi(value.c_str());
    } else if (arg == "--pid-file") {
      o.pidFile = value;
    } else if (arg == "--checkpoints") {
      std::istringstream list(value);
      for (std::string n; std::getline(list, n, ',');) o.checkpoints.push_back(std::atol(n.c_str()));
    } else {
      Fail("unknown option " + arg);
    }
  }
  if (o.lines < 0 || o.samples < 0 || o.deadlineSeconds <= 0) Fail("bad option value");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = Parse(argc, argv);
  std::signal(SIGPIPE, SIG_IGN);
  // The whole run is bounded: the default action of the alarm ends the process.
  ::alarm(static_cast<unsigned>(o.deadlineSeconds));
  unsigned short port = 0;
  const int listenFd = Listen(port);
  Print("port " + std::to_string(port));
  Connection c(AcceptOne(listenFd, kRegisterTimeoutMs));
  ::close(listenFd);
  const auto connected = Clock::now();
  Register(c);
  // The client settles: the join handled, its own requests answered or dropped.
  c.Send("PING :zb-settle\r\n");
  if (!c.WaitPong("zb-settle", kReplyTimeoutMs)) Fail("no PONG after the join");
  Print("registered_ms " + std::to_string(MsSince(connected)));
  c.Drain(o.settleMs);
  Print("memory_before_kib " + Memory(o.pidFile));
  if (!o.checkpoints.empty()) {
    Checkpoints(c, o);
  } else {
    Burst(c, o);
    if (o.samples > 0) Latency(c, o);
  }
  Print("done");
  return 0;
}
