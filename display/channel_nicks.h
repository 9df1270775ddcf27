// The current channel's nicks that the suggestion window offers first.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// The nicks of the current tab's user list that begin with typed, letter
// case ignored and "@"/"+" dropped, in the list's order, at most maximum.
// None in the status and query tabs.
std::vector<std::u16string> CurrentChannelNicks(platform::HWND hwndTab, std::u16string_view typed,
                                                int maximum);
