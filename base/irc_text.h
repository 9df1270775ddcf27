// Cutting IRC text at its separators, for every layer that reads or builds
// IRC lines (the login, the typed commands, the inbound handlers).
#pragma once

#include <string>
#include <string_view>

// The byte that opens and closes a CTCP body.
constexpr char16_t kCtcpMark = u'\x01';

// obetnij_spacje (trim the blanks): drops the blanks at the end of a line.
void obetnij_spacje(std::u16string& line);
// podziel_przy (split at): head gets the part before the first separator,
// the result is the rest (empty when there is no separator).
std::u16string_view podziel_przy(std::u16string& head, std::u16string_view text, char16_t separator);
// podziel_prefiks (split the prefix): nick!user@host gives the nick into
// nick and the result user@host; a server name is all nick.
std::u16string_view podziel_prefiks(std::u16string& nick, std::u16string_view prefix);
// podziel_adres (split the address): user@host gives the user into user
// and the result the host.
std::u16string_view podziel_adres(std::u16string& user, std::u16string_view address);
