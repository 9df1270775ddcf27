// Whole files read through the platform's file calls.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/types.h"

// Reads at most limit bytes of the file into out. Each failing call is
// reported with LogError under its own name and caller; false when the file
// cannot be opened. disposition and flags go to CreateFile (OPEN_ALWAYS
// creates a missing file).
bool ReadWholeFile(std::u16string_view path, platform::DWORD disposition, platform::DWORD flags,
                   std::size_t limit, std::u16string_view caller, std::string& out);
