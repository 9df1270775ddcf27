// File names as the handheld writes them, as this system takes them.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::detail {

// UTF-8, each backslash a "/"; a lone surrogate becomes U+FFFD.
std::string WideToNativePath(LPCWSTR path);

}  // namespace platform::detail
