// TLS on the connection's socket: the handshake within the connect's time,
// the certificate checked, and the user asked about one the system does not
// trust.
#pragma once

#include <string_view>

#include "platform/types.h"

// Starts TLS on the connected socket s for host:port, within timeoutMs.
// True when the connection may go on: the certificate verified, or it is the
// one the user trusted for this server (now, when asked, or before). Else
// one "*** TLS: ..." line in the status tab says why, and false.
bool TlsPolacz(platform::HWND hwndTab, int s, std::string_view host, int port, int timeoutMs);

// Certificates the user declined are not asked about again while the
// program runs (a reconnection would ask every few seconds); this forgets them.
void ForgetDeclinedCertificates();
