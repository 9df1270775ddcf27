// Socket failures: logged like any other, and the connection ends with the
// abort line in the status tab.
#include <string>

#include "base/app_state.h"
#include "display/pipeline.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "base/diag_entry.h"
#include "base/diag_log.h"
#include "session/connection.h"

using namespace platform;

int LogSocketError(std::u16string_view call, std::u16string_view caller) {
  const DWORD code = static_cast<DWORD>(WSAGetLastError());
  if (DebugLogOn()) WriteLogEntry(code, call, caller);
  if (code != 0) ShowSocketAbort(code);
  // A second report of the same failure then logs 0 and shows nothing.
  WSASetLastError(0);
  return 1;
}

int ShowSocketAbort(DWORD code) {
  std::u16string text = u"*** [";
  for (char c : std::to_string(code)) text.push_back(static_cast<char16_t>(c));
  text += u"] Software caused connection abort";
  AppState& app = App();
  HWND tab = GetDlgItem(app.hwndMain, ID_TABCONTROL);
  RIDodajLinie(tab, u"", text, app.colours[COL_INFO]);
  app.connected = 0;
  return 0;
}
