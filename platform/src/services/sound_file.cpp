/*
 * Stats and reads a sound file whole, turning errno values into Windows error codes. A caller
 * first takes a stamp with StatSoundFile and then passes it to ReadSoundFile. The path is opened
 * anew there and may name another file by then, so type and size are checked again on the open
 * descriptor.
 */
#include "services/sound_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error.h"

namespace platform::detail {

namespace {

// Codes without a case of their own, EIO for example, become ERROR_READ_FAULT.
DWORD FromErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
      return ERROR_ACCESS_DENIED;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    default:
      return ERROR_READ_FAULT;
  }
}

// Closes the descriptor on every way out of ReadSoundFile; with copying deleted, two objects
// cannot close the same one.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

DWORD StatSoundFile(const std::string& path, FileStamp& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return FromErrno(errno);
  if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? ERROR_ACCESS_DENIED : ERROR_BAD_FORMAT;
  out.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out.size = static_cast<std::uint64_t>(st.st_size);
  return ERROR_SUCCESS;
}

DWORD ReadSoundFile(const std::string& path, const FileStamp& stamp, std::vector<std::uint8_t>& out) {
  if (stamp.size > kMaxSoundFileBytes) return ERROR_NOT_SUPPORTED;
  // O_NONBLOCK: a fifo put in the file's place must not hold the caller.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) return FromErrno(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FromErrno(errno);
  if (!S_ISREG(st.st_mode)) return ERROR_BAD_FORMAT;
  if (static_cast<std::uint64_t>(st.st_size) != stamp.size) return ERROR_READ_FAULT;
  // The stamp passed the limit check above, so this allocates at most 64 MiB.
  out.resize(stamp.size);
  std::size_t done = 0;
  while (done < out.size()) {
    ssize_t n = ::read(fd.get(), out.data() + done, out.size() - done);
    // A signal before the first byte arrived is no failure; the same range is asked for again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno);
    if (n == 0) {
      out.resize(done);  // shrank meanwhile: decode what came
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return ERROR_SUCCESS;
}

}  // namespace platform::detail
