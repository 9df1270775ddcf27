/*
 * Translates errno values into last error codes through a single switch, where several errno
 * values may share a code and unlisted ones get the caller's fallback; it only returns the code,
 * so setting the last error is left to the caller.
 */
#include "services/errno_map.h"

#include <cerrno>

#include "platform/error.h"

namespace platform {

DWORD MapErrno(int err, DWORD fallback) {
  switch (err) {
    case 0:
      // Zero is success even when a fallback is given.
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT:
    // A file grown past its size limit and a used-up quota are reported like a full disk.
    case EFBIG:
      return ERROR_DISK_FULL;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    case ENAMETOOLONG:
      return ERROR_FILENAME_EXCED_RANGE;
    case ELOOP:
      return ERROR_INVALID_NAME;
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case EXDEV:
      return ERROR_NOT_SAME_DEVICE;
    default:
      return fallback;
  }
}

}  // namespace platform
