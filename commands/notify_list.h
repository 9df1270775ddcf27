// The notify list: the nicks of the "notify" setting, polled with ISON on
// timer 1, and a status line each time one of them comes or goes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/app_state.h"
#include "platform/types.h"

// A nick is kept (and compared) by at most this many characters.
inline constexpr std::size_t kNotifyNickChars = 63;
// Bytes of one ISON line before its line end: a longer line is refused by
// servers, some of which drop the connection for it.
inline constexpr std::size_t kIsonLineBytes = 510;

struct NotifyNode {
  std::u16string nick;
  bool online = false;
};
using NotifyList = std::vector<NotifyNode>;

// NotifyList_Create: one offline node per blank-separated nick of text, in
// order; the nick after the last blank counts too, empty runs do not.
NotifyList NotifyList_Create(std::u16string_view text);
// NotifyList_Delete: the notify state emptied.
void NotifyList_Delete();
// NotifyList_Load: the notify state built anew from "notify", every nick
// offline.
void NotifyList_Load();
// NotifyList_Reset: every nick of the notify state offline, so that the
// next poll announces again those still online.
void NotifyList_Reset();
// What the connection's drop does to the list: every nick offline, and no
// reply is awaited any more, typed or polled.
void NotifyList_ConnectionDropped();
// NotifyList_SendIson: "ISON " + the stored "notify" value; a list too long
// for one line goes out as several, whose replies are compared together.
int NotifyList_SendIson(int socket);
// NotifyList_Find: true when nick is in list (letter case ignored); nick
// then takes the list's spelling.
bool NotifyList_Find(const NotifyList& list, std::u16string& nick);
// NotifyList_Compare: an ISON reply's nicks against the notify state; a
// status line for every change, and "/whois nick" for each arrival when
// "not_whois" is on.
int NotifyList_Compare(platform::HWND hwndTab, std::u16string_view replyNicks, int socket);
// One tick of timer 1 while connected: the count toward the next poll, and
// the poll when it is due, polling is on and nothing holds it back.
void NotifyList_Tick(AppState& app);

// The notify state as it stands.
const NotifyList& NotifyState();
