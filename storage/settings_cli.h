// Settings from the command line, for scripts and tests:
//   zorby --home DIR --set NAME=VALUE --get NAME
// Both options may repeat; they run in the order given, after the first-start
// defaults, so that --get works on a fresh home. A DWORD value takes a
// decimal or 0x-hexadecimal number, a string value any text, "kolory" one to
// 24 colours 0x00BBGGRR separated by commas. --get prints the value alone on
// its line.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The exit status: 0 done; 2 an unknown name or a bad value (nothing is
// written then); 1 a value that could not be written or is not set. -1 when
// args hold no settings command.
int RunSettingsCommand(const std::vector<std::u16string>& args);
int RunSettingsCommand(const std::vector<std::u16string>& args, std::ostream& out, std::ostream& err);
