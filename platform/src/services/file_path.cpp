/*
 * Converts UTF-16 paths to UTF-8 with forward slashes and turns errno values into error codes.
 * PathError takes errno as an argument because its own stat may overwrite it.
 */
#include <sys/stat.h>

#include <cerrno>

#include "platform/error.h"
#include "platform/textconv.h"
#include "services/errno_map.h"
#include "services/file_internal.h"

namespace platform {

std::string NativePath(std::u16string_view path) {
  std::string native = ToUtf8(path);
  for (char& c : native) {
    if (c == '\\') c = '/';
  }
  return native;
}

DWORD PathError(int err, const std::string& path, DWORD fallback) {
  if (err == ENOENT) {
    const auto slash = path.find_last_of('/');
    // A bare name or one directly under the root has no folder worth checking.
    if (slash != std::string::npos && slash != 0) {
      struct stat st {};
      const std::string folder = path.substr(0, slash);
      if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return ERROR_PATH_NOT_FOUND;
    }
  }
  return MapErrno(err, fallback);
}

}  // namespace platform
