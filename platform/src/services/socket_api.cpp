// Library start, socket life and data transfer.
#include <cstring>

#include "services/socket_convert.h"
#include "window/socket_watch.h"

namespace platform {

namespace {

// Starts not yet matched by a WSACleanup; the socket calls are refused while it is 0.
int g_startups = 0;

constexpr WORD kHighestVersion = MAKEWORD(2, 2);

int FailWith(DWORD code) {
  SetLastError(code);
  return SOCKET_ERROR;
}

// Folds every negative result into SOCKET_ERROR and passes counts through. It sets no error code:
// the one left by the sys call stands.
int Checked(int r) {
  return r < 0 ? SOCKET_ERROR : r;
}

}  // namespace

namespace detail {
bool SocketsStarted() {
  if (g_startups > 0) return true;
  SetLastError(WSANOTINITIALISED);
  return false;
}
}  // namespace detail

// Errors are returned directly and not put in the last error, and a failed start is not counted.
int WSAStartup(WORD versionRequested, LPWSADATA data) {
  if (LOBYTE(versionRequested) < 1) return static_cast<int>(WSAVERNOTSUPPORTED);
  if (!data) return static_cast<int>(WSAEFAULT);
  *data = WSADATA{};
  // The low byte is the major version. A request for 1.1 is granted as 1.1, while 2.3 and 3.0 are
  // lowered to 2.2; a major version of 0 was refused above.
  WORD granted = versionRequested;
  if (LOBYTE(versionRequested) > 2 || (LOBYTE(versionRequested) == 2 && HIBYTE(versionRequested) > 2))
    granted = kHighestVersion;
  data->wVersion = granted;
  data->wHighVersion = kHighestVersion;
  std::strncpy(data->szDescription, "POSIX sockets", WSADESCRIPTION_LEN);
  std::strncpy(data->szSystemStatus, "Running", WSASYS_STATUS_LEN);
  data->iMaxSockets = 0xFFFF;
  data->iMaxUdpDg = 0xFFFF;
  ++g_startups;
  return 0;
}

int WSACleanup() {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  // Only the cleanup that matches the first start closes anything: after two starts, one cleanup
  // leaves all sockets open. Watches go before the sockets, as in closesocket.
  if (--g_startups == 0) {
    detail::ForgetAllSocketWatches();
    sys::CloseAll();
  }
  return 0;
}

int WSAGetLastError() {
  return static_cast<int>(GetLastError());
}

void WSASetLastError(int code) {
  SetLastError(static_cast<DWORD>(code));
}

SOCKET socket(int af, int type, int protocol) {
  if (!detail::SocketsStarted()) return INVALID_SOCKET;
  if (af != AF_INET && af != AF_INET6) return FailWith(WSAEAFNOSUPPORT);
  if (type != SOCK_STREAM && type != SOCK_DGRAM) return FailWith(WSAESOCKTNOSUPPORT);
  // 0 leaves the choice to the system; otherwise the protocol must fit the type, TCP for a stream
  // and UDP for datagrams.
  if (protocol != 0 && protocol != (type == SOCK_STREAM ? IPPROTO_TCP : IPPROTO_UDP))
    return FailWith(WSAEPROTONOSUPPORT);
  int fd = sys::Open(af == AF_INET6 ? sys::Family::Inet6 : sys::Family::Inet, type, protocol);
  return fd < 0 ? INVALID_SOCKET : fd;
}

int closesocket(SOCKET s) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  // The number may soon name another socket: its watch goes first.
  if (sys::IsOpen(s)) detail::ForgetSocketWatch(s);
  return Checked(sys::Close(s));
}

int connect(SOCKET s, const sockaddr* name, int namelen) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  // Tested before the address, so a bad socket gives WSAENOTSOCK even when the address is bad too.
  if (!sys::IsOpen(s)) return FailWith(WSAENOTSOCK);
  sys::RawAddress to;
  if (!detail::ToRaw(name, namelen, to)) return SOCKET_ERROR;
  return Checked(sys::Connect(s, to));
}

int bind(SOCKET s, const sockaddr* name, int namelen) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (!sys::IsOpen(s)) return FailWith(WSAENOTSOCK);
  sys::RawAddress at;
  if (!detail::ToRaw(name, namelen, at)) return SOCKET_ERROR;
  return Checked(sys::Bind(s, at));
}

// *namelen is the room on entry and the size written on success; on failure it keeps its value.
int getsockname(SOCKET s, sockaddr* name, int* namelen) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (!namelen) return FailWith(WSAEFAULT);
  sys::RawAddress local;
  if (sys::LocalAddress(s, local) < 0) return SOCKET_ERROR;
  // Also refuses a null name, with WSAEFAULT.
  int written = detail::FromRaw(local, name, *namelen);
  if (written == 0) return SOCKET_ERROR;
  *namelen = written;
  return 0;
}

int send(SOCKET s, const char* buf, int len, int flags) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  // A negative length must stop here, as the cast to size_t below would make it huge. A null
  // buffer is accepted when len is 0.
  if (len < 0 || (len > 0 && !buf)) return FailWith(WSAEFAULT);
  if (flags & ~MSG_OOB) return FailWith(WSAEOPNOTSUPP);
  return Checked(sys::Send(s, buf, static_cast<std::size_t>(len), (flags & MSG_OOB) != 0));
}

int recv(SOCKET s, char* buf, int len, int flags) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (len < 0 || (len > 0 && !buf)) return FailWith(WSAEFAULT);
  // The refusals up to here return before the watch is told, so a call with bad arguments does not
  // count as a receive. One that fails in sys::Receive does.
  if (flags & ~(MSG_OOB | MSG_PEEK)) return FailWith(WSAEOPNOTSUPP);
  // Every receive asks again to hear of the next data (WSAAsyncSelect).
  detail::SocketReadCalled(s);
  return Checked(
      sys::Receive(s, buf, static_cast<std::size_t>(len), (flags & MSG_PEEK) != 0, (flags & MSG_OOB) != 0));
}

int shutdown(SOCKET s, int how) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  // The socket itself is left for sys::Shutdown to check.
  if (how != SD_RECEIVE && how != SD_SEND && how != SD_BOTH) return FailWith(WSAEINVAL);
  return Checked(sys::Shutdown(s, how));
}

// For FIONBIO *argp is input, nonzero meaning non-blocking; for FIONREAD it is output and is
// written only on success.
int ioctlsocket(SOCKET s, long cmd, u_long* argp) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (!argp) return FailWith(WSAEFAULT);
  if (cmd == FIONBIO) return Checked(sys::SetNonBlocking(s, *argp != 0));
  if (cmd == FIONREAD) {
    unsigned long n = 0;
    if (sys::BytesReadable(s, n) < 0) return SOCKET_ERROR;
    *argp = n;
    return 0;
  }
  // An unknown command on a bad socket reports the socket, not the command.
  if (!sys::IsOpen(s)) return FailWith(WSAENOTSOCK);
  return FailWith(WSAEINVAL);
}

}  // namespace platform
