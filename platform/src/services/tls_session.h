// The TLS sessions of the POSIX side, one per socket that carries one. The
// socket calls ask here first; a descriptor without a session is untouched.
// A session's descriptor is always non-blocking underneath: a blocking
// caller is given blocking behaviour by waiting here.
#pragma once

#include <cstddef>

namespace platform::sys {

bool TlsOn(int fd);
// Decrypted bytes ready to be received without reading the socket.
std::size_t TlsAvailable(int fd);
// The session has ended (the peer's close or an error): a receive returns at once.
bool TlsEnded(int fd);
// A receive would not wait: data is ready or the end is known. Reads what
// the socket holds, without waiting, to find out.
bool TlsReadReady(int fd);

int TlsReceive(int fd, char* data, std::size_t size, bool peek, bool nonBlocking);
int TlsSend(int fd, const char* data, std::size_t size, bool nonBlocking);

// The session is dropped before the descriptor closes.
void TlsEnd(int fd);
void TlsEndAll();

}  // namespace platform::sys
