// Host names and dotted addresses.
#include <cstring>
#include <string>

#include "services/socket_convert.h"

namespace platform {

namespace {

// The storage behind gethostbyname's answer, valid until its next call.
struct HostRecord {
  std::string name;
  std::vector<std::array<char, 16>> addresses;
  std::vector<char*> addressList;
  char* aliases[1] = {nullptr};
  hostent entry;
};

// One record serves every lookup. The hostent handed out points into its string and arrays, so
// they have to outlive the call that filled them.
HostRecord& Record() {
  static HostRecord record;
  return record;
}

// Reads one to three digits and leaves p on the character after them. Leading zeros do not mean
// octal: "010" gives 10. "256" fails by its value, "0001" at its fourth digit.
bool ParseDecimalPart(const char*& p, u_long& out) {
  if (*p < '0' || *p > '9') return false;
  u_long v = 0;
  int digits = 0;
  while (*p >= '0' && *p <= '9') {
    v = v * 10 + static_cast<u_long>(*p - '0');
    if (++digits > 3) return false;
    ++p;
  }
  out = v;
  return v <= 255;
}

}  // namespace

u_long inet_addr(const char* text) {
  if (!text) return INADDR_NONE;
  const char* p = text;
  u_long parts[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (!ParseDecimalPart(p, parts[i])) return INADDR_NONE;
    if (i < 3 && *p++ != '.') return INADDR_NONE;
  }
  if (*p != '\0' && *p != ' ') return INADDR_NONE;
  u_long host = (parts[0] << 24) | (parts[1] << 16) | (parts[2] << 8) | parts[3];
  return (htonl)(host);
}

int ResolveHost(std::string_view host, u_short port, std::vector<SocketAddress>& out) {
  out.clear();
  std::vector<sys::RawAddress> raw;
  int code = sys::Resolve(std::string(host), raw);
  if (code != 0) {
    // sys::Resolve only returns its code, so the last error has to be set here.
    SetLastError(static_cast<DWORD>(code));
    return code;
  }
  for (auto& a : raw) {
    a.portNet = (htons)(port);
    SocketAddress address;
    address.length =
        detail::FromRaw(a, reinterpret_cast<sockaddr*>(&address.storage), sizeof address.storage);
    out.push_back(address);
  }
  return 0;
}

hostent* gethostbyname(const char* name) {
  if (!detail::SocketsStarted()) return nullptr;
  if (!name) {
    SetLastError(WSAEFAULT);
    return nullptr;
  }
  std::vector<sys::RawAddress> raw;
  if (int code = sys::Resolve(name, raw); code != 0) {
    SetLastError(static_cast<DWORD>(code));
    return nullptr;
  }
  HostRecord& r = Record();
  r.name = name;
  r.addresses.clear();
  r.addressList.clear();
  // Resolve reports an error rather than an empty list, so there is a first address. A hostent has
  // room for one address length, so the loop below drops the other family.
  const sys::Family family = raw.front().family;  // IPv4 first when there is any
  const int length = family == sys::Family::Inet6 ? 16 : 4;
  for (const auto& a : raw) {
    if (a.family != family) continue;
    std::array<char, 16> bytes{};
    std::memcpy(bytes.data(), a.bytes.data(), static_cast<std::size_t>(length));
    r.addresses.push_back(bytes);
  }
  // A separate pass, because push_back may move the arrays while addresses is still growing and
  // leave earlier pointers dangling.
  for (auto& a : r.addresses) r.addressList.push_back(a.data());
  r.addressList.push_back(nullptr);
  r.entry.h_name = r.name.data();
  r.entry.h_aliases = r.aliases;
  r.entry.h_addrtype = static_cast<short>(family == sys::Family::Inet6 ? AF_INET6 : AF_INET);
  r.entry.h_length = static_cast<short>(length);
  r.entry.h_addr_list = r.addressList.data();
  return &r.entry;
}

}  // namespace platform
