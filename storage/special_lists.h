// The ignore, highlight and notify lists: entries each followed by one
// blank, matched whole without regard to letter case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// Every read and write of a list value uses this data length: 1000
// characters and the terminator.
inline constexpr platform::DWORD kSpecialListBytes = 2002;
inline constexpr std::size_t kSpecialListMaxChars = 1000;

// RegSpListSzukaj (search a list): the zero-based position of the first
// entry equal to `entry`, or -1. Text after the last blank is not an entry.
int RegSpListSzukaj(std::u16string_view entry, std::u16string_view listText);
// RegSpListSprawdz (check a list): -1 when flagName is not empty and the
// flag reads 0; otherwise the position of entry in the list value listName
// (-1 when absent).
int RegSpListSprawdz(std::u16string_view entry, std::u16string_view flagName, std::u16string_view listName);
// RegSpListDodaj (add to a list): switches the ignore list on, then appends
// entry and a blank unless it is listed already or the list would pass 1000
// characters. Returns 1.
int RegSpListDodaj(std::u16string_view entry, std::u16string_view listName);
// RegSpListUsun (remove from a list): the first entry equal to `entry`, with
// its blank. Returns 1.
int RegSpListUsun(std::u16string_view entry, std::u16string_view listName);
