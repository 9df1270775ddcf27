// Cutting IRC text at its separators, for every layer that reads or builds
// IRC lines (the login, the typed commands, the inbound handlers).
#pragma once

#include <string>
#include <string_view>

// The byte that opens and closes a CTCP body.
constexpr char16_t kCtcpMark = u'\x01';

// Drops the blanks at the end of a line (obetnij: trim).
void obetnij_spacje(std::u16string& line);
// Splits at the first separator (podziel: split): head gets the part before
// it, the result is the rest (empty when there is no separator).
std::u16string_view podziel_przy(std::u16string& head, std::u16string_view text, char16_t separator);
// nick!user@host: the nick into nick, the result user@host.
std::u16string_view podziel_prefiks(std::u16string& nick, std::u16string_view prefix);
// user@host: the user into user, the result the host.
std::u16string_view podziel_adres(std::u16string& user, std::u16string_view address);
