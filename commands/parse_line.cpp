// Enter in the input line: a message to the current conversation, or a
// slash command; executing one slash-command line (also the lines menus,
// prompts and numeric handlers build).
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/irc_text.h"
#include "base/prompt_answers.h"
#include "commands/commands.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "session/connection.h"
#include "session/send_queue.h"
#include "whisper/dictionary.h"

using namespace platform;

namespace {

// Room the drop-down list of the history gets below the input line.
constexpr int kHistoryDropHeight = 100;

// Length is the caller's count without the terminator, hence the one extra unit: a text of 5 needs
// a buffer of 6. The text is copied out before the control is emptied.
std::u16string TakeInput(HWND hwndEdit, int length) {
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1, u'\0');
  GetWindowText(hwndEdit, buffer.data(), length + 1);
  std::u16string text(buffer.data());
  obetnij_spacje(text);
  if (!SetWindowText(hwndEdit, u"")) LogError(u"SetWindowText", u"parsuj");
  return text;
}

// The edit control's parent is taken to be the history's combo box; without a parent nothing is
// recorded.
void AddToHistory(HWND hwndEdit, const std::u16string& text) {
  HWND combo = GetParent(hwndEdit);
  if (!combo) return;
  // Only an empty history triggers the resize, or every line sent would add another
  // kHistoryDropHeight: a box 22 high becomes 122 once. GetWindowRect answers in screen
  // coordinates while MoveWindow wants the parent's, so the corner is converted first.
  if (SendMessage(combo, CB_GETCOUNT, 0, 0) == 0) {
    RECT r;
    if (GetWindowRect(combo, &r)) {
      POINT at{r.left, r.top};
      if (HWND parent = GetParent(combo)) ScreenToClient(parent, &at);
      if (!MoveWindow(combo, at.x, at.y, r.right - r.left, r.bottom - r.top + kHistoryDropHeight, FALSE)) {
        LogError(u"MoveWindow", u"parsuj");
      }
    }
  }
  // CB_ERR and CB_ERRSPACE are both negative, so one test catches either.
  if (SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) < 0) {
    LogError(u"CB_ADDSTRING", u"parsuj");
  }
}

}  // namespace

// Returns what ParsujKomende returned for a slash command, otherwise 0, whether or not a message
// was queued.
int parsuj(HWND hwndEdit, int socket, HWND hwndTab) {
  const int length = GetWindowTextLength(hwndEdit);
  if (length <= 0) return 0;
  const std::u16string tabName = pobierz_nazwebiez(hwndTab);
  const std::u16string text = TakeInput(hwndEdit, length);
  AddToHistory(hwndEdit, text);
  if (!text.empty() && text.front() == u'/') return ParsujKomende(hwndTab, text, tabName, socket);
  // Tab 0 is refused before the socket is looked at, so it gives this message even when
  // disconnected.
  if (TabCtrl_GetCurSel(hwndTab) == 0) {
    pokaz_blad(hwndTab, u"", u"*** You're not on a channel");
  } else if (socket == -1) {
    pokaz_blad(hwndTab, tabName, u"*** Not connected to server");
  } else {
    Input2Tab(hwndTab, tabName, App().registeredNick, text, u"<", u">", SlotColour(COL_NORMAL));
    QueueUserLine(socket, u"PRIVMSG " + tabName + u" :" + text);
  }
  return 0;
}

// One slash-command line, and the trailing-parameter placement.

std::u16string czytaj_komende(std::u16string_view line) {
  // Without a blank, find gives npos and substr takes the whole line. The slash stays: "/join #a"
  // gives "/join".
  return std::u16string(line.substr(0, line.find(u' ')));
}

// The socket test comes first, so a line typed while disconnected is never taught to the
// dictionary.
int ParsujKomende(platform::HWND hwndTab, std::u16string_view line, std::u16string_view tabName, int socket) {
  const std::u16string command = czytaj_komende(line);
  if (socket == -1) {
    brak_polaczenia(hwndTab, command);
    return 0;
  }
  TeachSentLine(line);
  return wyslij_zapytanie(hwndTab, socket, command, tabName, line);
}

// Counts runs of blanks, not single ones, and puts the colon after run n: "/topic #a new words"
// with n = 2 gives "topic #a :new words". With fewer than n runs the line only loses its slash.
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
  return QueueUserLine(socket, TrailingLine(line, n));
}

// Handed out by reference, so callers set the flag through the call; NotifyList_Tick sends no poll
// while it is true.
bool& ManualIson() {
  static bool manual = false;
  return manual;
}

// A command line built from a prompt's answer.

int SendCommand(platform::HWND hwndTab, int socket, std::u16string_view command, std::u16string_view first) {
  // Empty parts add no blank: "/join" with an empty first and the answer "#a" gives "/join #a".
  std::u16string line(command);
  if (!first.empty()) line.append(u" ").append(first);
  const std::u16string answer = TakePromptAnswer();
  if (!answer.empty()) line.append(u" ").append(answer);
  return ParsujKomende(hwndTab, line, first, socket);
}
