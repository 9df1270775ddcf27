// What the handlers read from the current message's prefix and settings.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// The longest nick taken from a prefix.
constexpr std::size_t kNickMax = 255;

// The prefix of the current message (token 0) cut into the nick and the
// user@host after its "!" ("@host" for nick@host, empty for a server name).
struct Sender {
  std::u16string nick;
  std::u16string address;
};
Sender CurrentSender();

// " (" + user@host + ")" when "show_adr" is exactly 1, else nothing.
std::u16string ShownAddress(const Sender& sender);

// True for the client's own registered nick (letter case ignored); an empty
// nick is nobody's.
bool IsOwnNick(std::u16string_view nick);

// A setting read at the moment of use, tested the two ways settings are.
bool SettingIsOne(std::u16string_view name);
bool SettingIsZero(std::u16string_view name);
