/*
 * Translates socket addresses between the WinSock-style records and sys::RawAddress, in both
 * directions. The port stays in network byte order throughout, and records are copied with memcpy,
 * so the caller's buffer needs no particular alignment. Both functions check the given size before
 * touching the caller's record and set the last error when they fail.
 */
#include "services/socket_convert.h"

#include <cstring>

namespace platform::detail {

bool ToRaw(const sockaddr* name, int namelen, sys::RawAddress& out) {
  // The IPv4 record is the smallest one accepted, so from here on the family can be read.
  if (!name || namelen < static_cast<int>(sizeof(sockaddr_in))) {
    SetLastError(WSAEFAULT);
    return false;
  }
  // Clears what the chosen family does not fill: an IPv4 address uses only the first 4 bytes and
  // has no flow or scope.
  out = sys::RawAddress{};
  if (name->sa_family == AF_INET) {
    sockaddr_in in;
    std::memcpy(static_cast<void*>(&in), name, sizeof in);
    out.family = sys::Family::Inet;
    out.portNet = in.sin_port;
    std::memcpy(out.bytes.data(), &in.sin_addr.s_addr, 4);
    return true;
  }
  if (name->sa_family == AF_INET6) {
    // An IPv6 record is longer: 16 bytes pass the first test but are too few here.
    if (namelen < static_cast<int>(sizeof(sockaddr_in6))) {
      SetLastError(WSAEFAULT);
      return false;
    }
    sockaddr_in6 in6;
    std::memcpy(static_cast<void*>(&in6), name, sizeof in6);
    out.family = sys::Family::Inet6;
    out.portNet = in6.sin6_port;
    out.flowInfo = in6.sin6_flowinfo;
    out.scopeId = in6.sin6_scope_id;
    std::memcpy(out.bytes.data(), in6.sin6_addr.Byte, 16);
    return true;
  }
  SetLastError(WSAEAFNOSUPPORT);
  return false;
}

// Either the whole record is written or nothing is. Any family other than Inet6 is treated as
// IPv4.
int FromRaw(const sys::RawAddress& in, sockaddr* name, int room) {
  if (in.family == sys::Family::Inet6) {
    sockaddr_in6 in6;
    in6.sin6_family = AF_INET6;
    in6.sin6_port = in.portNet;
    in6.sin6_flowinfo = in.flowInfo;
    in6.sin6_scope_id = in.scopeId;
    std::memcpy(in6.sin6_addr.Byte, in.bytes.data(), 16);
    if (!name || room < static_cast<int>(sizeof in6)) {
      SetLastError(WSAEFAULT);
      return 0;
    }
    std::memcpy(static_cast<void*>(name), &in6, sizeof in6);
    return sizeof in6;
  }
  sockaddr_in in4;
  in4.sin_family = AF_INET;
  in4.sin_port = in.portNet;
  std::memcpy(&in4.sin_addr.s_addr, in.bytes.data(), 4);
  if (!name || room < static_cast<int>(sizeof in4)) {
    SetLastError(WSAEFAULT);
    return 0;
  }
  std::memcpy(static_cast<void*>(name), &in4, sizeof in4);
  return sizeof in4;
}

}  // namespace platform::detail
