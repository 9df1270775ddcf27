// The slash commands: each command word with what it sends and echoes.
#include <algorithm>
#include <array>
#include <string>

#include "base/app_state.h"
#include "base/irc_text.h"
#include "commands/commands.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/textcase.h"
#include "session/connection.h"
#include "session/send_queue.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Where the trailing parameter starts (the n of TrailingLine): after the
// command word ("/away :text"), after the target ("/topic #c :text"), or
// after the channel and the nick ("/kick #c bob :reason"). None: as typed.
constexpr int kNoTrailing = 0;
constexpr int kTrailsWord = 1;
constexpr int kTrailsTarget = 2;
// With 3, "/kick #c bob get out" goes out as "kick #c bob :get out": the slash is dropped and the
// colon lands after the third run of blanks.
constexpr int kTrailsChannelAndNick = 3;

// One typed line taken apart for a handler. The string views point into the caller's strings, so a
// call must not outlive the dispatch that built it; a handler that changes the line copies it
// first.
struct CommandCall {
  HWND hwndTab;
  int socket;
  std::u16string_view word;
  std::u16string_view tabName;
  std::u16string_view line;
  bool hasBlank;               // a blank follows the command word
  std::u16string_view target;  // the first parameter
  std::u16string_view text;    // everything after the blanks that follow it
};

// Only u' ' counts as a blank. Text that is empty or all blanks gives an empty view.
std::u16string_view SkipBlanks(std::u16string_view s) {
  const std::size_t at = s.find_first_not_of(u' ');
  return at == std::u16string_view::npos ? s.substr(s.size()) : s.substr(at);
}

// "/msg bob  hi there" gives target "bob" and text "hi there"; "/msg bob" leaves text empty, and
// "/msg" leaves hasBlank false as well.
CommandCall MakeCall(HWND hwndTab, int socket, std::u16string_view word, std::u16string_view tabName,
                     std::u16string_view line) {
  CommandCall call{hwndTab, socket, word, tabName, line, false, {}, {}};
  // substr throws when the start lies past the end, hence the min.
  std::u16string_view rest = line.substr(std::min(word.size(), line.size()));
  call.hasBlank = !rest.empty();
  rest = SkipBlanks(rest);
  const std::size_t end = rest.find(u' ');
  call.target = rest.substr(0, end);
  if (end != std::u16string_view::npos) call.text = SkipBlanks(rest.substr(end));
  return call;
}

bool IsStatusTab(HWND hwndTab) {
  return TabCtrl_GetCurSel(hwndTab) == 0;
}

bool IsChannel(std::u16string_view name) {
  return !name.empty() && (name[0] == u'#' || name[0] == u'&');
}

// The limit handed to the settings read counts bytes, not characters.
std::u16string Reason(std::u16string_view setting) {
  std::u16string value;
  RegCzytajMsg(setting, value, kReasonBytes);
  return value;
}

// Returns 0, so a handler can end with it in one statement, having sent nothing.
int Insufficient(const CommandCall& c) {
  brak_parametrow(c.hwndTab, c.word);
  return 0;
}

int SendAsTyped(const CommandCall& c) {
  wyslij_komende(c.socket, c.line, kNoTrailing);
  return 0;
}

// "/part #c" with the setting "Bye all" grows to "/part #c Bye all" and is sent as "part #c :Bye
// all". A bare "/part" has no blank and gets no reason.
int Part(const CommandCall& c) {
  std::u16string line(c.line);
  // "/part #c" alone leaves with the default reason.
  if (std::count(line.begin(), line.end(), u' ') == 1) {
    const std::u16string reason = Reason(u"partmsg");
    if (!reason.empty()) line += u" " + reason;
  }
  wyslij_komende(c.socket, line, kTrailsTarget);
  return 0;
}

// The only handler that returns 1, which callers read as a QUIT having gone out. A reason typed by
// the user replaces the default one.
int Quit(const CommandCall& c) {
  std::u16string line(c.line);
  if (line.find(u' ') == std::u16string::npos) {
    const std::u16string reason = Reason(u"quitmsg");
    if (!reason.empty()) line += u" " + reason;
  }
  wyslij_komende(c.socket, line, kTrailsWord);
  return 1;
}

// The position is a template argument so that each instance fits the plain function pointer in
// CommandRow.
template <int N>
int SendTrailing(const CommandCall& c) {
  wyslij_komende(c.socket, c.line, N);
  return 0;
}

int Ison(const CommandCall& c) {
  // Without a nick the server answers with an error, not a 303 that would clear the flag.
  if (!c.target.empty()) ManualIson() = true;
  return SendTrailing<kTrailsWord>(c);
}

int Notice(const CommandCall& c) {
  if (!c.hasBlank || c.target.empty() || c.text.empty()) return Insufficient(c);
  wyslij_komende(c.socket, c.line, kTrailsTarget);
  CommandSent(c.hwndTab, c.target, c.text, u"-", u"-", SlotColour(COL_NORMAL));
  return 0;
}

// The message of "/msg" and "/query": the command word becomes PRIVMSG.
void SendMessageTo(const CommandCall& c) {
  // TrailingLine drops a leading slash, so one is put back below: "/msg bob hi" becomes "/PRIVMSG
  // bob hi", then "PRIVMSG bob :hi".
  std::u16string line = u"PRIVMSG" + std::u16string(c.line.substr(std::min(c.word.size(), c.line.size())));
  QueueUserLine(c.socket, TrailingLine(u"/" + line, kTrailsTarget));
  // With a tab open for the target the echo reads as part of that conversation; otherwise the
  // current tab shows "-> *bob* hi".
  if (znajdz_zakladke(c.hwndTab, c.target) >= 0) {
    Input2Tab(c.hwndTab, c.target, App().registeredNick, c.text, u"<", u">", SlotColour(COL_NORMAL));
  } else {
    CommandSent(c.hwndTab, c.target, c.text, u"*", u"*", SlotColour(COL_NORMAL));
  }
}

int Msg(const CommandCall& c) {
  if (!c.hasBlank || c.target.empty() || c.text.empty()) return Insufficient(c);
  SendMessageTo(c);
  return 0;
}

int Query(const CommandCall& c) {
  if (!c.hasBlank || c.target.empty()) return Insufficient(c);
  // The tab must exist before the message is sent, because SendMessageTo looks it up to place the
  // echo. A channel gets no tab here.
  if (!IsChannel(c.target) && znajdz_zakladke(c.hwndTab, c.target) < 0) dodaj_zakladke(c.hwndTab, c.target);
  if (!c.text.empty()) SendMessageTo(c);
  return 0;
}

// Acts on the current tab's name, and the status tab, index 0, is no conversation to send to.
int Me(const CommandCall& c) {
  if (IsStatusTab(c.hwndTab)) {
    pokaz_blad(c.hwndTab, u"", u"* /me: can't use /me in this window");
    return 0;
  }
  // The text is everything after the blanks that follow "/me".
  const std::u16string_view text = SkipBlanks(c.line.substr(std::min(c.word.size(), c.line.size())));
  if (!c.hasBlank || text.empty()) return Insufficient(c);
  const std::u16string name(c.tabName);
  // Already a complete IRC line with its own colon, so it bypasses TrailingLine.
  QueueUserLine(c.socket,
                u"PRIVMSG " + name + u" :" + kCtcpMark + u"ACTION " + std::u16string(text) + kCtcpMark);
  Input2Tab(c.hwndTab, name, App().registeredNick, text, u"* ", u"", SlotColour(COL_ACTION));
  return 0;
}

// A CTCP PING reply carries its argument back, so the time sent, in whole seconds, travels inside
// the request.
int Ping(const CommandCall& c) {
  if (!c.hasBlank || c.target.empty()) return Insufficient(c);
  const std::string now = std::to_string(czas_unix());
  QueueUserLine(c.socket, u"PRIVMSG " + std::u16string(c.target) + u" :" + kCtcpMark + u"PING " +
                              std::u16string(now.begin(), now.end()) + kCtcpMark);
  CommandSent(c.hwndTab, c.target, u"PING", u"[", u"]", SlotColour(COL_PING));
  return 0;
}

struct CommandRow {
  std::u16string_view word;
  int (*run)(const CommandCall&);
};

// The size must match the rows: a larger one would pad the table with an empty word and a null
// handler. Whole words are compared, so "/who" may follow "/whois".
constexpr std::array<CommandRow, 20> kCommands = {{
    {u"/join", SendAsTyped},
    {u"/list", SendAsTyped},
    {u"/names", SendAsTyped},
    {u"/whois", SendAsTyped},
    {u"/whowas", SendAsTyped},
    {u"/who", SendAsTyped},
    {u"/nick", SendAsTyped},
    {u"/invite", SendAsTyped},
    {u"/mode", SendAsTyped},
    {u"/part", Part},
    {u"/quit", Quit},
    {u"/topic", SendTrailing<kTrailsTarget>},
    {u"/kick", SendTrailing<kTrailsChannelAndNick>},
    {u"/away", SendTrailing<kTrailsWord>},
    {u"/ison", Ison},
    {u"/notice", Notice},
    {u"/msg", Msg},
    {u"/query", Query},
    {u"/me", Me},
    {u"/ping", Ping},
}};

}  // namespace

// Case is ignored, so "/JOIN" from a menu and "/join" typed by hand reach the same row. The
// handler's result is passed on unchanged.
int wyslij_zapytanie(HWND hwndTab, int socket, std::u16string_view command, std::u16string_view tabName,
                     std::u16string_view line) {
  for (const CommandRow& row : kCommands) {
    if (CompareNoCase(command, row.word) == 0) {
      return row.run(MakeCall(hwndTab, socket, command, tabName, line));
    }
  }
  return 0;  // an unknown command is ignored without a message
}
