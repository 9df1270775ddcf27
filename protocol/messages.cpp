// Channel and private messages, notices, and the CTCP ACTION and PING inside them.
#include "protocol/messages.h"

#include <algorithm>
#include <string>

#include "base/app_state.h"
#include "commands/commands.h"
#include "display/desktop_notices.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "protocol/sender.h"
#include "session/connection.h"
#include "storage/config.h"
#include "storage/sounds.h"
#include "storage/special_lists.h"

using namespace platform;

namespace {

// "\x01PING " before the payload of a PING reply, the closing mark after it.
constexpr std::size_t kPingReplyHead = 6;
// The answer to a PING without an argument.
constexpr char16_t kBarePing[] = u"\x01PING\x01";
// The longest line the protocol takes, its CR LF included.
constexpr std::size_t kIrcLineBytes = 512;

void AnswerPing(HWND hwndTab, int socket, std::u16string_view payload);
bool IsHighlighted(std::u16string_view text);

bool Registered() {
  return !App().registeredNick.empty();
}

// The message's target before any "!".
std::u16string Destination() {
  std::u16string target;
  podziel_przy(target, pobierz_token(kTarget), u'!');
  return target;
}

// A query tab named after the sender, added unselected when missing.
void OpenQuery(HWND hwndTab, std::u16string_view nick) {
  if (znajdz_zakladke(hwndTab, nick) < 0) dodaj_zakladke(hwndTab, nick);
}

}  // namespace

bool IsIgnored(std::u16string_view nick) {
  return RegSpListSprawdz(nick, u"en_ignore", u"ignore") != -1;
}

int reply_PRIVMSG(HWND hwndTab) {
  const Sender sender = CurrentSender();
  if (IsIgnored(sender.nick)) return 1;
  const std::u16string_view said = pobierz_token(kRest);
  const std::u16string text = u"<" + sender.nick + u"> " + std::u16string(said);
  std::u16string target = Destination();
  if (IsOwnNick(target)) {
    target = sender.nick;
    OpenQuery(hwndTab, target);
  }
  const bool isPrivate = IsOwnNick(Destination());
  const bool highlight = IsHighlighted(said);
  RIDodajLinie(hwndTab, target, text, HighlightLine(said, SlotColour(COL_NORMAL)));
  if (isPrivate)
    NoticePrivate(sender.nick, said);
  else if (highlight)
    NoticeHighlight(sender.nick, target, said);
  return 1;
}

int reply_NOTICE(HWND hwndTab, HWND /*hwndText*/) {
  const Sender sender = CurrentSender();
  if (IsIgnored(sender.nick)) return 1;
  std::u16string text = u"-" + sender.nick;
  if (Registered()) PlayWAV(u"notice");
  const std::u16string target(pobierz_token(kTarget));
  if (!Registered() || IsOwnNick(target)) {
    text += u"- " + std::u16string(pobierz_token(kRest));
    RIDodajLinie(hwndTab, pobierz_nazwebiez(hwndTab), text, SlotColour(COL_NOTICE));
    return 1;
  }
  text += u":" + target + u"- " + std::u16string(pobierz_token(kRest));
  const bool hasTab = znajdz_zakladke(hwndTab, target) >= 0;
  RIDodajLinie(hwndTab, hasTab ? std::u16string_view(target) : std::u16string_view(), text,
               SlotColour(COL_NOTICE));
  return 1;
}

int Parsuj_CTCP(HWND hwndTab, int socket) {
  const std::u16string_view whole = pobierz_token(kRest);
  if (whole.empty()) return 1;
  const std::u16string_view body = whole.substr(1);
  const std::size_t close = body.find(kCtcpMark);
  const std::size_t blank = body.find(u' ');
  if (close == std::u16string_view::npos) return 1;
  const bool isPrivmsg = CompareNoCase(pobierz_token(kCommand), u"PRIVMSG") == 0;
  if (blank == std::u16string_view::npos || blank > close) {
    // No argument: only a request that is the word PING alone is answered
    // (some clients send their "/ctcp nick ping" so), and answered bare.
    const bool barePing = close + 2 == whole.size() && CompareNoCase(body.substr(0, close), u"PING") == 0;
    if (isPrivmsg && barePing) AnswerPing(hwndTab, socket, kBarePing);
    return 1;
  }
  const std::u16string_view keyword = body.substr(0, blank);
  const std::u16string_view argument = body.substr(blank + 1, close - blank - 1);
  if (CompareNoCase(keyword, u"ACTION") == 0) {
    if (isPrivmsg) reply_ACTION(hwndTab, argument);
  } else if (CompareNoCase(keyword, u"PING") == 0) {
    reply_CTCP_PING(hwndTab, socket);
  }
  return 1;
}

int reply_ACTION(HWND hwndTab, std::u16string_view action) {
  const Sender sender = CurrentSender();
  std::u16string tabName(pobierz_token(kTarget));
  if (IsOwnNick(tabName)) {
    tabName = sender.nick;
    // The query tab opens even for an ignored sender.
    OpenQuery(hwndTab, tabName);
  }
  if (IsIgnored(sender.nick)) return 1;
  return WyswietlAction(hwndTab, sender.nick, tabName, action);
}

int WyswietlAction(HWND hwndTab, std::u16string_view nick, std::u16string_view tabName,
                   std::u16string_view action) {
  const std::u16string line = u"* " + std::u16string(nick) + u" " + std::u16string(action);
  const bool highlight = IsHighlighted(action);
  RIDodajLinie(hwndTab, tabName, line, HighlightLine(action, SlotColour(COL_ACTION)));
  // A query's tab is named after the other side.
  if (!nick.empty() && CompareNoCase(tabName, nick) == 0)
    NoticePrivate(nick, line);
  else if (highlight)
    NoticeHighlight(nick, tabName, line);
  return 1;
}

namespace {

void AnswerPing(HWND hwndTab, int socket, std::u16string_view payload) {
  const Sender sender = CurrentSender();
  if (IsIgnored(sender.nick)) return;
  const std::u16string reply = u"NOTICE " + sender.nick + u" :" + std::u16string(payload);
  // Cut, the payload would no longer be the request's: a request whose
  // answer cannot fit in one line goes unanswered and unshown.
  if (ToUtf8(reply).size() + 2 > kIrcLineBytes) return;
  PlayWAV(u"ping");
  wyslij_linie(socket, reply);
  const std::u16string channel(pobierz_token(kTarget));
  if (IsOwnNick(channel)) {
    RIDodajLinie(hwndTab, u"", u"[" + sender.nick + u" PING]", SlotColour(COL_PING));
  } else {
    RIDodajLinie(hwndTab, channel, u"[" + sender.nick + u":" + channel + u" PING]", SlotColour(COL_PING));
  }
}

void ShowPingReply(HWND hwndTab) {
  std::u16string_view payload = pobierz_token(kRest);
  payload.remove_prefix(std::min(payload.size(), kPingReplyHead));
  if (!payload.empty()) payload.remove_suffix(1);
  const long long seconds = czas_unix() - ReadDecimal(payload);
  const Sender sender = CurrentSender();
  if (IsIgnored(sender.nick)) return;
  const std::string number = std::to_string(seconds);
  const std::u16string text =
      u"[" + sender.nick + u" PING reply]: " + std::u16string(number.begin(), number.end()) + u"secs";
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_PING));
}

}  // namespace

int reply_CTCP_PING(HWND hwndTab, int socket) {
  const std::u16string_view command = pobierz_token(kCommand);
  // The request's own text, both marks included, goes back unchanged.
  if (CompareNoCase(command, u"PRIVMSG") == 0)
    AnswerPing(hwndTab, socket, pobierz_token(kRest));
  else if (CompareNoCase(command, u"NOTICE") == 0)
    ShowPingReply(hwndTab);
  return 1;
}

std::size_t FindHighlightEntry(std::u16string_view text, std::u16string_view list) {
  const std::u16string lowText = ToLower16(text);
  const std::u16string lowList = ToLower16(list);
  std::size_t start = 0;
  for (std::size_t blank = lowList.find(u' '); blank != std::u16string::npos;
       start = blank + 1, blank = lowList.find(u' ', start)) {
    const std::u16string_view entry =
        std::u16string_view(lowList).substr(start, std::min(blank - start, kHighlightEntryMax));
    if (lowText.find(entry) != std::u16string::npos) return start;
  }
  return std::u16string_view::npos;
}

namespace {

bool IsHighlighted(std::u16string_view text) {
  // A missing value reads as 0xFFFFFFFF and leaves the check on.
  if (RegCzytajLONG(u"en_hlights") == 0) return false;
  std::u16string list;
  RegCzytajMsg(u"hlights", list, kHighlightBytes);
  return FindHighlightEntry(text, list) != std::u16string_view::npos;
}

}  // namespace

COLORREF HighlightLine(std::u16string_view text, COLORREF colour) {
  if (!IsHighlighted(text)) return colour;
  PlayWAV(u"highlight");
  return SlotColour(COL_HLIGHT);
}
