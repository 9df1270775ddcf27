// What the POSIX side remembers of each open socket: WinSock reports some
// states that POSIX leaves to the caller.
#pragma once

#include "services/socket_sys.h"

namespace platform::sys {

struct SocketState {
  Family family = Family::Inet;
  int type = 1;
  int protocol = 0;
  bool nonBlocking = false;
  bool connectStarted = false;
  bool connectPending = false;  // non-blocking connect not yet seen to end
  bool connectFailed = false;
  int connectError = 0;  // WSA code, until read through SO_ERROR
  bool sendShut = false;
};

// Null when fd is not a socket opened here (the WSA code is then set).
SocketState* FindSocket(int fd);

// Gives fd a fresh socket of another family under the same number.
int ReplaceFamily(int fd, SocketState& state, Family family);

// errno as the socket library numbers it.
int WsaFromErrno(int err);
// Sets the last error from errno (or from code) and returns -1.
int FailErrno();
int Fail(int wsaCode);

}  // namespace platform::sys
