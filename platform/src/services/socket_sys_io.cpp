/*
 * Carries out the socket calls on descriptors that the socket table knows, turning neutral
 * addresses and options into POSIX ones and errno into WSA codes. Each call first looks up the
 * descriptor's SocketState, which fails for a number that was not opened here. Connect records how
 * the attempt went, Shutdown records a closed sending side, and Send and Receive consult these
 * flags before they touch the descriptor. Once a TLS session is on a socket, its data goes through
 * the session instead of send and recv.
 */
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "platform/error.h"
#include "services/socket_sys_state.h"
#include "services/tls_session.h"

namespace platform::sys {

namespace {

// Returns the length that belongs to the family, which connect and bind need along with the
// address. The port is copied unswapped, since RawAddress already holds it in network order.
socklen_t ToPosix(const RawAddress& a, sockaddr_storage& out) {
  std::memset(&out, 0, sizeof out);
  if (a.family == Family::Inet6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&out);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = a.portNet;
    in6->sin6_flowinfo = a.flowInfo;
    in6->sin6_scope_id = a.scopeId;
    std::memcpy(&in6->sin6_addr, a.bytes.data(), 16);
    return sizeof(sockaddr_in6);
  }
  auto* in4 = reinterpret_cast<sockaddr_in*>(&out);
  in4->sin_family = AF_INET;
  in4->sin_port = a.portNet;
  std::memcpy(&in4->sin_addr, a.bytes.data(), 4);
  return sizeof(sockaddr_in);
}

// Resets out first, so an IPv4 address gets its family, flow and scope from RawAddress's defaults.
// False means neither IPv4 nor IPv6, with out left at those defaults.
bool FromPosix(const sockaddr_storage& in, RawAddress& out) {
  out = RawAddress{};
  if (in.ss_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&in);
    out.family = Family::Inet6;
    out.portNet = in6->sin6_port;
    out.flowInfo = in6->sin6_flowinfo;
    out.scopeId = in6->sin6_scope_id;
    std::memcpy(out.bytes.data(), &in6->sin6_addr, 16);
    return true;
  }
  if (in.ss_family == AF_INET) {
    const auto* in4 = reinterpret_cast<const sockaddr_in*>(&in);
    out.portNet = in4->sin_port;
    std::memcpy(out.bytes.data(), &in4->sin_addr, 4);
    return true;
  }
  return false;
}

// Sets level and name for the socket call. The level is SOL_SOCKET unless a case changes it, as
// NoDelay does because it belongs to TCP.
bool PosixOption(Option option, int& level, int& name) {
  level = SOL_SOCKET;
  switch (option) {
    case Option::Error:
      name = SO_ERROR;
      return true;
    case Option::Type:
      name = SO_TYPE;
      return true;
    case Option::ReuseAddr:
      name = SO_REUSEADDR;
      return true;
    case Option::KeepAlive:
      name = SO_KEEPALIVE;
      return true;
    case Option::SendBuffer:
      name = SO_SNDBUF;
      return true;
    case Option::ReceiveBuffer:
      name = SO_RCVBUF;
      return true;
    case Option::NoDelay:
      level = IPPROTO_TCP;
      name = TCP_NODELAY;
      return true;
  }
  return false;
}

// The error of a socket as SO_ERROR reads it, and cleared, remembered
// connect failures first.
int TakeError(int fd, SocketState& state) {
  // The wait that saw the connect end has already read SO_ERROR, which clears it in the kernel, so
  // the code it kept is the only trace of the failure. It is given out once.
  if (state.connectError != 0) {
    int code = state.connectError;
    state.connectError = 0;
    return code;
  }
  int err = 0;
  socklen_t len = sizeof err;
  // The caller turns this -1 into a WSA code from errno, so nothing may run in between that
  // changes errno.
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return -1;
  return WsaFromErrno(err);
}

}  // namespace

int Connect(int fd, const RawAddress& to) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  // A socket opened for one family can still connect to an address of the other: its descriptor
  // gets a new socket under the same number. After the first attempt the family stays as it is.
  if (to.family != state->family && !state->connectStarted && ReplaceFamily(fd, *state, to.family) != 0)
    return -1;
  sockaddr_storage addr;
  socklen_t len = ToPosix(to, addr);
  int r = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), len);
  // Saved at once, before another call can change it.
  int err = errno;
  // Set for failed attempts too. Send and Receive need it, together with connectFailed, to tell
  // whether the socket can carry data.
  state->connectStarted = true;
  if (r == 0) return 0;
  if (err == EINPROGRESS) {
    // A non-blocking connect reports that it would block.
    state->connectPending = true;
    // A new attempt under way replaces the verdict of an earlier one; Wait settles it when the
    // descriptor reports an event.
    state->connectFailed = false;
    return Fail(static_cast<int>(WSAEWOULDBLOCK));
  }
  // These two say that an earlier connect is still running or has succeeded, so they must not mark
  // the socket as failed.
  if (err != EALREADY && err != EISCONN) state->connectFailed = true;
  // WsaFromErrno would make this WSAEWOULDBLOCK, and the caller would wait for a connect that
  // never began.
  if (err == EAGAIN) return Fail(static_cast<int>(WSAENOBUFS));  // no local port left
  return Fail(WsaFromErrno(err));
}

int Bind(int fd, const RawAddress& at) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  // Unlike Connect, Bind does not change the socket's family.
  if (at.family != state->family) return Fail(static_cast<int>(WSAEAFNOSUPPORT));
  sockaddr_storage addr;
  socklen_t len = ToPosix(at, addr);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0) return FailErrno();
  return 0;
}

int LocalAddress(int fd, RawAddress& out) {
  if (!FindSocket(fd)) return -1;
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return FailErrno();
  if (!FromPosix(addr, out)) return Fail(static_cast<int>(WSAEAFNOSUPPORT));
  return 0;
}

int Send(int fd, const char* data, std::size_t size, bool outOfBand) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  // Checked here because the kernel would answer EPIPE, which WsaFromErrno reports as a reset
  // connection.
  if (state->sendShut) return Fail(static_cast<int>(WSAESHUTDOWN));
  if (!state->connectStarted || state->connectFailed) return Fail(static_cast<int>(WSAENOTCONN));
  if (TlsOn(fd))
    return outOfBand ? Fail(static_cast<int>(WSAEOPNOTSUPP)) : TlsSend(fd, data, size, state->nonBlocking);
  ssize_t n;
  do {
    // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
    // default ends the process. The result may be less than size.
    n = ::send(fd, data, size, MSG_NOSIGNAL | (outOfBand ? MSG_OOB : 0));
  } while (n < 0 && errno == EINTR && !state->nonBlocking);
  if (n < 0) return FailErrno();
  return static_cast<int>(n);
}

int Receive(int fd, char* data, std::size_t size, bool peek, bool outOfBand) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  if (!state->connectStarted || state->connectFailed) return Fail(static_cast<int>(WSAENOTCONN));
  if (TlsOn(fd)) {
    if (outOfBand) return Fail(static_cast<int>(WSAEOPNOTSUPP));
    // The descriptor under a session is non-blocking whatever the caller chose, so the caller's
    // mode is passed along.
    return TlsReceive(fd, data, size, peek, state->nonBlocking);
  }
  int flags = (peek ? MSG_PEEK : 0) | (outOfBand ? MSG_OOB : 0);
  ssize_t n;
  do {
    // A signal restarts the call only on a blocking socket; a non-blocking one returns WSAEINTR.
    // On a stream, 0 means that the peer has closed its side.
    n = ::recv(fd, data, size, flags);
  } while (n < 0 && errno == EINTR && !state->nonBlocking);
  if (n < 0) return FailErrno();
  return static_cast<int>(n);
}

int Shutdown(int fd, int how) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  int posixHow = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  if (::shutdown(fd, posixHow) != 0) return FailErrno();
  // Set only after the kernel agreed, and for both 1 and 2, since each closes the sending side.
  if (how != 0) state->sendShut = true;
  return 0;
}

int SetNonBlocking(int fd, bool on) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  // A TLS session reads ahead without waiting: its descriptor stays non-blocking.
  if (TlsOn(fd)) {
    // Only the mode is noted; Send and Receive hand it to the session at each call.
    state->nonBlocking = on;
    return 0;
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return FailErrno();
  // Changes this one bit and keeps the other status flags, which F_SETFL would otherwise
  // overwrite.
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  if (::fcntl(fd, F_SETFL, flags) != 0) return FailErrno();
  state->nonBlocking = on;
  return 0;
}

int BytesReadable(int fd, unsigned long& out) {
  if (!FindSocket(fd)) return -1;
  if (TlsOn(fd)) {
    // Counts decrypted bytes: FIONREAD would count the encrypted ones still in the descriptor.
    out = TlsAvailable(fd);
    return 0;
  }
  int n = 0;
  if (::ioctl(fd, FIONREAD, &n) != 0) return FailErrno();
  out = static_cast<unsigned long>(n);
  return 0;
}

int GetOption(int fd, Option option, int& value) {
  SocketState* state = FindSocket(fd);
  if (!state) return -1;
  if (option == Option::Error) {
    int code = TakeError(fd, *state);
    if (code < 0) return FailErrno();
    value = code;
    return 0;
  }
  if (option == Option::Type) {
    // Answered from the table in the neutral numbering, 1 or 2, without asking the kernel.
    value = state->type;
    return 0;
  }
  int level = 0, name = 0;
  if (!PosixOption(option, level, name)) return Fail(static_cast<int>(WSAENOPROTOOPT));
  socklen_t len = sizeof value;
  if (::getsockopt(fd, level, name, &value, &len) != 0) return FailErrno();
  return 0;
}

int SetOption(int fd, Option option, int value) {
  if (!FindSocket(fd)) return -1;
  int level = 0, name = 0;
  // Error and Type can only be read, so they are refused although PosixOption knows them.
  if (option == Option::Error || option == Option::Type || !PosixOption(option, level, name))
    return Fail(static_cast<int>(WSAENOPROTOOPT));
  if (::setsockopt(fd, level, name, &value, sizeof value) != 0) return FailErrno();
  return 0;
}

// Linger has its own pair of calls because SO_LINGER takes a structure, not the single int that
// GetOption and SetOption pass.
int GetLinger(int fd, bool& on, int& seconds) {
  if (!FindSocket(fd)) return -1;
  ::linger l{};
  socklen_t len = sizeof l;
  if (::getsockopt(fd, SOL_SOCKET, SO_LINGER, &l, &len) != 0) return FailErrno();
  on = l.l_onoff != 0;
  seconds = l.l_linger;
  return 0;
}

int SetLinger(int fd, bool on, int seconds) {
  if (!FindSocket(fd)) return -1;
  ::linger l{};
  l.l_onoff = on ? 1 : 0;
  l.l_linger = seconds;
  if (::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0) return FailErrno();
  return 0;
}

}  // namespace platform::sys
