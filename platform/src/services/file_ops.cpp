// Calls on files and folders by name.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/error.h"
#include "services/errno_map.h"
#include "services/file_internal.h"

namespace platform {

namespace {

// Sets the last error on success too, so a stale code from an earlier call does not linger.
BOOL Done(DWORD code) {
  SetLastError(code);
  return code == ERROR_SUCCESS ? TRUE : FALSE;
}

// lstat looks at the name itself, so a link that leads nowhere still counts as existing. A failure
// for whatever reason counts as absent.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// Streams src into tmp; errno set on failure.
bool CopyContent(int in, int out) {
  // On the heap, as 64 KB would weigh on a small thread stack.
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(out, buffer.data(), static_cast<std::size_t>(n), nullptr)) return false;
  }
}

// The copy is made beside the target and put in place in one step.
DWORD CopyNative(const std::string& src, const std::string& dst, bool failIfExists) {
  const int in = open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return PathError(errno, src, ERROR_READ_FAULT);
  struct stat st {};
  // Opening a folder for reading succeeds, so it is turned away here.
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(in);
    return ERROR_ACCESS_DENIED;
  }
  // Spares copying a large file for nothing. The binding check is the link() below, since the
  // target may appear while the copy runs.
  if (failIfExists && Exists(dst)) {
    ::close(in);
    return ERROR_FILE_EXISTS;
  }
  const std::string tmp = dst + ".tmp";
  // A leftover from an interrupted copy would make the O_EXCL open below fail.
  unlink(tmp.c_str());
  // The copy takes over the permission bits of the source, less those the umask removes.
  const int out = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    // The code is worked out before close(), which may change errno. dst serves for the folder
    // check because tmp lies in the same folder.
    const DWORD code = PathError(errno, dst, ERROR_WRITE_FAULT);
    ::close(in);
    return code;
  }
  // The content is flushed before the file gets its final name, so that after a crash the name
  // does not lead to data that never reached the disk.
  bool ok = CopyContent(in, out) && fsync(out) == 0;
  int err = errno;
  ::close(in);
  // out is closed in either case, but an earlier error is kept rather than replaced by this one.
  if (::close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) {
    // link() refuses an existing target, which keeps failIfExists exact.
    ok = failIfExists ? link(tmp.c_str(), dst.c_str()) == 0 : rename(tmp.c_str(), dst.c_str()) == 0;
    // Saved before the unlink below can change errno.
    err = errno;
  }
  // After link() the temporary name is a second name for the finished file and has to go. After
  // rename() it no longer exists, and the failure of this call is ignored.
  unlink(tmp.c_str());
  return ok ? ERROR_SUCCESS : MapErrno(err, ERROR_WRITE_FAULT);
}

}  // namespace

BOOL CopyFile(LPCWSTR existing, LPCWSTR copy, BOOL failIfExists) {
  if (existing == nullptr || copy == nullptr) return Done(ERROR_INVALID_PARAMETER);
  return Done(CopyNative(NativePath(existing), NativePath(copy), failIfExists != FALSE));
}

BOOL DeleteFile(LPCWSTR path) {
  if (path == nullptr) return Done(ERROR_INVALID_PARAMETER);
  const std::string native = NativePath(path);
  // unlink removes a link itself and leaves its target alone.
  if (unlink(native.c_str()) != 0) return Done(PathError(errno, native, ERROR_ACCESS_DENIED));
  return Done(ERROR_SUCCESS);
}

BOOL MoveFile(LPCWSTR existing, LPCWSTR newPath) {
  if (existing == nullptr || newPath == nullptr) return Done(ERROR_INVALID_PARAMETER);
  const std::string src = NativePath(existing);
  const std::string dst = NativePath(newPath);
  // A plain rename() would silently replace the target. RENAME_NOREPLACE makes the check and the
  // move one step, so no other program can get in between.
  if (renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) {
    return Done(ERROR_SUCCESS);
  }
  if (errno == EEXIST) return Done(ERROR_ALREADY_EXISTS);
  if (errno == EXDEV) {
    // Another file system: copy, then remove the original.
    const DWORD code = CopyNative(src, dst, true);
    // CopyNative reports an existing target as ERROR_FILE_EXISTS; it is translated so that callers
    // see the same code as for a move within one file system.
    if (code != ERROR_SUCCESS) return Done(code == ERROR_FILE_EXISTS ? ERROR_ALREADY_EXISTS : code);
    // The original goes only once the copy is in place, so a failure at any point leaves at least
    // one full file.
    if (unlink(src.c_str()) != 0) return Done(MapErrno(errno, ERROR_ACCESS_DENIED));
    return Done(ERROR_SUCCESS);
  }
  if (errno == EINVAL && Exists(src)) {
    // The file system cannot refuse replacing by itself.
    if (Exists(dst)) return Done(ERROR_ALREADY_EXISTS);
    // If this fails too, its errno goes to the PathError call below.
    if (rename(src.c_str(), dst.c_str()) == 0) return Done(ERROR_SUCCESS);
  }
  return Done(PathError(errno, src, ERROR_ACCESS_DENIED));
}

BOOL CreateDirectory(LPCWSTR path, LPSECURITY_ATTRIBUTES /*security*/) {
  if (path == nullptr) return Done(ERROR_INVALID_PARAMETER);
  const std::string native = NativePath(path);
  // Makes the last folder of the path only: for "a/b" with "a" missing, PathError gives
  // ERROR_PATH_NOT_FOUND. The umask narrows the mode.
  if (mkdir(native.c_str(), 0777) != 0) {
    if (errno == EEXIST) return Done(ERROR_ALREADY_EXISTS);
    return Done(PathError(errno, native, ERROR_ACCESS_DENIED));
  }
  return Done(ERROR_SUCCESS);
}

BOOL RemoveDirectory(LPCWSTR path) {
  if (path == nullptr) return Done(ERROR_INVALID_PARAMETER);
  const std::string native = NativePath(path);
  // rmdir refuses a folder that still has entries, so nothing is deleted along with it.
  if (rmdir(native.c_str()) != 0) return Done(PathError(errno, native, ERROR_ACCESS_DENIED));
  return Done(ERROR_SUCCESS);
}

DWORD GetFileAttributes(LPCWSTR path) {
  if (path == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_FILE_ATTRIBUTES;
  }
  const std::string native = NativePath(path);
  struct stat st {};
  // Follows links, so a link to a folder is reported as a folder.
  if (stat(native.c_str(), &st) != 0) {
    SetLastError(PathError(errno, native, ERROR_ACCESS_DENIED));
    return INVALID_FILE_ATTRIBUTES;
  }
  DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0;
  // Looks at the owner's write bit alone, whoever is asking, as the file search does.
  if ((st.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
  const auto slash = native.find_last_of('/');
  const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
  // ".cache" is hidden, while "." and ".." are folder references and are not.
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  return attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
}

}  // namespace platform
