// Ban lists: collected during a "Remove ban" request and offered for removal.
#include <string>
#include <utility>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "commands/commands.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/textcase.h"
#include "platform/window.h"
#include "protocol/framing.h"
#include "protocol/numerics.h"
#include "resources/resources.h"

using namespace platform;

namespace {

// The reply belongs to the pending ban-list request.
bool ForBanListRequest(std::u16string_view channel) {
  const AppState& app = App();
  // A pending nick beside a pending channel marks a ban that waits for its WHOIS (see
  // IsSilentWhois), so the nick has to be empty here. The test for an empty pending channel keeps
  // a reply without a channel from matching when nothing is pending.
  return app.pendingNick.empty() && !app.pendingChannel.empty() &&
         CompareNoCase(channel, app.pendingChannel) == 0;
}

// Cuts to the first kBanFieldMax characters; a shorter or empty text is copied whole.
std::u16string Field(std::u16string_view text) {
  return std::u16string(text.substr(0, kBanFieldMax));
}

// The choice is an index into Bans().bans, so this has to run before usun_banliste empties that
// vector.
void RemoveChosenBan(HWND hwndTab, const std::u16string& channel, int socket) {
  const int chosen = Prompts().chosen;
  // Reset before the range check, so a choice is used once; -1 or an index past the end sends
  // nothing.
  Prompts().chosen = -1;
  const auto& bans = Bans().bans;
  if (chosen < 0 || static_cast<std::size_t>(chosen) >= bans.size()) return;
  const BanRecord& record = bans[static_cast<std::size_t>(chosen)];
  ParsujKomende(hwndTab, u"/MODE " + record.channel + u" -b " + record.mask, channel, socket);
}

}  // namespace

int ban2list(HWND hwndTab) {
  const std::u16string_view rest = pobierz_token(kRest);
  const std::u16string_view channel = FirstWord(rest);
  if (!ForBanListRequest(channel)) return ShowInStatus(hwndTab);
  std::u16string_view mask;
  // In "#a *!*@host setter" the channel is 2 long and the mask starts at 3. The size test keeps
  // substr in range when the reply is the channel alone; the mask is then recorded empty.
  if (channel.size() < rest.size()) mask = FirstWord(rest.substr(channel.size() + 1));
  Bans().bans.push_back({Field(channel), Field(mask)});
  return 1;
}

int EndOfBanList(HWND hwndTab) {
  if (!ForBanListRequest(FirstWord(pobierz_token(kRest)))) return ShowInStatus(hwndTab);
  // The dialog opens from timer 3, outside the receive path.
  SendMessage(App().hwndMain, UM_BANLISTTIMER, 0, 0);
  return 1;
}

int koniec_banlisty(HWND hwndTab, int socket) {
  AppState& app = App();
  // Taken out before the modal dialog runs its own message loop: a 367 or 368 handled meanwhile no
  // longer matches the request and is shown, instead of growing the list under the dialog.
  const std::u16string channel = std::exchange(app.pendingChannel, std::u16string());
  // The channel reaches the dialog's filler as the prompt answer.
  Prompts().answer = channel;
  const INT_PTR result =
      DialogBoxParam(app.instance, IDD_PICKLIST, hwndTab, PromptProcs().pickList, PROMPT_BAN_LIST);
  if (result == -1) LogError(u"DialogBoxParam", u"koniec_banlisty");
  if (result == IDOK) RemoveChosenBan(hwndTab, channel, socket);
  SendMessage(app.hwndMain, UM_FOCUSINPUT, 0, 0);
  TakePromptAnswer();
  usun_banliste();
  return 1;
}

int banlist2Listbox(HWND dialog) {
  const std::u16string caption = Prompts().answer.value_or(u"") + u" banlist";
  if (!SetWindowText(dialog, caption.c_str())) LogError(u"SetWindowText", u"banlist2Listbox");
  if (!SetDlgItemText(dialog, IDC_PICK_LABEL, u"Select ban to remove:")) {
    LogError(u"SetDlgItemText", u"banlist2Listbox");
  }
  // Added in the order of the vector that RemoveChosenBan indexes. A result below 0 is logged and
  // the remaining masks still go in.
  for (const BanRecord& record : Bans().bans) {
    if (SendDlgItemMessage(dialog, IDC_PICK_LIST, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(record.mask.c_str())) < 0) {
      LogError(u"LB_ADDSTRING", u"banlist2Listbox");
    }
  }
  return 1;
}

int usun_banliste() {
  Bans().bans.clear();
  return 1;
}
