// Membership events: who joins, leaves, is renamed, quits, is kicked or goes
// away (away-notify), and the server's PING and closing ERROR.
#include <string>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/error.h"
#include "protocol/capabilities.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "protocol/sender.h"
#include "protocol/tags.h"
#include "session/connection.h"
#include "session/rejoin.h"
#include "session/send_queue.h"
#include "storage/sounds.h"

using namespace platform;

namespace {

// The blank belongs to the match: a reason may hold colons of its own, but only a colon right
// after a blank starts one. In "ann :bye: all" the match is at 3, not at the later colon.
constexpr std::u16string_view kReasonSeparator = u" :";

// QUIT names no target: the reason's first word takes that slot and the
// rest of the reason the last one.
constexpr int kQuitReasonHead = kTarget;
constexpr int kQuitReasonTail = kRest;

// RIDodajLinie may open a tab for a name that has none, so handlers for other people's events ask
// here first and stay silent when the lookup gives a negative index.
bool HasTab(HWND hwndTab, std::u16string_view name) {
  return znajdz_zakladke(hwndTab, name) >= 0;
}

// "short_jp" other than 0 (also a missing value) gives the short lines.
bool ShortJoinPart() {
  return !SettingIsZero(u"short_jp");
}

void OwnJoin(HWND hwndTab, std::u16string_view channel) {
  // A tab kept over a lost link: its NAMES reply lists everyone again.
  if (znajdz_zakladke(hwndTab, channel) > 0) OproznijListe(hwndTab, channel);
  const bool rejoined = TakeRejoinedChannel(channel);
  const int index = dodaj_zakladke(hwndTab, channel);
  // A rejoin leaves the selection where the user has it.
  if (index >= 0 && !rejoined) {
    TabCtrl_SetCurSel(hwndTab, index);
    if (TabCtrl_GetCurSel(hwndTab) != index) {
      SetLastError(ERROR_INVALID_INDEX);
      LogError(u"TabCtrl_SetCurSel", u"reply_JOIN");
    }
  }
  if (!rejoined) ZmienZakladke(hwndTab);
  App().pendingChannel = std::u16string(channel);
}

// Calls f(name) for every channel tab (from index 1 on, with a user list).
template <typename F>
void ForEachChannelTab(HWND hwndTab, F f) {
  // The count is taken once, so f must neither add nor remove tabs. Index 0 is left out, and tabs
  // without a user list, such as queries, are skipped inside the loop.
  const int count = TabCtrl_GetItemCount(hwndTab);
  for (int i = 1; i < count; ++i) {
    const TabInfo* info = pobierz_lparam(hwndTab, i);
    if (!info || !info->hwndList) continue;
    f(pobierz_nazwe(hwndTab, i, info->nameLen));
  }
}

}  // namespace

int reply_JOIN(HWND hwndTab, HWND /*hwndText*/) {
  const Sender sender = CurrentSender();
  const std::u16string channel(pobierz_token(kTarget));
  PlayWAV(u"join");
  std::u16string text;
  if (IsOwnNick(sender.nick)) {
    // The tab must exist before the common line at the end is written, so that "Now talking in"
    // lands in it.
    OwnJoin(hwndTab, channel);
    text = u"*** Now talking in " + channel;
  } else {
    // A nick of nothing but a mark would be an entry nobody can find.
    if (sender.nick.find_first_not_of(u"@+") != std::u16string::npos) {
      DodajNowyDoListy(hwndTab, channel, sender.nick);
    }
    const std::u16string address = ShownAddress(sender);
    text = ShortJoinPart() ? u"*** Joins: " + sender.nick + address
                           : u"*** " + sender.nick + address + u" has joined " + channel;
  }
  RIDodajLinie(hwndTab, channel, text, SlotColour(COL_JOIN));
  return 1;
}

int reply_PART(HWND hwndTab, HWND /*hwndText*/) {
  const Sender sender = CurrentSender();
  const std::u16string channel(pobierz_token(kTarget));
  PlayWAV(u"part");
  // For the client itself the tab and its list go together, so neither a list entry is removed nor
  // a line written; a line now would name a tab just closed.
  if (IsOwnNick(sender.nick)) {
    usun_zakladkeT(hwndTab, channel);
    return 1;
  }
  usun_z_listy(hwndTab, channel, sender.nick);
  if (!HasTab(hwndTab, channel)) return 1;  // nothing is opened for a stranger's channel
  const std::u16string address = ShownAddress(sender);
  const std::u16string text = ShortJoinPart() ? u"*** Parts: " + sender.nick + address
                                              : u"*** " + sender.nick + address + u" has left " + channel;
  RIDodajLinie(hwndTab, channel, text, SlotColour(COL_PART));
  return 1;
}

int reply_NICK(HWND hwndTab) {
  const Sender sender = CurrentSender();
  std::u16string newNick(pobierz_token(kTarget));  // NICK's one parameter
  // A NICK without a new nick renames nobody.
  if (newNick.empty()) return 1;
  // Cut before any use, so that the registered nick, the user lists and the shown text all carry
  // the same spelling.
  if (newNick.size() > kNickMax) newNick.resize(kNickMax);
  std::u16string text;
  if (IsOwnNick(sender.nick)) {
    text = u"Your nick is now " + newNick;
    // Changed only after IsOwnNick has compared the old nick. DisplayNICK below still finds the
    // list entries, because it gets the old nick from sender and not from here.
    App().registeredNick = newNick;
    RIDodajLinie(hwndTab, u"", text, SlotColour(COL_NICK));
  } else {
    text = sender.nick + u" is now known as " + newNick;
  }
  DisplayNICK(hwndTab, sender.nick, newNick, text);
  return 1;
}

int DisplayNICK(HWND hwndTab, std::u16string_view oldNick, std::u16string_view newNick,
                std::u16string_view text) {
  ForEachChannelTab(hwndTab, [&](const std::u16string& channel) {
    // The rename doubles as the membership test: a channel whose list lacks the old nick gets no
    // line.
    if (ZmienNickNaLiscie(hwndTab, channel, oldNick, newNick)) {
      RIDodajLinie(hwndTab, channel, text, SlotColour(COL_NICK));
    }
  });
  return 1;
}

int reply_QUIT(HWND hwndTab, HWND /*hwndText*/, int count) {
  const Sender sender = CurrentSender();
  std::u16string text = u"*** " + sender.nick + ShownAddress(sender) + u" Quit (" +
                        std::u16string(pobierz_token(kQuitReasonHead));
  // ":ann QUIT :Ping timeout: 240 seconds" gives four tokens, "Ping" in slot 2 and "timeout: 240
  // seconds" in slot 3, joined again as "(Ping timeout: 240 seconds)". A one-word reason gives
  // three, and the test avoids a blank before the bracket.
  if (count > kQuitReasonTail) text += u" " + std::u16string(pobierz_token(kQuitReasonTail));
  text += u")";
  PlayWAV(u"quit");
  DisplayQUIT(hwndTab, sender.nick, text);
  return 1;
}

int DisplayQUIT(HWND hwndTab, std::u16string_view nick, std::u16string_view text) {
  ForEachChannelTab(hwndTab, [&](const std::u16string& channel) {
    if (usun_z_listy(hwndTab, channel, nick)) RIDodajLinie(hwndTab, channel, text, SlotColour(COL_QUIT));
  });
  return 1;
}

int reply_AWAY(HWND hwndTab) {
  const Sender sender = CurrentSender();
  if (sender.nick.empty()) return 1;
  const LineParts parts = SplitLine(CurrentLine());
  const bool away = !parts.params.empty() && !parts.params[0].empty();
  ForEachChannelTab(
      hwndTab, [&](const std::u16string& channel) { ZmienNieobecnosc(hwndTab, channel, sender.nick, away); });
  return 1;
}

int reply_KICK(HWND hwndTab, HWND /*hwndText*/, int socket) {
  const Sender sender = CurrentSender();
  const std::u16string channel(pobierz_token(kTarget));
  // The rest is "nick :reason".
  const std::u16string_view rest = pobierz_token(kRest);
  const std::size_t at = rest.find(kReasonSeparator);
  const std::u16string kicked(at == std::u16string_view::npos ? rest : rest.substr(0, at));
  const std::u16string reason(at == std::u16string_view::npos ? rest
                                                              : rest.substr(at + kReasonSeparator.size()));
  PlayWAV(u"kick");
  std::u16string target;
  std::u16string text;
  if (IsOwnNick(kicked)) {
    usun_zakladkeT(hwndTab, channel);
    if (SettingIsOne(u"rejoin") && !channel.empty()) {
      const std::u16string key = RememberedKey(channel);
      QueueUserLine(socket, u"JOIN " + channel + (key.empty() ? u"" : u" " + key));
    }
    text = u"You were kicked by ";
  } else {
    usun_z_listy(hwndTab, channel, kicked);
    if (!HasTab(hwndTab, channel)) return 1;  // nothing is opened for a stranger's channel
    target = channel;
    text = kicked + u" was kicked by ";
  }
  text += sender.nick + u" (" + reason + u")";
  RIDodajLinie(hwndTab, target, text, SlotColour(COL_KICK));
  return 1;
}

int reply_Disconnected(HWND hwndTab, HWND /*hwndText*/) {
  // "ERROR :Closing Link: host (reason)": the host leads the rest.
  std::u16string_view rest = pobierz_token(kRest);
  std::u16string addr;
  // The host is cut off whether or not "show_adr" lets it be shown. With the setting at 1 and nick
  // bob, "host (reason)" becomes "Closing Link: bob[host] (reason)". A rest without a blank is
  // kept whole.
  if (const std::size_t blank = rest.find(u' '); blank != std::u16string_view::npos) {
    if (SettingIsOne(u"show_adr")) addr = u"[" + std::u16string(rest.substr(0, blank)) + u"] ";
    rest.remove_prefix(blank + 1);
  }
  const std::u16string text = std::u16string(pobierz_token(kBareArgument)) + u" " +
                              std::u16string(pobierz_token(kBareNextWord)) + u" " + App().registeredNick +
                              addr + std::u16string(rest);
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_INFO2));
  // Just the flag is cleared; this handler closes no socket, so the rest of the receive tick still
  // runs with it.
  App().connected = 0;
  return 1;
}

int reply_PING(HWND hwndTab, int socket) {
  // The server's argument is sent back as received, which is how it matches the answer to its
  // PING.
  const std::u16string reply = u"PONG :" + std::u16string(pobierz_token(kBareArgument));
  // The setting governs the display alone; PONG is sent either way, or the server would time the
  // client out.
  if (SettingIsZero(u"hideping")) RIDodajLinie(hwndTab, u"", u"PING? PONG!", SlotColour(COL_PING));
  wyslij_linie(socket, reply);
  return 1;
}
