// Reading a sound file whole, without ever waiting on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace platform::detail {

// Files larger than this are not sounds the client plays.
constexpr std::uint64_t kMaxSoundFileBytes = 64ull * 1024 * 1024;

struct FileStamp {
  std::int64_t mtimeNs = 0;
  std::uint64_t size = 0;
  bool operator==(const FileStamp&) const = default;
};

// Stamp of a regular file; ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED,
// ERROR_BAD_FORMAT (not a regular file) otherwise.
DWORD StatSoundFile(const std::string& path, FileStamp& out);
// The whole file; ERROR_READ_FAULT when it changed size while read.
DWORD ReadSoundFile(const std::string& path, const FileStamp& stamp, std::vector<std::uint8_t>& out);

}  // namespace platform::detail
