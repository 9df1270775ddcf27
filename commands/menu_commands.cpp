// The "Commands" drop-down of the menu bar and the user list's tap-and-hold
// menu: each item becomes a line to the server, directly or through a prompt.
#include "commands/menu_commands.h"

#include <array>
#include <optional>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/prompt_answers.h"
#include "commands/ban_request.h"
#include "commands/commands.h"
#include "display/context_menus.h"
#include "display/input_menu.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "scrollback/find.h"
#include "scrollback/view_links.h"
#include "scrollback/view_menus.h"
#include "session/connection.h"
#include "session/send_queue.h"
#include "storage/special_lists.h"

using namespace platform;

namespace {

// Characters of a user-list entry that are read.
constexpr int kEntryChars = 250;

// The command word each item of the "Commands" drop-down executes.
struct CommandItem {
  // Also handed to the prompt as its key, so the number ties a menu item to its dialog as well as
  // to its word.
  int id;
  std::u16string_view word;
  // True for commands that need a target and a text: the first answer becomes the target and the
  // second stays for SendCommand.
  bool twoFields;
};
// Keep the size equal to the rows. A surplus element would have the id 0 and an empty word, and
// would match a command of 0.
constexpr std::array<CommandItem, 13> kCommandItems = {{
    {40101, u"/JOIN", false},
    {40102, u"/PART", false},
    {40103, u"/LIST", false},
    {40104, u"/NAMES", false},
    {40105, u"/WHOIS", false},
    {40106, u"/WHOWAS", false},
    {40107, u"/WHO", false},
    {40108, u"/NICK", false},
    {IDM_COM_QUIT, u"/QUIT", false},
    {40110, u"/TOPIC", true},
    {40111, u"/INVITE", true},
    {40112, u"/KICK", true},
    {40113, u"/NOTICE", true},
}};

// The pointer refers to the constant table, so it stays valid. Null means the id belongs to some
// other menu.
const CommandItem* FindCommandItem(int id) {
  for (const CommandItem& item : kCommandItems) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Runs a prompt opened with the key; true on OK, when its answers are left.
bool Ask(HWND owner, int templateId, DLGPROC proc, int key, std::u16string_view caller) {
  // A result of -1 means the dialog could not be opened. It is logged and then counts as a cancel,
  // so callers need only one test.
  const INT_PTR result = DialogBoxParam(App().instance, templateId, owner, proc, key);
  if (result == -1) LogError(u"DialogBoxParam", caller);
  return result == IDOK;
}

bool AskOne(HWND owner, int key, std::u16string_view caller) {
  return Ask(owner, IDD_PROMPT1, PromptProcs().oneField, key, caller);
}

// User-list menu 113.
enum UserItem : int {
  // The NOTICE, KICKR and BANKICKR values serve as prompt keys too, and the query menu uses some
  // of these ids. Changing one here affects those places.
  IDM_USERLIST_PING = 40301,
  IDM_USERLIST_WHOIS = 40303,
  IDM_USERLIST_QUERY = 40304,
  IDM_USERLIST_IGNORE = 40305,
  IDM_USERLIST_UNIGNORE = 40306,
  IDM_USERLIST_OP = 40307,
  IDM_USERLIST_DEOP = 40308,
  IDM_USERLIST_VOICE = 40309,
  IDM_USERLIST_DEVOICE = 40310,
  IDM_USERLIST_KICK = 40311,
  IDM_USERLIST_KICKR = 40312,
  IDM_USERLIST_BAN = 40313,
  IDM_USERLIST_BANKICK = 40314,
  IDM_USERLIST_BANKICKR = 40315,
  IDM_USERLIST_NOTICE = 40316,
};

constexpr char16_t kContextCaller[] = u"ContextProc";

// The entry with the selection mark, read before the menu runs.
std::u16string SelectedNick(HWND list) {
  // The search starts at -1 to include the first entry. No selection gives an empty nick, which
  // ContextProc refuses to act on.
  const int index = ListView_GetNextItem(list, -1, LVNI_SELECTED);
  if (index < 0) return {};
  // One element more than kEntryChars leaves room for the terminator, and the zero fill keeps the
  // text terminated if nothing is written.
  std::array<char16_t, kEntryChars + 1> text{};
  ListView_GetItemText(list, index, 0, text.data(), static_cast<int>(text.size()));
  return NickOfEntry(text.data());
}

// The silent WHOIS that learns the host; the ban follows its reply.
void RequestBan(int socket, const std::u16string& channel, const std::u16string& nick) {
  AppState& app = App();
  app.pendingChannel = channel;
  app.pendingNick = nick;
  QueueUserLine(socket, u"WHOIS " + nick);
}

void RequestBanKick(int socket, const std::u16string& channel, const std::u16string& nick,
                    std::optional<std::u16string> reason) {
  // The kick is only prepared here; nothing but the WHOIS is sent now. Flag and line are set
  // before RequestBan so that they are ready when the reply comes.
  BanRequest& request = Bans();
  request.kickAfterBan = true;
  // A kick still waiting for its ban keeps its line.
  if (request.pendingKick.empty()) {
    // For bob in #c with the reason "spam" the stored line is "KICK #c bob :spam". A missing
    // reason and an empty one both leave out the colon part.
    request.pendingKick = u"KICK " + channel + u" " + nick;
    if (reason && !reason->empty()) request.pendingKick += u" :" + *reason;
  }
  RequestBan(socket, channel, nick);
}

void Mode(int socket, const std::u16string& channel, std::u16string_view change, const std::u16string& nick) {
  QueueUserLine(socket, u"MODE " + channel + std::u16string(change) + nick);
}

void RunUserItem(HWND hwndTab, int item, int socket, const std::u16string& channel,
                 const std::u16string& nick) {
  switch (item) {
    case IDM_USERLIST_QUERY:
      dodaj_zakladke(hwndTab, nick);
      return;
    case IDM_USERLIST_NOTICE:
      if (AskOne(hwndTab, IDM_USERLIST_NOTICE, kContextCaller))
        SendCommand(hwndTab, socket, u"/NOTICE", nick);
      return;
    case IDM_USERLIST_WHOIS:
      QueueUserLine(socket, u"WHOIS " + nick);
      return;
    case IDM_USERLIST_PING:
      ParsujKomende(hwndTab, u"/PING " + nick, channel, socket);
      return;
    case IDM_USERLIST_IGNORE:
      RegSpListDodaj(nick, u"ignore");
      RIDodajLinie(hwndTab, channel, u"*** Added " + nick + u" to ignore list", SlotColour(COL_INFO2));
      return;
    case IDM_USERLIST_UNIGNORE:
      RegSpListUsun(nick, u"ignore");
      RIDodajLinie(hwndTab, channel, u"*** Removed " + nick + u" from ignore list", SlotColour(COL_INFO2));
      return;
    case IDM_USERLIST_OP:
      Mode(socket, channel, u" +o ", nick);
      return;
    case IDM_USERLIST_DEOP:
      Mode(socket, channel, u" -o ", nick);
      return;
    case IDM_USERLIST_VOICE:
      Mode(socket, channel, u" +v ", nick);
      return;
    case IDM_USERLIST_DEVOICE:
      Mode(socket, channel, u" -v ", nick);
      return;
    case IDM_USERLIST_KICK:
      QueueUserLine(socket, u"KICK " + channel + u" " + nick);
      return;
    case IDM_USERLIST_KICKR: {
      if (!AskOne(hwndTab, IDM_USERLIST_KICKR, kContextCaller)) return;
      const std::u16string reason = TakePromptAnswer();
      QueueUserLine(socket, u"KICK " + channel + u" " + nick + (reason.empty() ? u"" : u" :" + reason));
      return;
    }
    case IDM_USERLIST_BAN:
      RequestBan(socket, channel, nick);
      return;
    case IDM_USERLIST_BANKICK:
      RequestBanKick(socket, channel, nick, std::nullopt);
      return;
    case IDM_USERLIST_BANKICKR:
      if (AskOne(hwndTab, IDM_USERLIST_BANKICKR, kContextCaller))
        RequestBanKick(socket, channel, nick, TakePromptAnswer());
      return;
    default:
      return;
  }
}

// Shared by the views' menus.
constexpr int IDM_SCROLL_ON_ITEM = 40497;
constexpr int IDM_SCROLL_OFF_ITEM = 40498;
// Its effect depends on the view: a channel sends a PART and waits for the server, while a query's
// tab is removed at once.
constexpr int IDM_CLOSE_TAB = 40499;

// TPM_RETURNCMD makes the call return the chosen id instead of sending WM_COMMAND to the owner.
// The result is 0 when the menu is dismissed or fails.
int Track(HWND owner, HMENU dropDown, LPARAM position) {
  return TrackPopupMenu(dropDown, TPM_RETURNCMD, GET_X_LPARAM(position), GET_Y_LPARAM(position), 0, owner,
                        nullptr);
}

// The "Scroll" items of every view's menu; false for any other item.
bool Scroll(HWND view, int item) {
  // A true result tells the caller that the item is done. This needs only the view, so scrolling
  // works even when the tab checks that follow would fail.
  if (item != IDM_SCROLL_ON_ITEM && item != IDM_SCROLL_OFF_ITEM) return false;
  SendMessage(view, UM_AUTOSCROLL, item == IDM_SCROLL_ON_ITEM ? 1 : 0, 0);
  return true;
}

// The items every view's menu has: "Scroll" and the search, whose prompt
// the tab owns like the others'; false for any other item.
bool ViewItem(HWND view, HWND hwndTab, int item) {
  return Scroll(view, item) || ColorEdit_FindItem(view, hwndTab ? hwndTab : view, item);
}

// Items of the channel menu that send "MODE " + channel + a suffix.
struct ModeItem {
  int id;
  // Starts with a blank, since it is joined straight to the channel name: " +l 5" gives "MODE #c
  // +l 5".
  std::u16string_view suffix;
};
// The ids 40409, 40410 and 40421 are left out on purpose: RunChannelItem tries this table first,
// so a row here would hide their cases in its switch.
constexpr std::array<ModeItem, 19> kChannelModes = {{
    {40401, u" +p"},    {40402, u" -p"},    {40403, u" +s"},     {40404, u" -s"},   {40405, u" +i"},
    {40406, u" -i"},    {40407, u" +t"},    {40408, u" -t"},     {40411, u" +n"},   {40412, u" -n"},
    {40413, u" +m"},    {40414, u" -m"},    {40415, u" -l"},     {40416, u" +l 5"}, {40417, u" +l 10"},
    {40418, u" +l 20"}, {40419, u" +l 50"}, {40420, u" +l 100"}, {40422, u" -k"},
}};
enum ChannelItem : int {
  IDM_CHLIST_TOPICSHOW = 40409,
  IDM_CHLIST_TOPICCHANGE = 40410,
  IDM_CHLIST_CHANKEYON = 40421,
  IDM_CHLIST_REMOVEBAN = 40423,
};
enum StatusItem : int {
  IDM_STATUS_AWAY = 40501,
  IDM_STATUS_UNAWAY = 40502,
};

void RunChannelItem(HWND hwndTab, int item, int socket, const std::u16string& channel) {
  for (const ModeItem& mode : kChannelModes) {
    if (mode.id == item) {
      QueueUserLine(socket, u"MODE " + channel + std::u16string(mode.suffix));
      return;
    }
  }
  switch (item) {
    case IDM_CHLIST_TOPICSHOW:
      QueueUserLine(socket, u"TOPIC " + channel);
      return;
    case IDM_CHLIST_TOPICCHANGE:
      if (AskOne(hwndTab, IDM_CHLIST_TOPICCHANGE, u"ChContextProc"))
        SendCommand(hwndTab, socket, u"/TOPIC", channel);
      return;
    case IDM_CHLIST_CHANKEYON:
      if (AskOne(hwndTab, IDM_CHLIST_CHANKEYON, u"ChContextProc"))
        QueueUserLine(socket, u"MODE " + channel + u" +k " + TakePromptAnswer());
      return;
    case IDM_CHLIST_REMOVEBAN:
      // An empty pending nick asks for the ban list, not for a host.
      App().pendingChannel = channel;
      App().pendingNick.clear();
      QueueUserLine(socket, u"MODE " + channel + u" +b");
      return;
    case IDM_CLOSE_TAB:
      // The tab goes when the server confirms the PART.
      ParsujKomende(hwndTab, u"/PART " + channel, channel, socket);
      return;
    default:
      return;
  }
}

// Only items that make sense without a channel are passed on; operator, voice, kick and ban ids
// fall to the default and do nothing.
void RunQueryItem(HWND hwndTab, int item, int socket, const std::u16string& nick) {
  switch (item) {
    case IDM_USERLIST_NOTICE:
    case IDM_USERLIST_WHOIS:
    case IDM_USERLIST_PING:
    case IDM_USERLIST_IGNORE:
    case IDM_USERLIST_UNIGNORE:
      // As on a user-list entry, with the query's tab as the current one.
      RunUserItem(hwndTab, item, socket, nick, nick);
      return;
    case IDM_CLOSE_TAB:
      // A query exists only on this side, so no line goes to the server.
      usun_zakladkeT(hwndTab, nick);
      return;
    default:
      return;
  }
}

}  // namespace

// "@bob" and "+bob" both give "bob". The empty test comes first because front() needs at least one
// character.
std::u16string NickOfEntry(std::u16string_view text) {
  if (!text.empty() && (text.front() == u'@' || text.front() == u'+')) text.remove_prefix(1);
  return std::u16string(text);
}

// Returns 1 only for a QUIT that was sent. An unknown id, a cancelled prompt and any other command
// all give 0.
int ObslugaMenuCommands(HWND hwndTab, int command, int socket) {
  const CommandItem* item = FindCommandItem(command);
  if (!item) return 0;
  if (!item->twoFields) {
    if (!AskOne(hwndTab, command, u"ObslugaMenuCommands")) return 0;
    const int sent = SendCommand(hwndTab, socket, item->word, u"");
    // Like a typed /quit: only a QUIT that went out keeps the client from
    // connecting again.
    return command == IDM_COM_QUIT && sent == 1 ? 1 : 0;
  }
  if (!Ask(hwndTab, IDD_PROMPT2, PromptProcs().twoFields, command, u"ObslugaMenuCommands")) return 0;
  // The first answer is taken before SendCommand runs, which then takes the second. "#c" and
  // "hello" with "/TOPIC" become "/TOPIC #c hello".
  const std::u16string first = TakeFirstAnswer();
  SendCommand(hwndTab, socket, item->word, first);
  return 0;
}

int ContextProc(HWND list, HMENU dropDown, int socket, LPARAM position) {
  HWND hwndTab = GetParent(list);
  if (!hwndTab) {
    LogError(u"GetParent", kContextCaller);
    return 0;
  }
  // What the hold was on: a server's reply can change the list while the
  // menu is open.
  const std::u16string nick = SelectedNick(list);
  // Read before the menu opens, like the nick, so that both belong to the same moment even if
  // another tab is current afterwards.
  const std::u16string channel = pobierz_nazwebiez(hwndTab);
  const int item = TrackPopupMenu(dropDown, TPM_RETURNCMD, GET_X_LPARAM(position), GET_Y_LPARAM(position), 0,
                                  list, nullptr);
  if (item == 0) return 0;
  // Nothing to act on: no entry was held, or the channel's tab went away.
  if (nick.empty() || channel.empty() || znajdz_zakladke(hwndTab, channel) < 0) return 1;
  RunUserItem(hwndTab, item, socket, channel, nick);
  return 1;
}

int ChContextProc(HWND view, HMENU dropDown, int socket, LPARAM position, const std::u16string& channel) {
  const int item = Track(view, dropDown, position);
  if (item == 0) return 0;
  HWND hwndTab = GetParent(view);
  // The channel's tab can go while the menu is open (a kick, a PART).
  if (ViewItem(view, hwndTab, item) || !hwndTab || channel.empty() || znajdz_zakladke(hwndTab, channel) < 0)
    return 1;
  RunChannelItem(hwndTab, item, socket, channel);
  return 1;
}

int QueryContextProc(HWND view, HMENU dropDown, int socket, LPARAM position, const std::u16string& nick) {
  const int item = Track(view, dropDown, position);
  if (item == 0) return 0;
  HWND hwndTab = GetParent(view);
  if (ViewItem(view, hwndTab, item) || !hwndTab || nick.empty() || znajdz_zakladke(hwndTab, nick) < 1)
    return 1;
  RunQueryItem(hwndTab, item, socket, nick);
  return 1;
}

int StatusContextProc(HWND view, HMENU dropDown, int socket, LPARAM position, const std::u16string&) {
  const int item = Track(view, dropDown, position);
  if (item == 0) return 0;
  HWND hwndTab = GetParent(view);
  if (ViewItem(view, hwndTab, item) || !hwndTab) return 1;
  if (item == IDM_STATUS_AWAY && AskOne(hwndTab, IDM_STATUS_AWAY, u"StatusContextProc"))
    SendCommand(hwndTab, socket, u"/AWAY", u"");
  if (item == IDM_STATUS_UNAWAY) ParsujKomende(hwndTab, u"/AWAY", u"", socket);
  return 1;
}

namespace {

// A tap on "#channel" in a view: joined as a typed "/join #channel" is.
void JoinFromView(HWND view, const std::u16string& channel) {
  HWND hwndTab = GetParent(view);
  HWND hwndMain = hwndTab ? GetParent(hwndTab) : nullptr;
  if (!hwndTab || !hwndMain) {
    LogError(u"GetParent", u"JoinFromView");
    return;
  }
  const int socket = static_cast<int>(SendMessage(hwndMain, UM_GETSOCKET, 0, 0));
  ParsujKomende(hwndTab, u"/join " + channel, u"", socket);
}

}  // namespace

void ProvideMenuCommands() {
  DisplayMenuProcs() = DisplayMenus{&ContextProc, &InputContextProc};
  ViewMenuProcs() = ViewMenus{&ChContextProc, &QueryContextProc, &StatusContextProc};
  ViewLinkProcs().join = &JoinFromView;
}
