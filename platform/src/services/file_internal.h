// Pieces shared by the file calls and the settings store.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/handle.h"

namespace platform {

struct FileObject : KernelObject {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  ~FileObject() override;
  DWORD Close() override;
};

// errno after a failed call on path as a last error code: a missing file in
// a missing folder is ERROR_PATH_NOT_FOUND.
DWORD PathError(int err, const std::string& path, DWORD fallback);

// Writes all bytes to fd, retrying short writes; false with errno set.
bool WriteAll(int fd, const char* bytes, std::size_t n, std::size_t* written);

// ReplaceFileAtomically on a native path; false with errno set.
bool ReplaceFileNative(const std::string& path, std::string_view bytes, FileAccessMode mode);

}  // namespace platform
