// The lock is a flock on "zorby.lock": the kernel drops it when the process
// ends, so a crashed client never blocks the next start. A request is one
// line written into "zorby.fifo", which the holder keeps open for reading:
// "F" to come forward, or "L" and a link to open as well. A line fits in
// PIPE_BUF, so the kernel writes it whole and requests never interleave.
#include "core/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string_view>
#include <thread>
#include <utility>

#include "base/diag_log.h"
#include "platform/error.h"

namespace {

constexpr char kLockName[] = "/zorby.lock";
constexpr char kFifoName[] = "/zorby.fifo";
constexpr char16_t kCaller[] = u"InitInstance";
constexpr char16_t kReadCaller[] = u"TakeFrontRequest";
// The holder may be between taking the lock and opening its FIFO.
constexpr int kRequestAttempts = 40;
constexpr auto kRequestRetry = std::chrono::milliseconds(25);
constexpr char kFrontRequest = 'F';
constexpr char kLinkRequest = 'L';

struct InstanceFiles {
  int lock = -1;
  int fifoRead = -1;
  int fifoKeep = -1;       // our own writer: the FIFO never reads as closed
  std::string unfinished;  // a request's start, its line end not read yet
  std::vector<platform::IrcUrl> handed;
};

InstanceFiles g_files;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

void LogErrno(const char16_t* call) {
  LogErrorCode(static_cast<platform::DWORD>(errno), call, kCaller);
}

bool OpenListener(const std::string& folder) {
  const std::string path = folder + kFifoName;
  if (mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
    LogErrno(u"mkfifo");
    return false;
  }
  g_files.fifoRead = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (g_files.fifoRead < 0) {
    LogErrno(u"open2");
    return false;
  }
  g_files.fifoKeep = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (g_files.fifoKeep < 0) LogErrno(u"open3");
  return true;
}

std::string RequestLine(const std::optional<platform::IrcUrl>& link) {
  const std::string front(1, kFrontRequest);
  if (!link) return front + '\n';
  std::string line = kLinkRequest + platform::FormatIrcUrl(*link) + '\n';
  if (line.size() <= PIPE_BUF) return line;
  // Too long to go whole: the running client still comes forward.
  LogErrorCode(platform::ERROR_INVALID_DATA, u"FormatIrcUrl", kCaller);
  return front + '\n';
}

// Writes the request; false when nobody reads the FIFO yet.
bool SendFrontRequest(const std::string& folder, const std::string& line) {
  const std::string path = folder + kFifoName;
  for (int attempt = 0; attempt < kRequestAttempts; ++attempt) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      const bool sent = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
      close(fd);
      if (sent) return true;
    }
    std::this_thread::sleep_for(kRequestRetry);
  }
  LogErrno(u"open4");
  return false;
}

void TakeRequestLine(std::string_view line) {
  if (line.empty() || line.front() == kFrontRequest) return;
  if (line.front() != kLinkRequest) {
    LogErrorCode(platform::ERROR_INVALID_DATA, u"read", kReadCaller);
    return;
  }
  platform::IrcUrl url;
  std::string error;
  if (!platform::ParseIrcUrl(line.substr(1), url, error)) {
    LogErrorCode(platform::ERROR_INVALID_DATA, u"ParseIrcUrl", kReadCaller);
    return;
  }
  g_files.handed.push_back(std::move(url));
}

}  // namespace

InstanceClaim ClaimInstance(const std::string& folder, const std::optional<platform::IrcUrl>& link) {
  ReleaseInstance();
  const std::string lockPath = folder + kLockName;
  g_files.lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (g_files.lock < 0) {
    LogErrno(u"open");
    return InstanceClaim::First;
  }
  if (flock(g_files.lock, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    if (!held) LogErrno(u"flock");
    CloseFd(g_files.lock);
    if (!held) return InstanceClaim::First;
    SendFrontRequest(folder, RequestLine(link));
    return InstanceClaim::AlreadyRunning;
  }
  OpenListener(folder);
  return InstanceClaim::First;
}

bool TakeFrontRequest() {
  if (g_files.fifoRead < 0) return false;
  char buffer[512];
  bool asked = false;
  ssize_t n;
  while ((n = read(g_files.fifoRead, buffer, sizeof buffer)) > 0) {
    asked = true;
    g_files.unfinished.append(buffer, static_cast<std::size_t>(n));
  }
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
    LogErrorCode(static_cast<platform::DWORD>(errno), u"read", kReadCaller);
  std::string_view rest = g_files.unfinished;
  for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
    TakeRequestLine(rest.substr(0, end));
  g_files.unfinished.erase(0, g_files.unfinished.size() - rest.size());
  // No request is longer than PIPE_BUF: a longer rest is none.
  if (g_files.unfinished.size() > PIPE_BUF) {
    LogErrorCode(platform::ERROR_INVALID_DATA, u"read", kReadCaller);
    g_files.unfinished.clear();
  }
  return asked;
}

std::vector<platform::IrcUrl> TakeHandedUrls() {
  return std::exchange(g_files.handed, {});
}

void ReleaseInstance() {
  CloseFd(g_files.fifoKeep);
  CloseFd(g_files.fifoRead);
  CloseFd(g_files.lock);
  g_files.unfinished.clear();
  g_files.handed.clear();
}
