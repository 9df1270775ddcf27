// irc:// and ircs:// addresses, as a desktop passes a clicked link:
//   irc://host[:port][/channel[,flags]]   ircs://... or a port "+6697" ask for TLS
// where host may be an IPv6 literal in brackets: irc://[::1]:6667/#chan
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct IrcUrl {
  static constexpr int kDefaultPort = 6667;
  static constexpr int kDefaultTlsPort = 6697;

  std::string host;  // an IPv6 literal keeps its brackets: "[::1]"
  int port = kDefaultPort;
  std::string channel;  // UTF-8, with its "#" (or other prefix); empty: none
  bool tls = false;
};

// An argument that names one of the two schemes (any case), good or bad.
bool IsIrcUrl(std::string_view text);
// False with a one-line reason for an address that cannot be used.
bool ParseIrcUrl(std::string_view text, IrcUrl& out, std::string& error);
// The address back as text that ParseIrcUrl reads as the same one: every
// byte of the channel but letters and digits %-escaped, so the text holds no
// blank or line end.
std::string FormatIrcUrl(const IrcUrl& url);

}  // namespace platform
