// TLS over a connected socket of winsock.h (OpenSSL underneath). Once a
// handshake has ended with Trusted or Untrusted, recv, send, select,
// ioctlsocket FIONREAD, WSAAsyncSelect and closesocket of that socket go
// through the TLS session: data OpenSSL has already decrypted counts as
// readable, and a record that gives no data (a session ticket) does not.
//
// The socket is an int here so that this header may share a file with the
// C library's socket headers.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class TlsOutcome {
  Trusted,    // the chain verified against the CA store and the name matched
  Untrusted,  // the handshake completed but verification failed: see reason
  Failed,     // no TLS session: the peer closed, sent garbage, or the time ran out
};

struct TlsPeer {
  TlsOutcome outcome = TlsOutcome::Failed;
  // The first verification failure (an X509_V_ERR code), 0 when none.
  long verifyCode = 0;
  // Every failure was one of an unknown issuer or a self-signed certificate:
  // the user may choose to trust this certificate itself.
  bool trustable = false;
  bool timedOut = false;
  // OpenSSL's text for the verification failure or for the handshake error.
  std::string reason;
  // SHA-256 of the peer's certificate, "AB:CD:...", empty without one.
  std::string fingerprint;
};

// Handshakes as a client on the connected socket s for host (the name sent
// as SNI and checked against the certificate, or an IP address checked as
// one) within timeoutMs, waiting only on this socket. After Failed the socket
// is left without TLS; the caller closes it. Trusted and Untrusted leave it
// in TLS, in whatever blocking mode the caller had set.
TlsPeer TlsConnect(int s, std::string_view host, int timeoutMs);

// True while s carries a TLS session.
bool TlsActive(int s);

// A CA certificate file (PEM) trusted besides the system store, for every
// later handshake; an empty path removes it. False when it cannot be loaded.
bool TlsAddTrustedCaFile(const std::string& path);

}  // namespace platform
