// "servers.txt": the server list and the port-list syntax.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A record's room per field, in UTF-16 units; a longer field of the file is cut.
inline constexpr std::size_t kNetworkChars = 63;
inline constexpr std::size_t kServerChars = 127;
inline constexpr std::size_t kPortsChars = 63;
inline constexpr std::size_t kPasswordChars = 63;

// One server of the list, a line of the file.
struct ServerRecord {
  std::u16string network;
  std::u16string server;
  std::u16string ports;
  std::u16string password;

  bool operator==(const ServerRecord&) const = default;
};

// The list in file order (the end record of the file format is implicit).
using ServerList = std::vector<ServerRecord>;

// SrvCzytajPlik (read the file): reads "servers.txt" (creating an empty one,
// readable by its owner only, when missing); false when it cannot be opened.
bool SrvCzytajPlik(ServerList& out);
// SrvTworzListe (build the list): one record per line "network TAB server
// TAB ports TAB password". Lines end in CR LF; a lone LF, and a last line
// without its line end, are read too. A line without the TABs of network,
// server and ports is skipped, a missing password is empty, further TABs
// belong to the password; each is reported to the diagnostic log.
ServerList SrvTworzListe(std::string_view fileText);
// SrvTekstListy (the list's text): the file's text for the list. TAB, CR and
// LF inside a field, which would break the line apart, are written as blanks
// (a TAB in the password stays).
std::string SrvTekstListy(const ServerList& list);
// SrvZapiszPlik (save the file): rewrites "servers.txt" atomically, readable
// by its owner only.
bool SrvZapiszPlik(const ServerList& list);
// SrvTworzTbPortow (build the port table): "1,5-7" gives 1 5 6 7: items by
// ",", a range adds its ports when the first is below the second, any other
// item its decimal value (0 without digits).
std::vector<int> SrvTworzTbPortow(std::u16string_view portList);
// SrvLosujPort (draw a port): one of the list's ports from 1 to 65535 at
// random, or -1 when the list holds none of them.
int SrvLosujPort(std::u16string_view portList);
// Host and port of the server selected by "server"; false when none, or
// when its port list names no port from 1 to 65535.
bool SrvConnectionData(std::string& host, int& port);

// A port of a list and whether it asks for TLS: an item written with a "+"
// ("+6697", "+6697-6699") does. The lists above read such an item as 0.
struct PortItem {
  int port = 0;
  bool tls = false;
  bool operator==(const PortItem&) const = default;
};
// The port table with the TLS marks; plain items as SrvTworzTbPortow has them.
std::vector<PortItem> SrvTworzTbPortowTls(std::u16string_view portList);
// A port drawn from every item, marked or not; port -1 when there is none.
PortItem SrvLosujPortTls(std::u16string_view portList);
// SrvConnectionData drawing from marked items too; tls tells how to connect.
bool SrvConnectionData(std::string& host, int& port, bool& tls);
