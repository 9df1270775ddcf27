// CreateFile and the calls on an open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/error.h"
#include "services/errno_map.h"
#include "services/file_internal.h"

namespace platform {

namespace {

constexpr mode_t kDefaultMode = 0666;  // narrowed by the umask
constexpr mode_t kOwnerOnlyMode = 0600;

HANDLE FailHandle(DWORD code) {
  SetLastError(code);
  return INVALID_HANDLE_VALUE;
}

BOOL FailBool(DWORD code) {
  SetLastError(code);
  return FALSE;
}

// What a creation disposition means for open(). OpenByPlan reads exclusive only when create is
// set.
struct OpenPlan {
  bool create = false;     // the file may be created
  bool exclusive = false;  // it must not exist yet
  bool truncate = false;
};

// Returns false for an unknown disposition and leaves plan alone. CREATE_ALWAYS and
// TRUNCATE_EXISTING both empty the file, but only the first may create it.
bool PlanFor(DWORD disposition, OpenPlan& plan) {
  switch (disposition) {
    case CREATE_NEW:
      plan = {true, true, false};
      return true;
    case CREATE_ALWAYS:
      plan = {true, false, true};
      return true;
    case OPEN_EXISTING:
      plan = {false, false, false};
      return true;
    case OPEN_ALWAYS:
      plan = {true, false, false};
      return true;
    case TRUNCATE_EXISTING:
      plan = {false, false, true};
      return true;
    default:
      return false;
  }
}

// O_TRUNC together with O_RDONLY is undefined in POSIX, so a truncating open without write access
// uses O_RDWR. The canWrite flag set by CreateFile still makes WriteFile refuse such a handle.
int AccessFlags(bool read, bool write, bool truncate) {
  if (write && read) return O_RDWR;
  if (write) return O_WRONLY;
  return truncate ? O_RDWR : O_RDONLY;
}

// Opens by plan; *existed tells whether the file was there before.
int OpenByPlan(const std::string& path, int accessFlags, const OpenPlan& plan, mode_t mode, bool* existed) {
  // O_CLOEXEC keeps the descriptor from leaking into programs started by exec.
  const int base = accessFlags | O_CLOEXEC | (plan.truncate ? O_TRUNC : 0);
  *existed = true;
  if (plan.create) {
    // The exclusive attempt comes first because its outcome answers the question: success proves
    // that the file is new, EEXIST that it was there. A plain O_CREAT would not tell the two
    // apart.
    int fd = open(path.c_str(), base | O_CREAT | O_EXCL, mode);
    if (fd >= 0 || errno != EEXIST || plan.exclusive) {
      *existed = fd < 0;
      return fd;
    }
  }
  // Opens a file that is already there. No mode is passed, because open() applies one only to
  // files it creates.
  return open(path.c_str(), base);
}

FileObject* OpenFile(HANDLE h) {
  return LookupHandleAs<FileObject>(h);
}

}  // namespace

// Closes the descriptor when CreateFile gives up halfway or an object goes away without Close().
// After Close() fd is -1, so a number that another thread may have received since is not closed
// again.
FileObject::~FileObject() {
  if (fd >= 0) ::close(fd);
}

DWORD FileObject::Close() {
  // The result matters, since some file systems report a failed write only on close. fd is cleared
  // even then, because Linux has released the descriptor anyway.
  const int result = ::close(fd);
  fd = -1;
  return result == 0 ? ERROR_SUCCESS : MapErrno(errno, ERROR_WRITE_FAULT);
}

HANDLE CreateFile(LPCWSTR path, DWORD access, DWORD /*shareMode*/, LPSECURITY_ATTRIBUTES /*security*/,
                  DWORD disposition, DWORD flagsAndAttributes, HANDLE /*templateFile*/) {
  OpenPlan plan;
  if (!PlanFor(disposition, plan)) return FailHandle(ERROR_INVALID_PARAMETER);
  if (path == nullptr || path[0] == 0) return FailHandle(ERROR_PATH_NOT_FOUND);
  const bool read = (access & GENERIC_READ) != 0;
  const bool write = (access & GENERIC_WRITE) != 0;
  // Only TRUNCATE_EXISTING insists on GENERIC_WRITE; CREATE_ALWAYS may empty a file without it.
  if (disposition == TRUNCATE_EXISTING && !write) return FailHandle(ERROR_INVALID_PARAMETER);
  const bool ownerOnly = (flagsAndAttributes & FILE_FLAG_OWNER_ONLY) != 0;
  const std::string native = NativePath(path);
  bool existed = false;
  const int fd = OpenByPlan(native, AccessFlags(read, write, plan.truncate), plan,
                            ownerOnly ? kOwnerOnlyMode : kDefaultMode, &existed);
  if (fd < 0) return FailHandle(PathError(errno, native, ERROR_ACCESS_DENIED));
  // The object owns the descriptor from here on, so each failing return below closes it.
  auto file = std::make_unique<FileObject>();
  file->fd = fd;
  file->canRead = read;
  file->canWrite = write;
  struct stat st {};
  if (fstat(fd, &st) != 0) return FailHandle(MapErrno(errno, ERROR_ACCESS_DENIED));
  // Opening a folder read-only succeeds on POSIX systems, so it has to be refused here.
  if (S_ISDIR(st.st_mode)) return FailHandle(ERROR_ACCESS_DENIED);
  // A rewritten file that holds secrets loses any wider permissions it had.
  if (ownerOnly && existed && plan.truncate && fchmod(fd, kOwnerOnlyMode) != 0) {
    return FailHandle(MapErrno(errno, ERROR_ACCESS_DENIED));
  }
  // ERROR_ALREADY_EXISTS is information here, not a failure: the caller still gets a valid handle.
  const bool reportExisting = existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  HANDLE h = RegisterHandle(std::move(file));
  // Set last, so that no earlier step can overwrite what the caller reads.
  SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

// Reads until the request is met or the file ends. Asking for 100 bytes with 30 left returns TRUE
// and 30; the next call returns TRUE and 0, which is how a caller sees the end.
BOOL ReadFile(HANDLE h, void* buffer, DWORD toRead, DWORD* read, void* /*overlapped*/) {
  if (read) *read = 0;
  FileObject* file = OpenFile(h);
  if (file == nullptr) return FALSE;
  if (!file->canRead) return FailBool(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toRead != 0) return FailBool(ERROR_INVALID_PARAMETER);
  auto* out = static_cast<char*>(buffer);
  DWORD done = 0;
  while (done < toRead) {
    const ssize_t n = ::read(file->fd, out + done, toRead - done);
    // A signal arrived before any byte was read; nothing is lost by trying again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Bytes read before the error are in the buffer and have moved the file position, so they
      // are reported even on failure.
      if (read) *read = done;
      return FailBool(MapErrno(errno, ERROR_READ_FAULT));
    }
    if (n == 0) break;
    done += static_cast<DWORD>(n);
  }
  if (read) *read = done;
  return TRUE;
}

// Each pass continues where the last one stopped: if write() takes 4 of 10 bytes, the next call
// offers 6 from offset 4. On failure *written tells how many bytes went out.
bool WriteAll(int fd, const char* bytes, std::size_t n, std::size_t* written) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(fd, bytes + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // A write of 0 bytes sets no errno, yet callers build their error code from it.
      if (w == 0) errno = ENOSPC;
      if (written) *written = done;
      return false;
    }
    done += static_cast<std::size_t>(w);
  }
  if (written) *written = done;
  return true;
}

BOOL WriteFile(HANDLE h, const void* buffer, DWORD toWrite, DWORD* written, void* /*overlapped*/) {
  if (written) *written = 0;
  FileObject* file = OpenFile(h);
  if (file == nullptr) return FALSE;
  if (!file->canWrite) return FailBool(ERROR_ACCESS_DENIED);
  if (buffer == nullptr && toWrite != 0) return FailBool(ERROR_INVALID_PARAMETER);
  std::size_t done = 0;
  const bool ok = WriteAll(file->fd, static_cast<const char*>(buffer), toWrite, &done);
  if (written) *written = static_cast<DWORD>(done);
  if (!ok) return FailBool(MapErrno(errno, ERROR_WRITE_FAULT));
  return TRUE;
}

DWORD SetFilePointer(HANDLE h, LONG distance, LONG* distanceHigh, DWORD method) {
  FileObject* file = OpenFile(h);
  if (file == nullptr) return INVALID_SET_FILE_POINTER;
  int whence = SEEK_SET;
  switch (method) {
    case FILE_BEGIN:
      whence = SEEK_SET;
      break;
    case FILE_CURRENT:
      whence = SEEK_CUR;
      break;
    case FILE_END:
      whence = SEEK_END;
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return INVALID_SET_FILE_POINTER;
  }
  // Without a high part, distance is a signed 32-bit number, so -10 moves back 10 bytes.
  std::int64_t offset = distance;
  if (distanceHigh != nullptr) {
    // With a high part, the low part counts as unsigned and the sign sits in the high one: 1 and 0
    // give 4294967296, -1 and -10 give -10.
    offset = static_cast<std::int64_t>(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distanceHigh)) << 32) |
        static_cast<std::uint32_t>(distance));
  }
  const off_t pos = lseek(file->fd, static_cast<off_t>(offset), whence);
  if (pos < 0) {
    // whence is known to be valid, so EINVAL points to a position before the start of the file.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : MapErrno(errno, ERROR_INVALID_PARAMETER));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(pos) >> 32);
  // The low half of a valid position can equal INVALID_SET_FILE_POINTER; the cleared error lets a
  // caller tell it from a failure.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(static_cast<std::uint64_t>(pos) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE h, DWORD* sizeHigh) {
  FileObject* file = OpenFile(h);
  if (file == nullptr) return INVALID_FILE_SIZE;
  struct stat st {};
  if (fstat(file->fd, &st) != 0) {
    SetLastError(MapErrno(errno, ERROR_READ_FAULT));
    return INVALID_FILE_SIZE;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
  // As in SetFilePointer, a low half equal to INVALID_FILE_SIZE is a real size when the last error
  // is ERROR_SUCCESS.
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE h) {
  FileObject* file = OpenFile(h);
  if (file == nullptr) return FALSE;
  // WriteFile keeps no buffer of its own, so flushing means having the kernel send its cached data
  // to the device.
  if (fsync(file->fd) != 0) return FailBool(MapErrno(errno, ERROR_WRITE_FAULT));
  return TRUE;
}

}  // namespace platform
