// Enter in the input line: a message to the current conversation, or a
// slash command.
#include <string>
#include <vector>

#include "commands/commands.h"
#include "base/app_state.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/window.h"
#include "base/irc_text.h"
#include "session/connection.h"
#include "base/diag_log.h"

using namespace platform;

namespace {

// Room the drop-down list of the history gets below the input line.
constexpr int kHistoryDropHeight = 100;

std::u16string TakeInput(HWND hwndEdit, int length) {
  std::vector<char16_t> buffer(static_cast<std::size_t>(length) + 1, u'\0');
  GetWindowText(hwndEdit, buffer.data(), length + 1);
  std::u16string text(buffer.data());
  obetnij_spacje(text);
  if (!SetWindowText(hwndEdit, u"")) LogError(u"SetWindowText", u"parsuj");
  return text;
}

void AddToHistory(HWND hwndEdit, const std::u16string& text) {
  HWND combo = GetParent(hwndEdit);
  if (!combo) return;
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
  if (SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())) < 0) {
    LogError(u"CB_ADDSTRING", u"parsuj");
  }
}

}  // namespace

int parsuj(HWND hwndEdit, int socket, HWND hwndTab) {
  const int length = GetWindowTextLength(hwndEdit);
  if (length <= 0) return 0;
  const std::u16string tabName = pobierz_nazwebiez(hwndTab);
  const std::u16string text = TakeInput(hwndEdit, length);
  AddToHistory(hwndEdit, text);
  if (!text.empty() && text.front() == u'/') return ParsujKomende(hwndTab, text, tabName, socket);
  if (TabCtrl_GetCurSel(hwndTab) == 0) {
    pokaz_blad(hwndTab, u"", u"*** You're not on a channel");
  } else if (socket == -1) {
    pokaz_blad(hwndTab, tabName, u"*** Not connected to server");
  } else {
    Input2Tab(hwndTab, tabName, App().registeredNick, text, u"<", u">", SlotColour(COL_NORMAL));
    wyslij_linie(socket, u"PRIVMSG " + tabName + u" :" + text);
  }
  return 0;
}
