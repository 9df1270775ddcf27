// Cutting received text into lines, the four-token message, the dispatcher.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// The receive buffer's room (2048 with its terminator): the longest line
// processed whole. Longer lines are cut to it, their rest dropped.
constexpr std::size_t kMaxLineChars = 2047;

int przetwarzaj(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
                std::u16string& buffer);
// A new connection: no over-long line is being skipped.
void ResetFraming();
void obetnij_spacje(std::u16string& line);
// Builds the current message; returns the token count (0 to 4).
int tworz_odpowiedz(std::u16string_view line);
// Token n of the current message; empty for n at or beyond the count.
std::u16string_view pobierz_token(int n);
void usun_odpowiedz(int count);
int obsluz_odpowiedz(platform::HWND hwndTab, platform::HWND hwndText, platform::HWND hwndEdit, int socket,
                     int count);
// Splits at the first separator: head gets the part before it, the result is the rest.
std::u16string_view podziel_przy(std::u16string& head, std::u16string_view text, char16_t separator);
std::u16string_view podziel_prefiks(std::u16string& nick, std::u16string_view prefix);
std::u16string_view podziel_adres(std::u16string& user, std::u16string_view address);
