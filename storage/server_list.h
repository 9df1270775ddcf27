// "servers.txt": the server list and the port-list syntax.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ServerRecord {
  std::u16string network;   // at most 63 characters
  std::u16string server;    // at most 127
  std::u16string ports;     // at most 63
  std::u16string password;  // at most 63
};

// The list in file order (the end record of the file format is implicit).
using ServerList = std::vector<ServerRecord>;

// Reads "servers.txt" (creating an empty one when missing); false when it
// cannot be opened.
bool SrvCzytajPlik(ServerList& out);
ServerList SrvTworzListe(std::string_view fileText);
// Rewrites "servers.txt" atomically, readable by its owner only.
bool SrvZapiszPlik(const ServerList& list);
std::vector<int> SrvTworzTbPortow(std::u16string_view portList);
// A port drawn at random, or -1 when the list holds none.
int SrvLosujPort(std::u16string_view portList);
// Host and port of the server selected by "server"; false when none.
bool SrvConnectionData(std::string& host, int& port);
