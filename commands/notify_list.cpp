#include "commands/notify_list.h"

#include "commands/commands.h"
#include "display/pipeline.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "session/connection.h"
#include "storage/config.h"
#include "storage/special_lists.h"

using namespace platform;

namespace {

constexpr char16_t kBlank = u' ';
constexpr std::u16string_view kIson = u"ISON";

NotifyList g_state;
// Replies still to come for the poll that went out in several lines; their
// nicks are gathered and compared once the last one is in.
int g_awaitedReplies = 0;
std::u16string g_gathered;

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}

// A nick cut to its first kNotifyNickChars characters, a pair of units kept whole.
std::u16string KeptNick(std::u16string_view nick) {
  if (nick.size() <= kNotifyNickChars) return std::u16string(nick);
  std::size_t length = kNotifyNickChars;
  if (IsHighSurrogate(nick[length - 1])) --length;
  return std::u16string(nick.substr(0, length));
}

std::u16string StoredList() {
  std::u16string stored;
  RegCzytajMsg(u"notify", stored, kSpecialListBytes);
  return stored;
}

void ShowNotify(HWND hwndTab, const std::u16string& text) {
  RIDodajLinie(hwndTab, u"", text, SlotColour(COL_NOTIFY));
}

// The list in as many ISON lines as it takes, none longer than a server takes.
int SendInPieces(int socket, const NotifyList& nicks) {
  int lines = 0;
  std::u16string line(kIson);
  for (const NotifyNode& node : nicks) {
    const std::u16string longer = line + kBlank + node.nick;
    if (line.size() > kIson.size() && ToUtf8(longer).size() > kIsonLineBytes) {
      wyslij_linie(socket, line);
      ++lines;
      line = std::u16string(kIson) + kBlank + node.nick;
    } else {
      line = longer;
    }
  }
  if (line.size() > kIson.size()) {
    wyslij_linie(socket, line);
    ++lines;
  }
  // Nothing but blanks: the poll goes out all the same, as for an empty list.
  if (lines == 0) {
    wyslij_linie(socket, std::u16string(kIson) + kBlank);
    ++lines;
  }
  return lines;
}

}  // namespace

NotifyList NotifyList_Create(std::u16string_view text) {
  NotifyList list;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t blank = text.find(kBlank, start);
    if (blank == std::u16string_view::npos) blank = text.size();
    // Two blanks in a row (a hand-edited value) would make a nick of nothing.
    if (blank > start) list.push_back({KeptNick(text.substr(start, blank - start)), false});
    start = blank + 1;
  }
  return list;
}

void NotifyList_Delete() {
  g_state.clear();
  g_awaitedReplies = 0;
  g_gathered.clear();
}

void NotifyList_Load() {
  NotifyList_Delete();
  g_state = NotifyList_Create(StoredList());
}

void NotifyList_Reset() {
  for (NotifyNode& node : g_state) node.online = false;
}

void NotifyList_ConnectionDropped() {
  NotifyList_Reset();
  g_awaitedReplies = 0;
  g_gathered.clear();
  // A typed /ison whose reply never came would otherwise hold the poll back for good.
  ManualIson() = false;
}

int NotifyList_SendIson(int socket) {
  const std::u16string stored = StoredList();
  const std::u16string line = std::u16string(kIson) + kBlank + stored;
  if (ToUtf8(line).size() <= kIsonLineBytes) {
    wyslij_linie(socket, line);
    ++g_awaitedReplies;
  } else {
    g_awaitedReplies += SendInPieces(socket, NotifyList_Create(stored));
  }
  return 1;
}

bool NotifyList_Find(const NotifyList& list, std::u16string& nick) {
  for (const NotifyNode& node : list) {
    if (CompareNoCase(node.nick, nick) == 0) {
      nick = node.nick;
      return true;
    }
  }
  return false;
}

int NotifyList_Compare(HWND hwndTab, std::u16string_view replyNicks, int socket) {
  if (g_awaitedReplies > 1) {
    --g_awaitedReplies;
    g_gathered.append(replyNicks).push_back(kBlank);
    return 1;
  }
  g_awaitedReplies = 0;
  const NotifyList online = NotifyList_Create(g_gathered + std::u16string(replyNicks));
  g_gathered.clear();
  // By position: the WHOIS below runs a command line, which must not
  // invalidate the walk.
  for (std::size_t i = 0; i < g_state.size(); ++i) {
    NotifyNode& node = g_state[i];
    if (NotifyList_Find(online, node.nick)) {
      if (node.online) continue;
      node.online = true;
      const std::u16string nick = node.nick;
      ShowNotify(hwndTab, u"*** " + nick + u" is on IRC");
      if (RegCzytajLONG(u"not_whois") != 0) ParsujKomende(hwndTab, u"/whois " + nick, u"", socket);
    } else if (node.online) {
      node.online = false;
      ShowNotify(hwndTab, u"*** " + node.nick + u" has left IRC");
    }
  }
  return 1;
}

void NotifyList_Tick(AppState& app) {
  if (app.connected != 1 || app.registeredNick.empty()) return;
  if (++app.notifyCounter <= kNotifyPollTicks) return;
  app.notifyCounter = 0;
  if (ManualIson() || RegCzytajLONG(u"en_notify") == 0 || app.optionsOpen != 0) return;
  NotifyList_SendIson(app.socket);
}

const NotifyList& NotifyState() {
  return g_state;
}
