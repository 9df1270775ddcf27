// Whole-file replacement that a crash cannot leave half done.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error.h"
#include "services/errno_map.h"
#include "services/file_internal.h"

namespace platform {

namespace {

constexpr mode_t kOwnerOnlyMode = 0600;

// Makes the rename itself durable. Some file systems cannot flush a folder
// (EINVAL); the rename has happened by then and stays.
bool FlushFolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0 || errno == EINVAL;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

bool Abandon(int fd, const std::string& tmp) {
  const int saved = errno;
  if (fd >= 0) ::close(fd);
  unlink(tmp.c_str());
  errno = saved;
  return false;
}

}  // namespace

bool ReplaceFileNative(const std::string& path, std::string_view bytes, FileAccessMode mode) {
  const std::string tmp = path + ".tmp";
  // A temporary file left by a crash goes first, with whatever mode it had.
  if (unlink(tmp.c_str()) != 0 && errno != ENOENT) return false;
  struct stat old {};
  const bool hadOld = stat(path.c_str(), &old) == 0;
  const bool ownerOnly = mode == FileAccessMode::OwnerOnly;
  const int fd =
      open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? kOwnerOnlyMode : 0666);
  if (fd < 0) return false;
  if (!ownerOnly && hadOld && fchmod(fd, old.st_mode & 07777) != 0) return Abandon(fd, tmp);
  if (!WriteAll(fd, bytes.data(), bytes.size(), nullptr)) return Abandon(fd, tmp);
  if (fsync(fd) != 0) return Abandon(fd, tmp);
  if (::close(fd) != 0) return Abandon(-1, tmp);
  if (rename(tmp.c_str(), path.c_str()) != 0) return Abandon(-1, tmp);
  return FlushFolderOf(path);
}

bool ReplaceFileAtomically(std::u16string_view path, std::string_view bytes, FileAccessMode mode) {
  const std::string native = NativePath(path);
  if (native.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (!ReplaceFileNative(native, bytes, mode)) {
    SetLastError(PathError(errno, native, ERROR_WRITE_FAULT));
    return false;
  }
  return true;
}

}  // namespace platform
