#include "platform/irc_url.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cctype>
#include <charconv>
#include <string>

namespace platform {

namespace {

constexpr std::size_t kMaxChannelBytes = 200;

// Only text is lowered, so prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

bool Fail(std::string& error, std::string_view url, const std::string& reason) {
  error = "'" + std::string(url) + "': " + reason;
  return false;
}

bool HostCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

// The text between the brackets of "[...]" as the resolver will read it.
bool Ipv6Literal(std::string_view text) {
  // inet_pton wants a terminated string, which a view need not be, hence the copy.
  in6_addr address{};
  return inet_pton(AF_INET6, std::string(text).c_str(), &address) == 1;
}

// "host[:port]" or "[IPv6][:port]": the host (an IPv6 one with its
// brackets, as the server list writes it) and what follows it.
bool SplitAuthority(std::string_view url, std::string_view authority, std::string_view& host,
                    std::string_view& afterHost, std::string& error) {
  if (authority.empty() || authority.front() != '[') {
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    // The colon stays in afterHost, so "host:" gives ":" and fails as an empty port, while "host"
    // gives nothing and keeps the default port.
    afterHost = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    if (host.empty()) return Fail(error, url, "no server name");
    for (char c : host) {
      if (!HostCharacter(c)) return Fail(error, url, "the server name holds '" + std::string(1, c) + "'");
    }
    return true;
  }
  const auto close = authority.find(']');
  if (close == std::string_view::npos) return Fail(error, url, "the IPv6 address has no closing ']'");
  host = authority.substr(0, close + 1);
  afterHost = authority.substr(close + 1);
  if (!afterHost.empty() && afterHost.front() != ':')
    return Fail(error, url, "only ':' and a port may follow the IPv6 address's ']'");
  // "[::1]" has 5 characters, so the 3 from index 1 are "::1". "[]" leaves an empty text, which is
  // refused.
  if (!Ipv6Literal(host.substr(1, host.size() - 2)))
    return Fail(error, url, "'" + std::string(host) + "' is not an IPv6 address");
  return true;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes decoded; false for a broken one.
bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Two characters must follow the '%': at i = 0 "%23" passes (2 < 3) and "%2" fails.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    // "%23" gives 2 * 16 + 3 = 35, which is '#'. The result is not decoded again, so "%2523" ends
    // as "%23".
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// A leading '+' asks for TLS, as in "+6697". It sets tls before the number is checked, so after a
// failure the caller must drop out, as ParseIrcUrl does with its local one.
bool ParsePort(std::string_view text, IrcUrl& out) {
  if (!text.empty() && text.front() == '+') {
    out.tls = true;
    text.remove_prefix(1);
  }
  int port = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars stops at the first character that does not fit, so ptr must reach the end to refuse
  // "6667x". It takes a minus sign, which the lower bound catches.
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || port < 1 || port > 65535)
    return false;
  out.port = port;
  return true;
}

// Blanks, commas and control characters end a channel name on the wire.
bool ChannelCharacters(std::string_view name) {
  for (char c : name) {
    // Without the cast, a signed char would make UTF-8 bytes negative and get them refused as
    // control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == ' ' || c == ',') return false;
  }
  return true;
}

bool ParseTarget(std::string_view url, std::string_view path, IrcUrl& out, std::string& error) {
  // The query goes first, so that a comma in it does not start the flags. Both cuts come before
  // Unescape: "%3F" stays part of the name, and "%2C" becomes a comma that ChannelCharacters
  // refuses.
  if (const auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
  std::string_view flags;
  if (const auto comma = path.find(','); comma != std::string_view::npos) {
    flags = path.substr(comma + 1);
    path = path.substr(0, comma);
  }
  if (flags.find("isnick") != std::string_view::npos)
    return Fail(error, url, "a nick cannot be opened, only a channel");
  std::string name;
  if (!Unescape(path, name)) return Fail(error, url, "a broken %-escape in the channel name");
  // An address without a channel is valid and names just the server.
  if (name.empty()) return true;
  if (name.size() > kMaxChannelBytes) return Fail(error, url, "the channel name is too long");
  if (!ChannelCharacters(name))
    return Fail(error, url, "the channel name holds a blank, comma or control character");
  // Anything but 0 means the first character is no channel prefix: "zorby" becomes "#zorby",
  // "&zorby" stays. A size of 1 afterwards can only be a bare prefix.
  if (name.find_first_of("#&+!") != 0) name.insert(name.begin(), '#');
  if (name.size() == 1) return Fail(error, url, "the channel has no name");
  out.channel = std::move(name);
  return true;
}

}  // namespace

bool IsIrcUrl(std::string_view text) {
  return StartsWithNoCase(text, "irc://") || StartsWithNoCase(text, "ircs://");
}

std::string FormatIrcUrl(const IrcUrl& url) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string text = url.tls ? "ircs://" : "irc://";
  text += url.host + ":" + std::to_string(url.port);
  if (url.channel.empty()) return text;
  text += '/';
  for (char c : url.channel) {
    const auto u = static_cast<unsigned char>(c);
    // Escaping all but ASCII letters and digits keeps '?', ',' and '%' in a name from being read
    // as address syntax; '#' (0x23) becomes "%23".
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
      text += c;
    } else {
      text += '%';
      text += kHex[u >> 4];
      text += kHex[u & 0x0F];
    }
  }
  return text;
}

bool ParseIrcUrl(std::string_view text, IrcUrl& out, std::string& error) {
  IrcUrl url;
  std::string_view rest = text;
  if (StartsWithNoCase(rest, "ircs://")) {
    url.tls = true;
    url.port = IrcUrl::kDefaultTlsPort;
    rest.remove_prefix(7);
  } else if (StartsWithNoCase(rest, "irc://")) {
    rest.remove_prefix(6);
  } else {
    return Fail(error, text, "not an irc:// or ircs:// address");
  }
  const auto slash = rest.find('/');
  const std::string_view authority = rest.substr(0, slash);
  const std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  if (authority.find('@') != std::string_view::npos)
    return Fail(error, text, "a user name or password in the address is not supported");
  std::string_view host;
  std::string_view afterHost;
  if (!SplitAuthority(text, authority, host, afterHost, error)) return false;
  url.host = std::string(host);
  // SplitAuthority leaves afterHost empty or starting with ':', so substr(1) is the bare port. An
  // explicit port replaces the scheme's default but leaves its TLS on.
  if (!afterHost.empty() && !ParsePort(afterHost.substr(1), url))
    return Fail(error, text, "the port is not a number from 1 to 65535");
  if (!ParseTarget(text, path, url, error)) return false;
  out = std::move(url);
  return true;
}

}  // namespace platform
