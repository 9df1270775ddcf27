// Cutting received text into lines, the four-token message, the dispatcher.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/irc_text.h"
#include "platform/types.h"

// The receive buffer's room (2048 with its terminator): the longest line
// processed whole. Longer lines are cut to it, their rest dropped.
constexpr std::size_t kMaxLineChars = 2047;

// A line is split into at most this many tokens; the last takes the rest.
constexpr int kMaxTokens = 4;

// Token slots of the current message. A line with a prefix,
//   ":prefix COMMAND target :rest of the line"
// puts the prefix in 0, the command in 1, its first parameter in 2 and
// everything after that in 3. A line without a prefix starts one slot early:
//   "PING :x"                              the command in 0, its argument in 1
//   "ERROR :Closing Link: host (reason)"   the command in 0, "Closing" in 1,
//                                          "Link:" in 2, the rest in 3
constexpr int kPrefix = 0;
constexpr int kCommand = 1;
constexpr int kTarget = 2;
constexpr int kRest = 3;
constexpr int kBareCommand = 0;
constexpr int kBareArgument = 1;  // the argument, or its first word
constexpr int kBareNextWord = 2;  // the argument's second word

// przetwarzaj (process): cuts every complete line off the buffer and
// dispatches it; the incomplete tail stays. 1 when the buffer was used up.
int przetwarzaj(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
                std::u16string& buffer);
// A new connection: no over-long line is being skipped.
void ResetFraming();
// tworz_odpowiedz (build the message): splits a line into the current
// message; returns the token count (0 to kMaxTokens).
int tworz_odpowiedz(std::u16string_view line);
// pobierz_token (get a token): token n of the current message, one of the
// slots above; empty for n at or beyond the count.
std::u16string_view pobierz_token(int n);
// usun_odpowiedz (drop the message): empties the current message.
void usun_odpowiedz(int count);
// obsluz_odpowiedz (handle the message): the dispatcher; runs the handler
// of the current message's route. Returns 1.
int obsluz_odpowiedz(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
                     int count);
