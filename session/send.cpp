// The send path every outbound line takes, and what a failed socket call
// does: it is logged like any other, and the connection ends with the abort
// line in the status tab.
//
// A text handed here is one line: a CR, LF or NUL inside it is sent as a
// blank, so no text (a pasted one, a nick from the settings, a reason typed
// by the user) can end the line early and slip a second command to the server.
#include <string>

#include "base/app_state.h"
#include "base/diag_entry.h"
#include "base/diag_log.h"
#include "display/pipeline.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "session/connection.h"

using namespace platform;

// --- Sending a line ---

namespace {

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

std::u16string OneLine(std::u16string_view text) {
  std::u16string line(text);
  for (char16_t& c : line) {
    if (c == u'\r' || c == u'\n' || c == u'\0') c = u' ';
  }
  return line;
}

// The whole of bytes, however many sends it takes; the byte count or SOCKET_ERROR.
int SendAll(int socket, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const int n = platform::send(socket, bytes.data() + sent, static_cast<int>(bytes.size() - sent), 0);
    if (n == SOCKET_ERROR) return SOCKET_ERROR;
    sent += static_cast<std::size_t>(n);
  }
  return static_cast<int>(sent);
}

}  // namespace

int wys(int socket, std::u16string_view text) {
  const std::u16string line = OneLine(text);
  std::size_t pos = 0;
  while (line.size() - pos >= static_cast<std::size_t>(kSendPieceChars)) {
    std::size_t length = kSendPieceChars;
    // A character of two units stays whole in the next piece.
    if (IsHighSurrogate(line[pos + length - 1])) --length;
    if (SendAll(socket, ToUtf8(std::u16string_view(line).substr(pos, length))) == SOCKET_ERROR) {
      LogSocketError(u"send", u"wys");
      return SOCKET_ERROR;
    }
    pos += length;
  }
  const int result = SendAll(socket, ToUtf8(std::u16string_view(line).substr(pos)) + '\n');
  if (result == SOCKET_ERROR) LogSocketError(u"send2", u"wys");
  return result;
}

int wyslij_linie(int socket, std::u16string_view text) {
  if (!text.empty()) wys(socket, text);
  return 1;
}

// --- Socket failures ---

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
