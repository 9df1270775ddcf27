// Writing one entry of "errors.log", shared by the loggers.
#pragma once

#include <string_view>

#include "platform/types.h"

// "debug" is exactly 1.
bool DebugLogOn();
// Appends the entry for code, whatever "debug" is, then clears the last error.
void WriteLogEntry(platform::DWORD code, std::u16string_view call, std::u16string_view caller);
