// The send queue: lines the user causes (typed, from a menu, a rejoin) go out
// as a burst of kSendBurstLines, then one every kSendIntervalMs, so that a
// paste of many lines cannot get the client thrown off for flooding. Lines
// the server must have at once (PING, PONG, QUIT and the login lines) pass
// it by. The pace follows GetTickCount, the backend's clock. It paces the
// connection polacz opened (ResetSendQueue); a line for any other socket
// goes out at once.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/types.h"

struct AppState;

constexpr int kSendBurstLines = 5;
constexpr platform::DWORD kSendIntervalMs = 2000;

// A line the user caused, for that socket: sent now while the burst allows
// and nothing waits before it, else queued for TIMER_SENDQUEUE. An empty text
// sends nothing. Returns 1, as wyslij_linie.
int QueueUserLine(int socket, std::u16string_view text);
// True for the lines that never wait: PING, PONG, QUIT, CAP, PASS, NICK, USER
// and AUTHENTICATE.
bool BypassesSendQueue(std::u16string_view text);
// TIMER_SENDQUEUE: sends what the pace allows and sets the timer for the rest.
void SendQueueTick(AppState& app);
// The lines still waiting.
std::size_t QueuedLineCount();
// The link is gone: the waiting lines are dropped, and the status tab says
// how many when there were any. Returns the count.
int DropSendQueue(platform::HWND hwndTab);
// The socket closes: what waits for it goes without a word.
void ForgetSendQueue(int socket);
// A new connection's socket: it starts with a full burst and nothing waiting.
void ResetSendQueue(int socket);
