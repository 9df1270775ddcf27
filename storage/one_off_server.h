// A server to connect to that is not in "servers.txt": an irc:// link the
// user did not want kept. It stands in for the list's selection until
// "server" changes (another server picked in the settings) or it is cleared.
#pragma once

#include <string>

void SetOneOffServer(std::string host, int port);
void ClearOneOffServer();
// True with its host and port while it stands.
bool OneOffServer(std::string& host, int& port);
