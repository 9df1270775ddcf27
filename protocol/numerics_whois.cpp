// WHOIS replies (shown, or consumed by a ban request), away and ISON.
#include <string>

#include "base/app_state.h"
#include "commands/commands.h"
#include "commands/notify_list.h"
#include "display/pipeline.h"
#include "platform/textcase.h"
#include "protocol/framing.h"
#include "protocol/numerics.h"
#include "protocol/sender.h"
#include "session/connection.h"

using namespace platform;

namespace {

constexpr std::u16string_view kTrailingMark = u" :";
// A 311 reply's rest is "nick user host * :real name"; words count from 0.
constexpr int kWhoisHostWord = 2;

void ShowWhois(HWND hwndTab, std::u16string_view text) {
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_WHOIS));
}

// The n-th word (from 0) of blank-separated text; empty when it has fewer.
std::u16string_view Word(std::u16string_view text, int n) {
  for (int i = 0; i < n; ++i) {
    const std::size_t blank = text.find(u' ');
    if (blank == std::u16string_view::npos) return {};
    text.remove_prefix(blank + 1);
  }
  return FirstWord(text);
}

void SendBan(int socket, std::u16string_view host) {
  AppState& app = App();
  // Without a host the ban would be *!*@, everybody's: nothing is sent.
  if (host.empty()) return;
  wyslij_linie(socket, u"MODE " + app.pendingChannel + u" +b *!*@" + std::u16string(host));
  BanRequest& request = Bans();
  if (!request.kickAfterBan) return;
  request.kickAfterBan = false;
  if (!request.pendingKick.empty()) wyslij_linie(socket, request.pendingKick);
  request.pendingKick.clear();
}

}  // namespace

bool IsSilentWhois(std::u16string_view aboutNick) {
  const AppState& app = App();
  return !app.pendingNick.empty() && !app.pendingChannel.empty() &&
         CompareNoCase(aboutNick, app.pendingNick) == 0;
}

int HostFromWhoisAutoban(HWND hwndTab, int socket) {
  const std::u16string_view rest = pobierz_token(kRest);
  if (IsSilentWhois(FirstWord(rest))) {
    SendBan(socket, Word(rest, kWhoisHostWord));
    return 1;
  }
  std::u16string text(rest);
  // The blank after the user word: user and host read as user@host.
  const std::size_t first = text.find(u' ');
  const std::size_t second = first == std::u16string::npos ? first : text.find(u' ', first + 1);
  if (second != std::u16string::npos) text[second] = u'@';
  ShowWhois(hwndTab, text);
  return 1;
}

int HideWhois(HWND hwndTab) {
  if (!IsSilentWhois(FirstWord(pobierz_token(kRest)))) ShowWhois(hwndTab, pobierz_token(kRest));
  return 1;
}

int EndOfWhois(HWND hwndTab) {
  if (!IsSilentWhois(FirstWord(pobierz_token(kRest)))) {
    ShowWhois(hwndTab, pobierz_token(kRest));
    return 1;
  }
  App().pendingNick.clear();
  App().pendingChannel.clear();
  return 1;
}

int UserIsAway(HWND hwndTab) {
  const std::u16string_view rest = pobierz_token(kRest);
  const std::size_t mark = rest.find(kTrailingMark);
  if (mark == std::u16string_view::npos) return 1;
  const std::u16string text = std::u16string(rest.substr(0, mark)) + u" is away: " +
                              std::u16string(rest.substr(mark + kTrailingMark.size()));
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_NORMAL));
  return 1;
}

int reply_ISON(HWND hwndTab, int socket) {
  if (!ManualIson()) return NotifyList_Compare(hwndTab, pobierz_token(kRest), socket);
  ManualIson() = false;
  RIDodajLinie(hwndTab, u"", u"ison: " + std::u16string(pobierz_token(kRest)), SlotColour(COL_NORMAL));
  return 1;
}
