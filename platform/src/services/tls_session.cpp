// The established TLS sessions: reading decrypted data ahead into a buffer
// so that readiness means "a receive returns at once", and writing through
// SSL with the blocking behaviour the caller asked for.
#include "services/tls_session.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "platform/error.h"
#include "services/socket_sys_state.h"
#include "services/tls_table.h"

namespace platform::sys {

namespace {

// One SSL record's worth of plaintext at most.
constexpr std::size_t kReadAhead = 16 * 1024;

std::map<int, TlsSession>& Sessions() {
  static std::map<int, TlsSession> sessions;
  return sessions;
}

TlsSession* Find(int fd) {
  auto& sessions = Sessions();
  if (sessions.empty()) return nullptr;
  auto it = sessions.find(fd);
  return it == sessions.end() ? nullptr : &it->second;
}

std::size_t Buffered(const TlsSession& s) {
  return s.in.size() - s.inPos;
}

// Waits without a limit for what OpenSSL asked of the socket.
void WaitFor(int fd, bool write) {
  pollfd p{fd, static_cast<short>(write ? POLLOUT : POLLIN), 0};
  while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// Why the session ended, as the socket library numbers it; 0 for a clean close.
int EndCode(int sslError, int savedErrno) {
  if (sslError == SSL_ERROR_ZERO_RETURN) return 0;
  if (sslError == SSL_ERROR_SYSCALL) {
    // No error queued and no errno: the peer closed without close_notify.
    if (ERR_peek_error() == 0 && savedErrno == 0) return 0;
    const int code = WsaFromErrno(savedErrno);
    return code != 0 ? code : static_cast<int>(WSAECONNRESET);
  }
  return static_cast<int>(WSAECONNABORTED);
}

// One SSL_read without waiting, into the buffer. True when it produced data
// or ended the session; false when the socket has nothing more for now.
bool Fill(TlsSession& s) {
  if (s.ended) return true;
  if (s.inPos == s.in.size()) {
    s.in.clear();
    s.inPos = 0;
  }
  const std::size_t before = s.in.size();
  s.in.resize(before + kReadAhead);
  ERR_clear_error();
  errno = 0;
  const int n = SSL_read(s.ssl.get(), s.in.data() + before, static_cast<int>(kReadAhead));
  const int savedErrno = errno;
  if (n > 0) {
    s.in.resize(before + static_cast<std::size_t>(n));
    return true;
  }
  s.in.resize(before);
  const int err = SSL_get_error(s.ssl.get(), n);
  if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
    s.wantsWrite = err == SSL_ERROR_WANT_WRITE;
    return false;
  }
  s.ended = true;
  s.endCode = EndCode(err, savedErrno);
  return true;
}

}  // namespace

TlsSession& AddTlsSession(int fd, SslPtr ssl) {
  auto& sessions = Sessions();
  sessions.erase(fd);
  TlsSession& s = sessions[fd];
  s.ssl = std::move(ssl);
  return s;
}

void DropTlsSession(int fd) {
  Sessions().erase(fd);
}

bool TlsOn(int fd) {
  return Find(fd) != nullptr;
}

std::size_t TlsAvailable(int fd) {
  const TlsSession* s = Find(fd);
  if (!s) return 0;
  return Buffered(*s) + static_cast<std::size_t>(SSL_pending(s->ssl.get()));
}

bool TlsEnded(int fd) {
  const TlsSession* s = Find(fd);
  return s && s->ended && Buffered(*s) == 0;
}

bool TlsReadReady(int fd) {
  TlsSession* s = Find(fd);
  if (!s) return false;
  if (Buffered(*s) > 0 || s->ended) return true;
  return Fill(*s);
}

int TlsReceive(int fd, char* data, std::size_t size, bool peek, bool nonBlocking) {
  TlsSession* s = Find(fd);
  if (!s) return Fail(static_cast<int>(WSAENOTSOCK));
  if (size == 0) return 0;
  while (Buffered(*s) == 0) {
    if (s->ended) {
      if (s->endCode != 0) return Fail(s->endCode);
      return 0;
    }
    if (Fill(*s)) continue;
    if (nonBlocking) return Fail(static_cast<int>(WSAEWOULDBLOCK));
    WaitFor(fd, s->wantsWrite);
  }
  const std::size_t n = std::min(size, Buffered(*s));
  std::memcpy(data, s->in.data() + s->inPos, n);
  if (!peek) s->inPos += n;
  return static_cast<int>(n);
}

int TlsSend(int fd, const char* data, std::size_t size, bool nonBlocking) {
  TlsSession* s = Find(fd);
  if (!s) return Fail(static_cast<int>(WSAENOTSOCK));
  if (size == 0) return 0;
  if (s->ended && s->endCode != 0) return Fail(s->endCode);
  const int chunk = static_cast<int>(std::min<std::size_t>(size, 1 << 30));
  for (;;) {
    ERR_clear_error();
    errno = 0;
    const int n = SSL_write(s->ssl.get(), data, chunk);
    const int savedErrno = errno;
    if (n > 0) return n;
    const int err = SSL_get_error(s->ssl.get(), n);
    if (err == SSL_ERROR_WANT_READ || err == SSL_ERROR_WANT_WRITE) {
      if (nonBlocking) return Fail(static_cast<int>(WSAEWOULDBLOCK));
      WaitFor(fd, err == SSL_ERROR_WANT_WRITE);
      continue;
    }
    const int code = EndCode(err, savedErrno);
    return Fail(code != 0 ? code : static_cast<int>(WSAECONNRESET));
  }
}

void TlsEnd(int fd) {
  TlsSession* s = Find(fd);
  if (!s) return;
  // The close_notify is a courtesy: the socket closes next whatever it returns.
  if (!s->ended) SSL_shutdown(s->ssl.get());
  ERR_clear_error();
  DropTlsSession(fd);
}

void TlsEndAll() {
  auto& sessions = Sessions();
  while (!sessions.empty()) TlsEnd(sessions.begin()->first);
}

}  // namespace platform::sys
