// What the user sees of an outgoing command: echoes and refusals.
#include <string>

#include "commands/commands.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "whisper/dictionary.h"

using namespace platform;

namespace {

// The current tab's name; the status tab's is empty.
std::u16string CurrentTarget(HWND hwndTab) {
  // Tab 0 is the status tab. Its label is not used as a name, so callers pass an empty one on.
  if (TabCtrl_GetCurSel(hwndTab) == 0) return {};
  return pobierz_nazwebiez(hwndTab);
}

}  // namespace

// With "*" as both open and close, target "bob" and text "hi", the line reads "-> *bob* hi".
int CommandSent(HWND hwndTab, std::u16string_view target, std::u16string_view text, std::u16string_view open,
                std::u16string_view close, COLORREF colour) {
  std::u16string line = u"-> ";
  line.append(open).append(target).append(close).append(u" ").append(text);
  RIDodajLinie(hwndTab, CurrentTarget(hwndTab), line, colour);
  return 1;
}

// The marks carry their own blanks: "<" and ">" give "<nick> text", while "* " and an empty close
// give "* nick text" for an action.
int Input2Tab(HWND hwndTab, std::u16string_view tabName, std::u16string_view nick, std::u16string_view text,
              std::u16string_view open, std::u16string_view close, COLORREF colour) {
  // Gets the bare text, before the nick and the marks are joined to it.
  TeachSentLine(text);
  std::u16string line(open);
  line.append(nick).append(close).append(u" ").append(text);
  RIDodajLinie(hwndTab, tabName, line, colour);
  return 1;
}

int brak_parametrow(HWND hwndTab, std::u16string_view command) {
  return pokaz_blad(hwndTab, CurrentTarget(hwndTab),
                    u"* " + std::u16string(command) + u": insufficient parameters");
}

int brak_polaczenia(HWND hwndTab, std::u16string_view command) {
  return pokaz_blad(hwndTab, pobierz_nazwebiez(hwndTab),
                    u"* " + std::u16string(command) + u": not connected to server");
}

// Both refusals above end here, so they share one colour with errors reported directly, such as
// the one for "/me" in the status tab.
int pokaz_blad(HWND hwndTab, std::u16string_view tabName, std::u16string_view text) {
  return RIDodajLinie(hwndTab, tabName, text, kCommandErrorColour);
}
