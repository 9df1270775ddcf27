// Cuts the received text into lines and dispatches each one.
#include <string>

#include "protocol/framing.h"

using namespace platform;

namespace {
bool g_inFraming = false;  // a modal dialog inside a handler must not re-enter
}

int przetwarzaj(HWND hwndTab, HWND hwndText, HWND hwndEdit, int socket, std::u16string& buffer) {
  if (buffer.empty()) return 1;
  if (g_inFraming) return 0;
  g_inFraming = true;
  size_t start = 0;
  while (start < buffer.size()) {
    size_t lf = buffer.find(u'\n', start);
    if (lf == std::u16string::npos) break;
    size_t end = lf;
    if (end > start && buffer[end - 1] == u'\r') --end;
    std::u16string line = buffer.substr(start, end - start);
    start = lf + 1;
    obetnij_spacje(line);
    int count = tworz_odpowiedz(line);
    obsluz_odpowiedz(hwndTab, hwndText, hwndEdit, socket, count);
    usun_odpowiedz(count);
  }
  buffer.erase(0, start);
  g_inFraming = false;
  return buffer.empty() ? 1 : 0;
}
