// errno values as the platform's last error codes.
#pragma once

#include "platform/types.h"

namespace platform {

// fallback: the code for errors without a closer match (a read or a write
// fault, depending on what failed).
DWORD MapErrno(int err, DWORD fallback);

}  // namespace platform
