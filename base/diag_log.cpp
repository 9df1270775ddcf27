// The loggers: an entry per failed platform call while "debug" is 1.
#include "base/diag_log.h"

#include <cstdio>
#include <string>

#include "base/diag_entry.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/textconv.h"

using namespace platform;

int LogError(std::u16string_view call, std::u16string_view caller) {
  // Taken before DebugLogOn, so that nothing the settings lookup does can replace the code. A code
  // of 0 still gets an entry here, unlike in LogErrorCode.
  const DWORD code = GetLastError();
  if (!DebugLogOn()) return 1;
  WriteLogEntry(code, call, caller);
  return 1;
}

int LogRegistryError(long code, std::u16string_view call, std::u16string_view caller) {
  return LogErrorCode(static_cast<DWORD>(code), call, caller);
}

int LogErrorCode(DWORD code, std::u16string_view call, std::u16string_view caller) {
  if (code == 0 || !DebugLogOn()) return 1;
  WriteLogEntry(code, call, caller);
  return 1;
}

int LogProblem(DWORD code, std::u16string_view call, std::u16string_view caller) {
  // Printed even when code is 0 or "debug" is off; only the log entry depends on those, through
  // LogErrorCode.
  std::fprintf(stderr, "zorby: %s: %s (%s)\n", ToUtf8(caller).c_str(), ToUtf8(call).c_str(),
               ToUtf8(GetErrorMessageText(code)).c_str());
  return LogErrorCode(code, call, caller);
}

void ConnectRegistryDiagnostics() {
  SetRegistryDiagnosticSink([](const std::u16string& text) {
    std::fprintf(stderr, "zorby: %s\n", ToUtf8(text).c_str());
    // ERROR_BADDB is not 0, so the zero test in LogErrorCode lets these reports through; the
    // report's text takes the place of the call.
    LogErrorCode(ERROR_BADDB, text, u"registry");
  });
}
