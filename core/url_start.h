// A start from an irc:// or ircs:// link (the desktop passes a clicked one):
// connect to its server and join its channel.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/irc_url.h"
#include "platform/types.h"

// The timer that waits for the server to accept the client before the join,
// and the one that waits for the connection in use to end before a handed
// link connects (after the instance timer, 5, and the send queue's, 6).
constexpr platform::UINT_PTR TIMER_URLJOIN = 7;
constexpr platform::UINT_PTR TIMER_URLCONNECT = 8;
constexpr platform::UINT kUrlJoinPollMs = 250;

// The link among the program's arguments, already checked by the command line.
std::optional<platform::IrcUrl> FindStartUrl(const std::vector<std::u16string>& args);
// Picks the server: one of the list as it is, or a new one kept in the list
// only when the user says so (else used for this session alone); then
// starts the connection and joins the channel once the server has taken the
// client's nick. A TLS link picks and keeps its port as "+port".
void StartFromUrl(platform::HWND hwndMain, const platform::IrcUrl& url);
// A link a later start handed to this running client. Connected to its
// server already, the client only joins the channel; connected elsewhere, it
// disconnects first; then it goes on as StartFromUrl.
void OpenHandedUrl(platform::HWND hwndMain, const platform::IrcUrl& url);
