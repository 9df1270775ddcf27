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

int przetwarzaj(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
                std::u16string& buffer);
// A new connection: no over-long line is being skipped.
void ResetFraming();
// Builds the current message; returns the token count (0 to 4).
int tworz_odpowiedz(std::u16string_view line);
// Token n of the current message; empty for n at or beyond the count.
std::u16string_view pobierz_token(int n);
void usun_odpowiedz(int count);
int obsluz_odpowiedz(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
                     int count);
