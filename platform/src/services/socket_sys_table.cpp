/*
 * Keeps the table of open sockets, keyed by descriptor, and the translation from errno to WSA
 * codes. Open adds an entry once the kernel has given a descriptor, and Close and CloseAll remove
 * entries. FindSocket is the gate for the other calls: a descriptor that is not in the table is
 * refused as not a socket. Fail and FailErrno set the last error and return -1, so a caller can
 * report and return in one statement.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <unordered_map>

#include "platform/error.h"
#include "services/socket_sys_state.h"
#include "services/tls_session.h"

namespace platform::sys {

namespace {

std::unordered_map<int, SocketState>& Table() {
  static std::unordered_map<int, SocketState> table;
  return table;
}

int PosixFamily(Family f) {
  return f == Family::Inet6 ? AF_INET6 : AF_INET;
}

}  // namespace

// Several errno values share a code: EPIPE counts as a reset, and EINPROGRESS and EAGAIN both mean
// would-block. A value without a case becomes WSAEINVAL, so an error never turns into 0.
int WsaFromErrno(int err) {
  switch (err) {
    case 0:
      return 0;
    case ECONNREFUSED:
      return static_cast<int>(WSAECONNREFUSED);
    case ETIMEDOUT:
      return static_cast<int>(WSAETIMEDOUT);
    case ECONNRESET:
    case EPIPE:
      return static_cast<int>(WSAECONNRESET);
    case EINPROGRESS:
    case EAGAIN:
      return static_cast<int>(WSAEWOULDBLOCK);
    case EALREADY:
      return static_cast<int>(WSAEALREADY);
    case ENOTCONN:
      return static_cast<int>(WSAENOTCONN);
    case EHOSTUNREACH:
      return static_cast<int>(WSAEHOSTUNREACH);
    case ENETUNREACH:
      return static_cast<int>(WSAENETUNREACH);
    case ENETDOWN:
      return static_cast<int>(WSAENETDOWN);
    case ENETRESET:
      return static_cast<int>(WSAENETRESET);
    case EHOSTDOWN:
      return static_cast<int>(WSAEHOSTDOWN);
    case EBADF:
    case ENOTSOCK:
      return static_cast<int>(WSAENOTSOCK);
    case EINTR:
      return static_cast<int>(WSAEINTR);
    case EACCES:
    case EPERM:
      return static_cast<int>(WSAEACCES);
    case EFAULT:
      return static_cast<int>(WSAEFAULT);
    case EINVAL:
      return static_cast<int>(WSAEINVAL);
    case EMFILE:
    case ENFILE:
      return static_cast<int>(WSAEMFILE);
    case EMSGSIZE:
      return static_cast<int>(WSAEMSGSIZE);
    case EAFNOSUPPORT:
      return static_cast<int>(WSAEAFNOSUPPORT);
    case EPROTONOSUPPORT:
      return static_cast<int>(WSAEPROTONOSUPPORT);
    case ESOCKTNOSUPPORT:
      return static_cast<int>(WSAESOCKTNOSUPPORT);
    case EPROTOTYPE:
      return static_cast<int>(WSAEPROTOTYPE);
    case ENOPROTOOPT:
      return static_cast<int>(WSAENOPROTOOPT);
    case EOPNOTSUPP:
      return static_cast<int>(WSAEOPNOTSUPP);
    case EADDRINUSE:
      return static_cast<int>(WSAEADDRINUSE);
    case EADDRNOTAVAIL:
      return static_cast<int>(WSAEADDRNOTAVAIL);
    case ECONNABORTED:
      return static_cast<int>(WSAECONNABORTED);
    case ENOBUFS:
    case ENOMEM:
      return static_cast<int>(WSAENOBUFS);
    case EISCONN:
      return static_cast<int>(WSAEISCONN);
    case ESHUTDOWN:
      return static_cast<int>(WSAESHUTDOWN);
    case EDESTADDRREQ:
      return static_cast<int>(WSAEDESTADDRREQ);
    default:
      return static_cast<int>(WSAEINVAL);
  }
}

int Fail(int wsaCode) {
  SetLastError(static_cast<DWORD>(wsaCode));
  return -1;
}

// Must come right after the call that failed, while errno is still its own.
int FailErrno() {
  return Fail(WsaFromErrno(errno));
}

// The pointer stays good while other sockets are opened, since an unordered_map does not move its
// elements when it grows. It ends when this socket is closed.
SocketState* FindSocket(int fd) {
  auto it = Table().find(fd);
  if (it == Table().end()) {
    Fail(static_cast<int>(WSAENOTSOCK));
    return nullptr;
  }
  return &it->second;
}

// Unlike FindSocket, leaves the last error alone when fd is unknown.
bool IsOpen(int fd) {
  return Table().count(fd) != 0;
}

int Open(Family family, int type, int protocol) {
  int posixType = type == 2 ? SOCK_DGRAM : SOCK_STREAM;
  // SOCK_CLOEXEC keeps the socket out of programs that this process starts.
  int fd = ::socket(PosixFamily(family), posixType | SOCK_CLOEXEC, protocol);
  if (fd < 0) return FailErrno();
  SocketState state;
  state.family = family;
  state.type = type;
  state.protocol = protocol;
  // Assigns rather than inserts, so a number that the kernel hands out again starts with fresh
  // state.
  Table()[fd] = state;
  return fd;
}

int Close(int fd) {
  if (!FindSocket(fd)) return -1;
  // The session ends and the entry goes before the descriptor is closed: after that the number may
  // belong to a new socket.
  TlsEnd(fd);
  Table().erase(fd);
  // The descriptor is gone even when close reports an error.
  if (::close(fd) != 0 && errno != EINTR) return FailErrno();
  return 0;
}

void CloseAll() {
  TlsEndAll();
  for (auto& [fd, state] : Table()) ::close(fd);
  Table().clear();
}

// Gives fd a fresh socket of another family, keeping the handle's number.
int ReplaceFamily(int fd, SocketState& state, Family family) {
  // The new socket is made first, so if this fails fd still has its old one.
  int fresh = ::socket(PosixFamily(family), (state.type == 2 ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC,
                       state.protocol);
  if (fresh < 0) return FailErrno();
  // The non-blocking flag belongs to the open socket and so survives dup3. Close-on-exec belongs
  // to the descriptor and has to be given to dup3 again.
  if (state.nonBlocking) ::fcntl(fresh, F_SETFL, ::fcntl(fresh, F_GETFL) | O_NONBLOCK);
  // Closes the old socket and puts the new one under its number in one step, so no other open can
  // take the number in between.
  if (::dup3(fresh, fd, O_CLOEXEC) < 0) {
    // Saved because the close below may change errno.
    int err = errno;
    ::close(fresh);
    return Fail(WsaFromErrno(err));
  }
  ::close(fresh);
  state.family = family;
  return 0;
}

}  // namespace platform::sys
