// Between the WinSock-style records and the neutral ones of the POSIX side.
#pragma once

#include "platform/winsock.h"
#include "services/socket_sys.h"

namespace platform::detail {

// False (with the WSA code set) when the library is not started.
bool SocketsStarted();

// Returns false with the WSA code set when the record is short or of an
// unknown family.
bool ToRaw(const sockaddr* name, int namelen, sys::RawAddress& out);
// The size written, or 0 (WSAEFAULT set) when room is short.
int FromRaw(const sys::RawAddress& in, sockaddr* name, int room);

}  // namespace platform::detail
