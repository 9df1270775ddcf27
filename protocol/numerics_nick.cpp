// A nick refused during registration: the alternative nick, then the prompt.
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "commands/commands.h"
#include "platform/dialog.h"
#include "platform/textcase.h"
#include "platform/window.h"
#include "protocol/numerics.h"
#include "resources/resources.h"
#include "storage/config.h"

using namespace platform;

namespace {

void AskForNick(HWND hwndTab, int socket) {
  const INT_PTR result =
      DialogBoxParam(App().instance, IDD_PROMPT1, hwndTab, PromptProcs().oneField, PROMPT_NICK_IN_USE);
  if (result == IDOK) {
    App().pendingNick = Prompts().answer.value_or(u"");
    SendCommand(hwndTab, socket, u"/NICK", u"");
    return;
  }
  if (result == -1) LogError(u"DialogBoxParam", u"reply_Numeric");
  // Cancelled: the connection is dropped at the next tick, without reconnecting.
  SendMessage(App().hwndMain, UM_DISCONNECT, 0, 0);
}

}  // namespace

int NickRefused(HWND hwndTab, int socket) {
  ShowInStatus(hwndTab);
  AppState& app = App();
  // After registration a failed nick change only shows the server's text.
  if (!app.registeredNick.empty()) return 1;
  std::u16string alternick;
  RegCzytajMsg(u"alternick", alternick, kAlternickBytes);
  // An empty alternative is no nick to try: the user is asked instead.
  if (!alternick.empty() && CompareNoCase(alternick, app.pendingNick) != 0) {
    app.pendingNick = alternick;
    ParsujKomende(hwndTab, u"/NICK " + app.pendingNick, u"", socket);
    return 1;
  }
  AskForNick(hwndTab, socket);
  return 1;
}
