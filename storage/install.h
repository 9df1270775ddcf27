// The installation that the handheld's setup program made, done on Linux by
// the first start: the application key with "InstallDir", the settings key
// with "dictpath", and the shipped read-only files copied into the data
// folder ("servers.txt", the event sounds, "help/help.html").
#pragma once

#include <string>
#include <string_view>

// Does nothing when "InstallDir" is set already. Returns 1.
int EnsureInstallation();

// The folder the shipped files come from, ending with a separator, or empty
// when none is found. The first folder holding "servers.txt" of:
//  1. <folder of the executable>/../share/zorby  (an installed program)
//  2. <source tree>/resources                    (a program run from its build)
std::u16string FindShippedFilesDir();

// Copies every shipped file that installDir lacks; a file the share folder
// lacks is reported and skipped. Existing files are never replaced.
// "servers.txt" holds passwords: it is made readable by its owner only.
int CopyShippedFiles(std::u16string_view shareDir, std::u16string_view installDir);
