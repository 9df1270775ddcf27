// Executing one slash-command line, and the trailing-parameter placement.
#include <string>

#include "commands/commands.h"
#include "session/connection.h"

std::u16string czytaj_komende(std::u16string_view line) {
  return std::u16string(line.substr(0, line.find(u' ')));
}

int ParsujKomende(platform::HWND hwndTab, std::u16string_view line, std::u16string_view tabName, int socket) {
  const std::u16string command = czytaj_komende(line);
  if (socket == -1) {
    brak_polaczenia(hwndTab, command);
    return 0;
  }
  // Teaching the line to the dictionary ("whspteach") belongs to the word
  // completion, which is not built yet.
  return wyslij_zapytanie(hwndTab, socket, command, tabName, line);
}

std::u16string TrailingLine(std::u16string_view line, int n) {
  if (!line.empty() && line.front() == u'/') line.remove_prefix(1);
  std::u16string out(line);
  if (n <= 0) return out;
  int runs = 0;
  std::size_t i = 0;
  while (i < out.size()) {
    if (out[i] != u' ') {
      ++i;
      continue;
    }
    while (i < out.size() && out[i] == u' ') ++i;
    if (++runs == n) {
      out.insert(i, 1, u':');
      return out;
    }
  }
  return out;
}

int wyslij_komende(int socket, std::u16string_view line, int n) {
  return wyslij_linie(socket, TrailingLine(line, n));
}

bool& ManualIson() {
  static bool manual = false;
  return manual;
}
