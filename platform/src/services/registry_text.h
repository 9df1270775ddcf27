// The text form of the settings store ("registry.txt"):
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Larkspire\Zorby]
//   class="aaa"
//   "nick"=sz(128):"zorby42"        text, zero-padded to 128 bytes
//   "fullname"=sz:"Larkspire Zorby"  text and its terminator
//   "server"=dword:00000000
//   "kolory"=hex:ff,e9,d9,00
//   "other"=hex(7):61,00,00,00       any other type or shape, by number
// Text escapes: \\ \" \n \r \t and \uXXXX for other control characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"
#include "services/registry_tree.h"

namespace platform::reg {

std::string Serialize(const Tree& tree);

// Reads what it can; each line it cannot read is skipped and described in
// problems (with its line number).
Tree Parse(std::string_view text, std::vector<std::u16string>& problems);

}  // namespace platform::reg
