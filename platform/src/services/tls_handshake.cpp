// The client handshake: the context with the system's CA store, the name
// checks, a non-blocking SSL_connect against a deadline, and what the
// verification found.
#include <arpa/inet.h>
#include <fcntl.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/tls.h"
#include "services/socket_sys_state.h"
#include "services/tls_session.h"
#include "services/tls_table.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

struct CtxFree {
  void operator()(SSL_CTX* ctx) const { SSL_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<SSL_CTX, CtxFree>;

// Read only while Context builds a context, so a change takes effect once g_ctx is reset.
std::string g_extraCaFile;
// Built on first use and shared by later handshakes. Each SSL holds its own reference, so a reset
// leaves open sessions working.
CtxPtr g_ctx;

// What the verification callback saw during one handshake.
struct Verification {
  long first = X509_V_OK;
  // Turns false at the first failure of another kind and stays so for the rest of the handshake.
  bool onlyTrustIssues = true;
};

// The slot in each SSL that points to its Verification. It is reserved once and kept when the
// context is rebuilt.
int g_verificationIndex = -1;

// Failures a user may overrule by trusting the certificate itself.
bool IsTrustIssue(int code) {
  // Anything else, such as an expired certificate or a wrong host name, cannot be overruled this
  // way.
  switch (code) {
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
      return true;
    default:
      return false;
  }
}

// Every failure is noted and let through: the handshake completes, and the
// caller decides with the fingerprint in hand.
int NoteVerification(int ok, X509_STORE_CTX* store) {
  if (ok) return 1;
  // The callback is handed only the store context; the SSL is found through it, and the record of
  // this handshake through the SSL.
  SSL* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
  auto* seen = ssl ? static_cast<Verification*>(SSL_get_ex_data(ssl, g_verificationIndex)) : nullptr;
  if (seen) {
    const int code = X509_STORE_CTX_get_error(store);
    if (seen->first == X509_V_OK) seen->first = code;
    // A certificate both self-signed and expired has a trust issue and another failure, so it ends
    // up not trustable.
    if (!IsTrustIssue(code)) seen->onlyTrustIssues = false;
  }
  return 1;
}

std::string LastSslReason() {
  // Peeking leaves the error in the queue; TlsConnect clears it.
  const unsigned long e = ERR_peek_last_error();
  if (e == 0) return {};
  const char* text = ERR_reason_error_string(e);
  if (text) return text;
  char buffer[256];
  ERR_error_string_n(e, buffer, sizeof buffer);
  return buffer;
}

SSL_CTX* Context(std::string& why) {
  if (g_ctx) return g_ctx.get();
  // The context and sessions are freed by our own static destructors: the
  // library must not clean itself up at exit before them.
  OPENSSL_init_ssl(OPENSSL_INIT_NO_ATEXIT, nullptr);
  CtxPtr ctx(SSL_CTX_new(TLS_client_method()));
  if (!ctx) {
    why = "cannot create the TLS context: " + LastSslReason();
    return nullptr;
  }
  SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
  // A peer that closes without close_notify reads as a plain close, as on TCP.
  SSL_CTX_set_options(ctx.get(), SSL_OP_IGNORE_UNEXPECTED_EOF);
  // A write may finish in part, and a repeated write may pass the same bytes from another address,
  // as happens when a buffer was reallocated.
  SSL_CTX_set_mode(ctx.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  if (SSL_CTX_set_default_verify_paths(ctx.get()) != 1) {
    why = "cannot load the system CA store: " + LastSslReason();
    return nullptr;
  }
  // The extra file adds to the system store and does not replace it.
  if (!g_extraCaFile.empty() &&
      SSL_CTX_load_verify_locations(ctx.get(), g_extraCaFile.c_str(), nullptr) != 1) {
    why = "cannot load " + g_extraCaFile + ": " + LastSslReason();
    return nullptr;
  }
  SSL_CTX_set_verify(ctx.get(), SSL_VERIFY_PEER, NoteVerification);
  if (g_verificationIndex < 0)
    g_verificationIndex = SSL_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
  // Stored only when fully set up. The failures above free the half-made context and leave g_ctx
  // empty, so the next call tries again.
  g_ctx = std::move(ctx);
  return g_ctx.get();
}

bool IsAddress(const std::string& host) {
  // 16 bytes hold an IPv6 address, the larger of the two kinds.
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 || ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

// SNI and the name the certificate must carry; an address is checked as one.
bool NameSession(SSL* ssl, const std::string& host) {
  // No SNI is sent for an address, since that extension carries DNS names only.
  if (IsAddress(host)) return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), host.c_str()) == 1;
  return SSL_set_tlsext_host_name(ssl, host.c_str()) == 1 && SSL_set1_host(ssl, host.c_str()) == 1;
}

// SHA-256 of the peer's certificate as upper-case hex pairs with colons between them: 32 bytes
// give 95 characters. Empty when there is no certificate or the digest fails. The certificate is
// borrowed from the session and not freed here.
std::string Fingerprint(SSL* ssl) {
  X509* cert = SSL_get0_peer_certificate(ssl);
  if (!cert) return {};
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (X509_digest(cert, EVP_sha256(), digest, &size) != 1) return {};
  std::string text;
  char hex[4];
  for (unsigned int i = 0; i < size; ++i) {
    std::snprintf(hex, sizeof hex, i + 1 < size ? "%02X:" : "%02X", digest[i]);
    text += hex;
  }
  return text;
}

// The socket under a session, read and written with recv and send: a write
// to a peer that has gone must fail, not raise SIGPIPE as write(2) would.
int SocketOf(BIO* bio) {
  // The data pointer holds the descriptor number itself, as SocketBio stored it, and is never
  // dereferenced.
  return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio)));
}

bool WouldBlock(int err) {
  return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

int BioWrite(BIO* bio, const char* data, int size) {
  BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(SocketOf(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
  // The retry flag makes SSL_get_error answer SSL_ERROR_WANT_WRITE; without it a full socket
  // buffer would look like a broken connection.
  if (n < 0 && WouldBlock(errno)) BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int BioRead(BIO* bio, char* data, int size) {
  BIO_clear_retry_flags(bio);
  // A result of 0 is the peer's close and sets no retry flag.
  const ssize_t n = ::recv(SocketOf(bio), data, static_cast<std::size_t>(size), 0);
  if (n < 0 && WouldBlock(errno)) BIO_set_retry_read(bio);
  return static_cast<int>(n);
}

int BioPuts(BIO* bio, const char* text) {
  return BioWrite(bio, text, static_cast<int>(std::strlen(text)));
}

long BioControl(BIO*, int command, long, void*) {
  // OpenSSL flushes the BIO during the handshake and takes 0 as failure. Nothing is buffered here,
  // so a flush has succeeded at once.
  return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int BioCreate(BIO* bio) {
  // OpenSSL refuses to read or write through a BIO that is not marked as initialised.
  BIO_set_init(bio, 1);
  return 1;
}

// The method table is made once and shared by all sessions. It has no destroy callback, so freeing
// the BIO does not close the socket, which stays with its owner.
BIO* SocketBio(int fd) {
  static BIO_METHOD* method = [] {
    BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "zorby socket");
    if (!m) return m;
    BIO_meth_set_write(m, BioWrite);
    BIO_meth_set_read(m, BioRead);
    BIO_meth_set_puts(m, BioPuts);
    BIO_meth_set_ctrl(m, BioControl);
    BIO_meth_set_create(m, BioCreate);
    return m;
  }();
  if (!method) return nullptr;
  BIO* bio = BIO_new(method);
  if (bio) BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
  return bio;
}

// Waits for what SSL_connect asked until the deadline; false when it passed.
bool WaitUntil(int fd, bool write, Clock::time_point deadline) {
  for (;;) {
    // Worked out anew on each pass, so signals cannot stretch the wait. Less than a whole
    // millisecond left counts as passed.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, static_cast<short>(write ? POLLOUT : POLLIN), 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    // This includes POLLERR and POLLHUP; the next SSL_connect then finds out what went wrong.
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

bool SetDescriptorNonBlocking(int fd, bool on) {
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  return ::fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK)) == 0;
}

TlsPeer Failure(std::string reason, bool timedOut = false) {
  TlsPeer peer;
  peer.outcome = TlsOutcome::Failed;
  peer.timedOut = timedOut;
  peer.reason = std::move(reason);
  return peer;
}

// The reason of a failed SSL_connect.
std::string HandshakeError(int sslError, int savedErrno) {
  if (sslError == SSL_ERROR_ZERO_RETURN) return "the server closed the connection during the handshake";
  if (sslError == SSL_ERROR_SYSCALL) {
    // No errno means the stream simply ended; TlsConnect zeroes errno before each attempt so that
    // an old value cannot show up here.
    if (savedErrno == 0) return "the server closed the connection during the handshake";
    return std::string("the connection failed during the handshake: ") + std::strerror(savedErrno);
  }
  std::string reason = LastSslReason();
  // An early end can also arrive as a library error, recognised by its text.
  if (reason == "unexpected eof while reading")
    return "the server closed the connection during the handshake";
  return reason.empty() ? std::string("the handshake failed") : reason;
}

}  // namespace

TlsPeer TlsConnect(int s, std::string_view hostName, int timeoutMs) {
  // One deadline covers all rounds. With a timeout of zero or less, SSL_connect still runs once,
  // and fails as timed out if it has to wait.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  sys::SocketState* state = sys::FindSocket(s);
  if (!state) return Failure("not a socket");
  std::string why;
  SSL_CTX* ctx = Context(why);
  if (!ctx) return Failure(why);
  sys::SslPtr ssl(SSL_new(ctx));
  const std::string host(hostName);
  if (!ssl || !NameSession(ssl.get(), host))
    return Failure("cannot set up the TLS session: " + LastSslReason());
  BIO* bio = SocketBio(s);
  if (!bio) return Failure("cannot set up the TLS session: " + LastSslReason());
  SSL_set_bio(ssl.get(), bio, bio);  // the session owns it from here
  Verification seen;
  // seen lives on this stack frame, so the pointer is taken out again before the session is handed
  // on.
  SSL_set_ex_data(ssl.get(), g_verificationIndex, &seen);
  if (!SetDescriptorNonBlocking(s, true)) return Failure(std::string("fcntl: ") + std::strerror(errno));
  for (;;) {
    // SSL_get_error also looks at this thread's error queue, where a leftover entry would distort
    // its answer.
    ERR_clear_error();
    errno = 0;
    const int r = SSL_connect(ssl.get());
    const int savedErrno = errno;
    if (r == 1) break;
    const int err = SSL_get_error(ssl.get(), r);
    if (err != SSL_ERROR_WANT_READ && err != SSL_ERROR_WANT_WRITE) {
      // The reason is composed before the queue is cleared, as HandshakeError may read it from
      // there.
      TlsPeer failed = Failure(HandshakeError(err, savedErrno));
      // Gives the socket back in the mode its state records, as the handshake had made it
      // non-blocking.
      SetDescriptorNonBlocking(s, state->nonBlocking);
      ERR_clear_error();
      return failed;
    }
    if (!WaitUntil(s, err == SSL_ERROR_WANT_WRITE, deadline)) {
      SetDescriptorNonBlocking(s, state->nonBlocking);
      return Failure("the handshake timed out", true);
    }
  }
  SSL_set_ex_data(ssl.get(), g_verificationIndex, nullptr);
  TlsPeer peer;
  peer.fingerprint = Fingerprint(ssl.get());
  const long result = SSL_get_verify_result(ssl.get());
  // Counts a failure that the library reports but the callback did not note.
  if (seen.first == X509_V_OK && result != X509_V_OK) seen.first = result;
  // Without a fingerprint there is nothing to identify the peer by, so the outcome must not be
  // Trusted.
  if (peer.fingerprint.empty() && seen.first == X509_V_OK) seen.first = X509_V_ERR_UNSPECIFIED;
  peer.verifyCode = seen.first;
  if (seen.first == X509_V_OK) {
    peer.outcome = TlsOutcome::Trusted;
  } else {
    // The session is added below in this case too, so the caller has to look at the outcome before
    // sending anything.
    peer.outcome = TlsOutcome::Untrusted;
    peer.trustable = seen.onlyTrustIssues && !peer.fingerprint.empty();
    peer.reason = X509_verify_cert_error_string(seen.first);
  }
  // The descriptor stays non-blocking; the session waits for blocking callers.
  sys::AddTlsSession(s, std::move(ssl));
  return peer;
}

bool TlsActive(int s) {
  return sys::TlsOn(s);
}

// Replaces any file set before; an empty path goes back to the system store alone. The context is
// built at once so that an unusable file is reported here. After a failure the next handshake
// builds one without an extra file.
bool TlsAddTrustedCaFile(const std::string& path) {
  g_extraCaFile = path;
  g_ctx.reset();
  if (path.empty()) return true;
  std::string why;
  if (Context(why)) return true;
  g_extraCaFile.clear();
  g_ctx.reset();
  return false;
}

}  // namespace platform
