// A server to connect to that is not in "servers.txt": an irc:// link the
// user did not want kept. It stands in for the list's selection until
// "server" changes (another server picked in the settings) or it is cleared.
#pragma once

#include <string>

// ports in the list's syntax, so that "+6697" asks for TLS as a listed one does.
void SetOneOffServer(std::string host, std::u16string ports);
void ClearOneOffServer();
// True with its host, a port drawn from its list and whether that port asks
// for TLS, while it stands.
bool OneOffServer(std::string& host, int& port, bool& tls);
// The same for a caller that cannot connect with TLS: the port without its mark.
bool OneOffServer(std::string& host, int& port);
