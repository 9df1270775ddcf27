// What a TLS session holds, shared by the handshake that makes one and the
// reads and writes that use it.
#pragma once

#include <openssl/ssl.h>

#include <memory>
#include <string>

namespace platform::sys {

struct SslFree {
  void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using SslPtr = std::unique_ptr<SSL, SslFree>;

struct TlsSession {
  SslPtr ssl;
  std::string in;  // decrypted, not yet received from inPos on
  std::size_t inPos = 0;
  bool wantsWrite = false;  // the last read needs the socket writable
  bool ended = false;
  int endCode = 0;  // WSA code of an end that was not a clean close
};

// The fd's session from now on (a previous one is dropped).
TlsSession& AddTlsSession(int fd, SslPtr ssl);
void DropTlsSession(int fd);

}  // namespace platform::sys
