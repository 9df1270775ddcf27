// WinSock-style sockets over POSIX sockets. Failures return SOCKET_ERROR (or
// INVALID_SOCKET, or a null pointer) and leave a WSA code as the last error.
//
// The names are those of the socket library the client was written for, so
// this header must not share a translation unit with <sys/socket.h>,
// <netinet/in.h> or <netdb.h>, whose macros carry the same names. The C
// library's fd_set is always visible, so under `using namespace platform`
// write platform::fd_set.
#pragma once

#include <sys/select.h>  // pinned here so its FD_* macros can be replaced below

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/types.h"

#undef FD_SETSIZE
#undef FD_SET
#undef FD_CLR
#undef FD_ISSET
#undef FD_ZERO

namespace platform {

// The same types as the C library's, so that both may be in scope.
using u_char = unsigned char;
using u_short = unsigned short;
using u_int = unsigned int;
using u_long = unsigned long;
using timeval = ::timeval;

using SOCKET = int;
constexpr SOCKET INVALID_SOCKET = -1;
constexpr int SOCKET_ERROR = -1;

constexpr WORD MAKEWORD(BYTE lo, BYTE hi) {
  return static_cast<WORD>(lo | (hi << 8));
}
constexpr BYTE LOBYTE(WORD w) {
  return static_cast<BYTE>(w & 0xFF);
}
constexpr BYTE HIBYTE(WORD w) {
  return static_cast<BYTE>(w >> 8);
}

constexpr int WSADESCRIPTION_LEN = 256;
constexpr int WSASYS_STATUS_LEN = 128;

struct WSADATA {
  WORD wVersion = 0;
  WORD wHighVersion = 0;
  char szDescription[WSADESCRIPTION_LEN + 1] = {};
  char szSystemStatus[WSASYS_STATUS_LEN + 1] = {};
  unsigned short iMaxSockets = 0;
  unsigned short iMaxUdpDg = 0;
  char* lpVendorInfo = nullptr;
};
using LPWSADATA = WSADATA*;

// Address families, socket types and protocols.
constexpr int AF_UNSPEC = 0;
constexpr int AF_INET = 2;
constexpr int AF_INET6 = 23;
constexpr int PF_INET = AF_INET;
constexpr int PF_INET6 = AF_INET6;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_IP = 0;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;

// Socket options.
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_KEEPALIVE = 0x0008;
constexpr int SO_LINGER = 0x0080;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_ERROR = 0x1007;
constexpr int SO_TYPE = 0x1008;
constexpr int TCP_NODELAY = 0x0001;

struct linger {
  u_short l_onoff = 0;
  u_short l_linger = 0;
};

// ioctlsocket commands.
constexpr long FIONREAD = 0x4004667F;
constexpr long FIONBIO = 0x8004667E;

// send/recv flags; a send to a closed peer never raises a signal.
constexpr int MSG_OOB = 0x1;
constexpr int MSG_PEEK = 0x2;

// shutdown directions.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

struct in_addr {
  std::uint32_t s_addr = 0;  // network byte order
};

struct in6_addr {
  u_char Byte[16] = {};
};

constexpr u_long INADDR_ANY = 0x00000000;
constexpr u_long INADDR_LOOPBACK = 0x7F000001;  // host byte order
constexpr u_long INADDR_NONE = 0xFFFFFFFF;

struct sockaddr {
  u_short sa_family = 0;
  char sa_data[14] = {};
};

struct sockaddr_in {
  short sin_family = 0;
  u_short sin_port = 0;  // network byte order
  in_addr sin_addr;
  char sin_zero[8] = {};
};

struct sockaddr_in6 {
  short sin6_family = 0;
  u_short sin6_port = 0;  // network byte order
  std::uint32_t sin6_flowinfo = 0;
  in6_addr sin6_addr;
  std::uint32_t sin6_scope_id = 0;
};

// Room for any address above.
struct sockaddr_storage {
  short ss_family = 0;
  alignas(8) char ss_data[120] = {};
};

using SOCKADDR = sockaddr;
using SOCKADDR_IN = sockaddr_in;
using SOCKADDR_IN6 = sockaddr_in6;
using SOCKADDR_STORAGE = sockaddr_storage;

struct hostent {
  char* h_name = nullptr;
  char** h_aliases = nullptr;
  short h_addrtype = 0;
  short h_length = 0;
  char** h_addr_list = nullptr;  // null-terminated; each h_length bytes, network order
};

// A set of at most FD_SETSIZE sockets, as the socket library counts them.
constexpr int FD_SETSIZE = 64;
struct fd_set {
  u_int fd_count = 0;
  SOCKET fd_array[FD_SETSIZE] = {};
};

// The names are in parentheses so that C library macros of the same names
// cannot expand them.
void(FD_ZERO)(fd_set* set);
void(FD_SET)(SOCKET s, fd_set* set);  // ignored when the set is full
void(FD_CLR)(SOCKET s, fd_set* set);
int(FD_ISSET)(SOCKET s, const fd_set* set);

constexpr u_short(htons)(u_short v) {
  return static_cast<u_short>(((v & 0xFF) << 8) | (v >> 8));
}
constexpr u_short(ntohs)(u_short v) {
  return (htons)(v);
}
constexpr u_long(htonl)(u_long v) {
  return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | ((v >> 24) & 0xFF);
}
constexpr u_long(ntohl)(u_long v) {
  return (htonl)(v);
}

// Library start and release; WSAStartup returns its error instead of setting
// the last error. Sockets still open at the last WSACleanup are closed.
int WSAStartup(WORD versionRequested, LPWSADATA data);
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int code);

SOCKET socket(int af, int type, int protocol);
int closesocket(SOCKET s);
// Connecting a socket of one family to an address of the other replaces the
// socket underneath (same handle), so a server given by name may be IPv6.
int connect(SOCKET s, const sockaddr* name, int namelen);
int bind(SOCKET s, const sockaddr* name, int namelen);
int send(SOCKET s, const char* buf, int len, int flags);
int recv(SOCKET s, char* buf, int len, int flags);
int shutdown(SOCKET s, int how);
// nfds is ignored. A pending non-blocking connect shows in writefds when it
// succeeded and in exceptfds when it failed (getsockopt SO_ERROR then tells why).
// Returns 0 on timeout; a select that did not fail leaves the last error 0.
int select(int nfds, fd_set* readfds, fd_set* writefds, fd_set* exceptfds, const timeval* timeout);
int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen);
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen);
int ioctlsocket(SOCKET s, long cmd, u_long* argp);
int getsockname(SOCKET s, sockaddr* name, int* namelen);

// Network events a window can be told of (WSAAsyncSelect).
constexpr long FD_READ = 0x01;
constexpr long FD_CLOSE = 0x20;
// The event and the error code of a WSAAsyncSelect message's lParam.
constexpr WORD WSAGETSELECTEVENT(LPARAM lParam) {
  return static_cast<WORD>(lParam & 0xFFFF);
}
constexpr WORD WSAGETSELECTERROR(LPARAM lParam) {
  return static_cast<WORD>((lParam >> 16) & 0xFFFF);
}

// Has the message loop post msg to hwnd (wParam the socket, lParam the
// event) when s becomes readable (FD_READ) or its peer closes (FD_CLOSE):
// the loop waits on the socket together with its input, and looks at it
// when no input, timer or paint is waiting, so a flood cannot starve
// painting. After an FD_READ message the next one comes only once recv has
// been called again; FD_CLOSE comes once. Events 0 ends the watch; so do
// closesocket and the window's destruction. Unlike the library it is named
// after, it leaves the socket's blocking mode alone. The error half of
// lParam is 0: recv tells what went wrong.
int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events);

// Dotted IPv4 text to an address in network order; INADDR_NONE when malformed.
u_long inet_addr(const char* text);
// The address of a host name (or numeric address): IPv4 addresses when there
// are any, otherwise IPv6. The result lives until the next call.
hostent* gethostbyname(const char* name);

// One resolved address, ready for connect.
struct SocketAddress {
  sockaddr_storage storage;
  int length = 0;
  int family() const { return storage.ss_family; }
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};
// Every address of host with port (host order), IPv4 first. Returns 0, or a
// WSA code that is also left as the last error. Names under ".invalid" are
// refused without asking the network.
int ResolveHost(std::string_view host, u_short port, std::vector<SocketAddress>& out);

}  // namespace platform
