// What the settings store needs to know about the home folder.
#pragma once

#include <cstdint>

namespace platform {

// Changes each time SetHomeDir is called, so that cached state tied to the
// old home is dropped.
std::uint64_t HomeGeneration();

}  // namespace platform
