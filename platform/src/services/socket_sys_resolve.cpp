/*
 * Turns a host name into raw addresses through getaddrinfo, with IPv4 before IPv6. Names that
 * cannot exist are answered first, without a lookup, and a failed lookup has its code translated
 * to a WSA one. The code is returned and the last error left alone, so each caller sets it. Ports
 * stay 0 for the caller to fill in.
 */
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/error.h"
#include "services/socket_sys_state.h"

namespace platform::sys {

namespace {

// Only text is lowered, and only A to Z, so tail must be given in lower case.
bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  text.remove_prefix(text.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

// Names that can never exist: answered at once, without asking the network.
bool NeverExists(std::string_view host) {
  while (!host.empty() && host.back() == '.') host.remove_suffix(1);
  // An empty name, or one of dots alone, counts as not found.
  if (host.empty()) return true;
  return host == "invalid" || EndsWithNoCase(host, ".invalid");
}

int WsaFromGai(int code) {
  switch (code) {
    case EAI_NONAME:
      return static_cast<int>(WSAHOST_NOT_FOUND);
    case EAI_AGAIN:
      return static_cast<int>(WSATRY_AGAIN);
    case EAI_FAIL:
      return static_cast<int>(WSANO_RECOVERY);
#ifdef EAI_NODATA
    case EAI_NODATA:
      return static_cast<int>(WSANO_DATA);
#endif
#ifdef EAI_ADDRFAMILY
    case EAI_ADDRFAMILY:
      return static_cast<int>(WSANO_DATA);
#endif
    case EAI_MEMORY:
      return static_cast<int>(WSAENOBUFS);
    case EAI_SYSTEM:
      // For EAI_SYSTEM the reason is in errno, so this must run before another call changes it.
      return WsaFromErrno(errno);
    default:
      return static_cast<int>(WSANO_RECOVERY);
  }
}

struct FreeInfo {
  void operator()(addrinfo* p) const { ::freeaddrinfo(p); }
};

}  // namespace

int Resolve(const std::string& host, std::vector<RawAddress>& out) {
  out.clear();
  // c_str() would end the name at an embedded zero and look up a different, shorter one.
  if (NeverExists(host) || host.find('\0') != std::string::npos) return static_cast<int>(WSAHOST_NOT_FOUND);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // With no type given, getaddrinfo lists an address once for each socket type, and out would hold
  // duplicates.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* raw = nullptr;
  int r = ::getaddrinfo(host.c_str(), nullptr, &hints, &raw);
  // Takes ownership before the result is checked, so every return below frees the list.
  std::unique_ptr<addrinfo, FreeInfo> list(raw);
  if (r != 0) return WsaFromGai(r);
  // Kept apart and appended at the end, so IPv4 comes first whatever order the resolver chose;
  // gethostbyname picks its family from the first entry.
  std::vector<RawAddress> six;
  for (addrinfo* p = list.get(); p; p = p->ai_next) {
    RawAddress a;
    if (p->ai_family == AF_INET && p->ai_addrlen >= sizeof(sockaddr_in)) {
      std::memcpy(a.bytes.data(), &reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr, 4);
      out.push_back(a);
    } else if (p->ai_family == AF_INET6 && p->ai_addrlen >= sizeof(sockaddr_in6)) {
      const auto* in6 = reinterpret_cast<const sockaddr_in6*>(p->ai_addr);
      a.family = Family::Inet6;
      a.scopeId = in6->sin6_scope_id;
      std::memcpy(a.bytes.data(), &in6->sin6_addr, 16);
      six.push_back(a);
    }
  }
  out.insert(out.end(), six.begin(), six.end());
  // A lookup that gave neither family is an error, so success means at least one address.
  if (out.empty()) return static_cast<int>(WSANO_DATA);
  return 0;
}

}  // namespace platform::sys
