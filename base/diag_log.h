// The diagnostic log "errors.log" and the two stamp formatters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/timefn.h"
#include "platform/types.h"

// Reports a failed platform call that set the last error. Writes only when
// "debug" is exactly 1.
int LogError(std::u16string_view call, std::u16string_view caller);
// Reports a registry call's result code; code 0 is never reported.
int LogRegistryError(long code, std::u16string_view call, std::u16string_view caller);

// Reports a failure whose code the caller holds: an entry when "debug" is 1
// and code is not 0.
int LogErrorCode(platform::DWORD code, std::u16string_view call, std::u16string_view caller);
// A problem the user hears of even without the log (a damaged or missing
// file): one line on stderr, and an entry as LogErrorCode writes it.
int LogProblem(platform::DWORD code, std::u16string_view call, std::u16string_view caller);
// Sends the settings store's own reports (unreadable lines, failed saves) to
// stderr and, as entries with the code ERROR_BADDB, to the log.
void ConnectRegistryDiagnostics();

// CzasStempel (time stamp): "[HH:MM] ", local time.
std::u16string CzasStempel();
std::u16string CzasStempel(const platform::SYSTEMTIME& time);
// DataStempel (date stamp): "[YYYY.M.D][HH:MM] ", local time.
std::u16string DataStempel();
std::u16string DataStempel(const platform::SYSTEMTIME& time);

// The byte every byte of "errors.log" is exclusive-or'ed with.
constexpr unsigned char kErrorLogScramble = 0x5A;
// The entry up to the system's text is built in at most this many
// characters; longer text is cut.
constexpr std::size_t kErrorLogHeadChars = 255;
