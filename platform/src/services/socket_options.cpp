// setsockopt and getsockopt: integer options, SO_LINGER and SO_ERROR.
#include <cstring>

#include "services/socket_convert.h"

namespace platform {

namespace {

// Maps level and name together, since the same number can mean different options at different
// levels. Serves both setsockopt and getsockopt; out is set only when true is returned.
bool OptionFor(int level, int optname, sys::Option& out) {
  if (level == SOL_SOCKET) {
    switch (optname) {
      case SO_ERROR:
        out = sys::Option::Error;
        return true;
      case SO_TYPE:
        out = sys::Option::Type;
        return true;
      case SO_REUSEADDR:
        out = sys::Option::ReuseAddr;
        return true;
      case SO_KEEPALIVE:
        out = sys::Option::KeepAlive;
        return true;
      case SO_SNDBUF:
        out = sys::Option::SendBuffer;
        return true;
      case SO_RCVBUF:
        out = sys::Option::ReceiveBuffer;
        return true;
      default:
        return false;
    }
  }
  if (level == IPPROTO_TCP && optname == TCP_NODELAY) {
    out = sys::Option::NoDelay;
    return true;
  }
  return false;
}

int FailWith(DWORD code) {
  SetLastError(code);
  return SOCKET_ERROR;
}

}  // namespace

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (!sys::IsOpen(s)) return FailWith(WSAENOTSOCK);
  // Linger takes a structure instead of an int and is not in OptionFor, so it must be handled
  // before the lookup, which would answer WSAENOPROTOOPT.
  if (level == SOL_SOCKET && optname == SO_LINGER) {
    if (!optval || optlen < static_cast<int>(sizeof(linger))) return FailWith(WSAEFAULT);
    linger l;
    // optval is a plain char pointer and may not be aligned for the structure, hence the copy.
    std::memcpy(&l, optval, sizeof l);
    return sys::SetLinger(s, l.l_onoff != 0, l.l_linger) < 0 ? SOCKET_ERROR : 0;
  }
  sys::Option option;
  if (!OptionFor(level, optname, option)) return FailWith(WSAENOPROTOOPT);
  // A BOOL option may come as one byte.
  if (!optval || optlen < 1) return FailWith(WSAEFAULT);
  // With 4 bytes or more the first 4 are taken as an int. With fewer only the first byte counts,
  // read as unsigned: ff gives 255, not -1.
  int value = 0;
  if (optlen >= static_cast<int>(sizeof value))
    std::memcpy(&value, optval, sizeof value);
  else
    value = static_cast<unsigned char>(optval[0]);
  return sys::SetOption(s, option, value) < 0 ? SOCKET_ERROR : 0;
}

// *optlen is the room on entry and the size written on success. Neither it nor optval is changed
// when the call fails.
int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen) {
  if (!detail::SocketsStarted()) return SOCKET_ERROR;
  if (!sys::IsOpen(s)) return FailWith(WSAENOTSOCK);
  if (!optval || !optlen) return FailWith(WSAEFAULT);
  if (level == SOL_SOCKET && optname == SO_LINGER) {
    // Room is checked before the socket is asked, so nothing is fetched that could not be handed
    // back.
    if (*optlen < static_cast<int>(sizeof(linger))) return FailWith(WSAEFAULT);
    bool on = false;
    int seconds = 0;
    if (sys::GetLinger(s, on, seconds) < 0) return SOCKET_ERROR;
    linger l;
    // Any nonzero l_onoff given to setsockopt comes back as 1.
    l.l_onoff = on ? 1 : 0;
    l.l_linger = static_cast<u_short>(seconds);
    std::memcpy(optval, &l, sizeof l);
    *optlen = sizeof l;
    return 0;
  }
  sys::Option option;
  if (!OptionFor(level, optname, option)) return FailWith(WSAENOPROTOOPT);
  int value = 0;
  // Unlike setsockopt, this needs room for a whole int, even for a BOOL option. The test stands
  // before the read because on POSIX reading SO_ERROR clears the pending error, which a short
  // buffer would then lose.
  if (*optlen < static_cast<int>(sizeof value)) return FailWith(WSAEFAULT);
  if (sys::GetOption(s, option, value) < 0) return SOCKET_ERROR;
  std::memcpy(optval, &value, sizeof value);
  *optlen = sizeof value;
  return 0;
}

}  // namespace platform
