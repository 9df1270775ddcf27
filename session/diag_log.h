// The diagnostic log "errors.log" and the two stamp formatters.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// Reports a failed platform call that set the last error. Writes only when
// "debug" is exactly 1.
int LogError(std::u16string_view call, std::u16string_view caller);
// Reports a registry call's result code; code 0 is never reported.
int LogRegistryError(long code, std::u16string_view call, std::u16string_view caller);
// Reports a failed socket call; a non-zero code also shows the abort line in
// the status tab and drops the connection.
int LogSocketError(std::u16string_view call, std::u16string_view caller);
// "*** [code] Software caused connection abort" in the status tab; connected = 0.
int ShowSocketAbort(platform::DWORD code);

// "[HH:MM] "
std::u16string CzasStempel();
// "[YYYY.M.D][HH:MM] "
std::u16string DataStempel();

// The byte every byte of "errors.log" is exclusive-or'ed with.
constexpr unsigned char kErrorLogScramble = 0x5A;
