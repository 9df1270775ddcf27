// The lock is a flock on "zorby.lock": the kernel drops it when the process
// ends, so a crashed client never blocks the next start. The request is one
// byte written into "zorby.fifo", which the holder keeps open for reading.
#include "core/single_instance.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "base/diag_log.h"

namespace {

constexpr char kLockName[] = "/zorby.lock";
constexpr char kFifoName[] = "/zorby.fifo";
constexpr char16_t kCaller[] = u"InitInstance";
// The holder may be between taking the lock and opening its FIFO.
constexpr int kRequestAttempts = 40;
constexpr auto kRequestRetry = std::chrono::milliseconds(25);

struct InstanceFiles {
  int lock = -1;
  int fifoRead = -1;
  int fifoKeep = -1;  // our own writer: the FIFO never reads as closed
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

// Writes the request; false when nobody reads the FIFO yet.
bool SendFrontRequest(const std::string& folder) {
  const std::string path = folder + kFifoName;
  for (int attempt = 0; attempt < kRequestAttempts; ++attempt) {
    const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
      const char request = 'F';
      const bool sent = write(fd, &request, 1) == 1;
      close(fd);
      if (sent) return true;
    }
    std::this_thread::sleep_for(kRequestRetry);
  }
  LogErrno(u"open4");
  return false;
}

}  // namespace

InstanceClaim ClaimInstance(const std::string& folder) {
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
    SendFrontRequest(folder);
    return InstanceClaim::AlreadyRunning;
  }
  OpenListener(folder);
  return InstanceClaim::First;
}

bool TakeFrontRequest() {
  if (g_files.fifoRead < 0) return false;
  char buffer[64];
  bool asked = false;
  ssize_t n;
  while ((n = read(g_files.fifoRead, buffer, sizeof buffer)) > 0) asked = true;
  return asked;
}

void ReleaseInstance() {
  CloseFd(g_files.fifoKeep);
  CloseFd(g_files.fifoRead);
  CloseFd(g_files.lock);
}
