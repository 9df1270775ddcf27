/*
 * Hands a command line to the desktop's launcher when the caller asks for the handheld's browser
 * by name; other program names are refused. The launcher is spawned directly, with no shell to
 * interpret the argument. A started child is then passed on for reaping, so that it does not
 * linger as a zombie while the client runs.
 */
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/error.h"
#include "services/native_path.h"

extern char** environ;

namespace platform {

namespace {

std::string& Launcher() {
  static std::string launcher = "xdg-open";
  return launcher;
}

// Children whose reaper thread could not start; reaped on later calls.
std::vector<pid_t>& Unreaped() {
  static std::vector<pid_t> pids;
  return pids;
}

// Folds ASCII letters only, independent of the locale; other characters must match exactly.
char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// "iexplore", "iexplore.exe", "\Windows\iexplore.exe", in any letter case.
bool IsBrowser(std::u16string_view app) {
  if (auto slash = app.find_last_of(u"\\/"); slash != std::u16string_view::npos) app.remove_prefix(slash + 1);
  return EqualsNoCase(app, u"iexplore") || EqualsNoCase(app, u"iexplore.exe");
}

// The command line as the one argument: surrounding quotes dropped.
std::u16string_view Argument(std::u16string_view line) {
  // The length test keeps a lone quote from counting as both ends. Quotes inside are kept.
  if (line.size() >= 2 && line.front() == u'"' && line.back() == u'"') line = line.substr(1, line.size() - 2);
  return line;
}

// Does not block the caller: a detached thread waits for the child to exit.
void ReapLater(pid_t pid) {
  auto& pending = Unreaped();
  // waitpid gives 0 while a child still runs, its pid once reaped and -1 when there is nothing to
  // wait for, so only running children stay listed.
  std::erase_if(pending, [](pid_t p) { return ::waitpid(p, nullptr, WNOHANG) != 0; });
  try {
    // The pid is captured by value because the thread outlives this call. An interrupted wait is
    // repeated, or the child would stay unreaped.
    std::thread([pid] {
      while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    pending.push_back(pid);
  }
}

BOOL Fail(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// The browser starts in a session of its own (a hang-up or Ctrl-C meant for
// the client does not reach it) with no signal blocked or ignored.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    inited_ = ::posix_spawnattr_init(&attr_) == 0;
    if (!inited_) return;
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so these are put back to their defaults
    // explicitly.
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGCHLD);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID;
    ok_ = ::posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
          ::posix_spawnattr_setsigdefault(&attr_, &defaults) == 0 &&
          ::posix_spawnattr_setflags(&attr_, flags) == 0;
  }
  ~SpawnAttributes() {
    if (inited_) ::posix_spawnattr_destroy(&attr_);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  // Null when setup failed at any step; posix_spawnp then starts the child with default
  // attributes, in the caller's session and with its signal mask.
  const posix_spawnattr_t* get() const { return ok_ ? &attr_ : nullptr; }

 private:
  posix_spawnattr_t attr_{};
  bool inited_ = false;
  bool ok_ = false;
};

}  // namespace

void SetBrowserLauncher(std::string program) {
  Launcher() = std::move(program);
}

BOOL CreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, const void*, const void*, BOOL, DWORD,
                   const void*, LPCWSTR, const void*, LPPROCESS_INFORMATION processInformation) {
  if (!applicationName) return Fail(ERROR_INVALID_PARAMETER);
  if (!IsBrowser(applicationName)) return Fail(ERROR_FILE_NOT_FOUND);
  // Copied into a string because the view may stop before a closing quote, and the conversion
  // below needs a terminator there.
  std::u16string line(Argument(commandLine ? std::u16string_view(commandLine) : std::u16string_view()));
  std::string program = Launcher();
  std::string argument = detail::WideToNativePath(line.c_str());
  // argv points into the two local strings, so they must stay unchanged until the spawn returns.
  std::vector<char*> argv = {program.data(), argument.data(), nullptr};
  // With no argument the list becomes program and null, so the launcher does not receive an empty
  // string.
  if (argument.empty()) argv.erase(argv.begin() + 1);
  pid_t pid = 0;
  SpawnAttributes attributes;
  // The error comes back as the result, not in errno. The program is looked up along PATH.
  int r = ::posix_spawnp(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), environ);
  if (r != 0) return Fail(r == ENOMEM || r == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_FILE_NOT_FOUND);
  ReapLater(pid);
  if (processInformation) {
    processInformation->dwProcessId = static_cast<DWORD>(pid);
    processInformation->dwThreadId = 0;
  }
  return TRUE;
}

}  // namespace platform
