// What the message loop and the socket calls ask of the watched sockets
// (WSAAsyncSelect).
#pragma once

#include <vector>

#include "platform/window.h"

namespace platform::detail {

// The message for the first watched socket that is ready; with remove, its
// watch then waits for the next recv.
bool TakeSocketMessage(MSG* out, HWND filter, UINT min, UINT max, bool remove);
// The sockets a wait of this loop must end for: readable ones not yet told.
void ArmedSockets(HWND filter, UINT min, UINT max, std::vector<int>& out);
// recv was called: the socket's next readiness is told again.
void SocketReadCalled(int socket);
void ForgetSocketWatch(int socket);
void ForgetAllSocketWatches();
void ForgetSocketWatchesOf(HWND hwnd);

}  // namespace platform::detail
