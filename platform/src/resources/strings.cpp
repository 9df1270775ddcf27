// String resources.
#include <algorithm>
#include <map>

#include "platform/error.h"
#include "platform/resources.h"

namespace platform {

namespace {

std::map<UINT, std::u16string>& StringResources() {
  static std::map<UINT, std::u16string> strings;
  return strings;
}

}  // namespace

void RegisterStringResource(int id, std::u16string text) {
  // Negative ids wrap around to large unsigned keys, and LoadString finds them under the same
  // cast. A repeated id replaces the text.
  StringResources()[static_cast<UINT>(id)] = std::move(text);
}

int LoadString(HINSTANCE, UINT id, LPWSTR buffer, int size) {
  if (!buffer || size < 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  auto& strings = StringResources();
  auto it = strings.find(id);
  if (it == strings.end()) {
    buffer[0] = 0;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  // `size` includes the terminator: with size 5, an eight-character string gives four characters
  // and a zero, and 4 is returned. Shortening is not reported as an error.
  const std::size_t n = std::min(it->second.size(), static_cast<std::size_t>(size - 1));
  std::copy_n(it->second.begin(), n, buffer);
  buffer[n] = 0;
  return static_cast<int>(n);
}

}  // namespace platform
