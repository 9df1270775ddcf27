// The inbound handlers the dispatcher routes to. They read the tokens of the
// current message with pobierz_token while they run.
#pragma once

#include "platform/types.h"

// Membership events.
int reply_JOIN(platform::HWND hwndTab, platform::HWND hwndText);
int reply_PART(platform::HWND hwndTab, platform::HWND hwndText);
int reply_NICK(platform::HWND hwndTab);
int reply_Disconnected(platform::HWND hwndTab, platform::HWND hwndText);
int reply_QUIT(platform::HWND hwndTab, platform::HWND hwndText, int count);
int reply_KICK(platform::HWND hwndTab, platform::HWND hwndText, int socket);
int reply_PING(platform::HWND hwndTab, int socket);
// Modes, topics and invites.
int reply_TOPIC(platform::HWND hwndTab, platform::HWND hwndText);
int reply_INVITE(platform::HWND hwndTab, platform::HWND hwndText);
int reply_MODE(platform::HWND hwndTab, platform::HWND hwndText, int socket);
// Messages, notices and CTCP.
int reply_NOTICE(platform::HWND hwndTab, platform::HWND hwndText);
int reply_PRIVMSG(platform::HWND hwndTab);
int Parsuj_CTCP(platform::HWND hwndTab, int socket);
// Numeric replies.
int reply_Numeric(platform::HWND hwndTab, platform::HWND hwndEdit, int socket);
