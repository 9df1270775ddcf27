/*
 * Turns a null path into an empty string and leaves the rest to NativePath.
 */
#include "services/native_path.h"

#include <string_view>

#include "platform/files.h"

namespace platform::detail {

std::string WideToNativePath(LPCWSTR path) {
  return path ? NativePath(std::u16string_view(path)) : std::string();
}

}  // namespace platform::detail
