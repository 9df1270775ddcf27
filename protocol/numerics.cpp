// Numeric replies: registration first, then the handler of each number.
#include "protocol/numerics.h"

#include "base/app_state.h"
#include "display/pipeline.h"
#include "platform/textcase.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "protocol/sender.h"
#include "session/rejoin.h"
#include "storage/config.h"

using namespace platform;

namespace {

// The numerics handled here, by their usual names.
constexpr long RPL_WELCOME = 1;
// The numerics handled here, by their usual names.
constexpr long RPL_AWAY = 301;
constexpr long RPL_ISON = 303;
constexpr long RPL_WHOISUSER = 311;
constexpr long RPL_WHOISSERVER = 312;
constexpr long RPL_WHOISIDLE = 317;
constexpr long RPL_ENDOFWHOIS = 318;
constexpr long RPL_WHOISCHANNELS = 319;
constexpr long RPL_NOTOPIC = 331;
constexpr long RPL_TOPIC = 332;
constexpr long RPL_TOPICWHOTIME = 333;
constexpr long RPL_WHOISACTUALLY = 338;
constexpr long RPL_INVITING = 341;
constexpr long RPL_NAMREPLY = 353;
constexpr long RPL_ENDOFNAMES = 366;
constexpr long RPL_BANLIST = 367;
constexpr long RPL_ENDOFBANLIST = 368;
constexpr long RPL_MOTD = 372;
constexpr long RPL_MOTDSTART = 375;
constexpr long RPL_ENDOFMOTD = 376;
constexpr long ERR_ERRONEUSNICKNAME = 432;
constexpr long ERR_NICKNAMEINUSE = 433;

// MOTD lines are shown only while "skipmotd" reads 0.
int Motd(HWND hwndTab) {
  // A missing value reads as 0xFFFFFFFF, so without the setting the MOTD stays hidden.
  if (RegCzytajLONG(u"skipmotd") != 0) return 1;
  return ShowInStatus(hwndTab);
}

}  // namespace

// Without a blank, find gives npos and substr returns the whole text; a leading blank gives an
// empty word. The result is a view into text and must not outlive it.
std::u16string_view FirstWord(std::u16string_view text) {
  return text.substr(0, text.find(u' '));
}

// Prints the last slot alone, leaving out the server's name, the number and the target. The empty
// tab name means the status tab.
int ShowInStatus(HWND hwndTab) {
  RIDodajLinie(hwndTab, u"", pobierz_token(kRest), SlotColour(COL_NORMAL));
  return 1;
}

int potwierdz_nick() {
  // Turns the requested nick into the registered one once the server addresses the client by it.
  // While a nick is still being refused the target is usually "*", which does not match and leaves
  // both fields alone.
  AppState& app = App();
  // A numeric's target is the nick the server knows the client by.
  if (app.pendingNick.empty() || CompareNoCase(pobierz_token(kTarget), app.pendingNick) != 0) return 1;
  // The client's own spelling is kept: pending "Bob" confirmed by target "bob" registers "Bob".
  // Copy before clearing; the empty pending nick then makes further calls do nothing.
  app.registeredNick = app.pendingNick;
  app.pendingNick.clear();
  return 1;
}

int reply_Numeric(HWND hwndTab, HWND /*hwndEdit*/, int socket) {
  const long n = ReadDecimal(pobierz_token(kCommand));  // the number stands in the command's slot
  // The SASL replies (900 to 908) name the nick before the registration ends.
  const bool sasl = n >= 900 && n <= 908;
  if (App().registeredNick.empty() && !sasl) potwierdz_nick();
  switch (n) {
    case RPL_WELCOME:
      // Registered: the channels of a lost link are joined again.
      ShowInStatus(hwndTab);
      RejoinAfterWelcome(socket);
      return 1;
    case RPL_AWAY:
      return UserIsAway(hwndTab);
    case RPL_ISON:
      return reply_ISON(hwndTab, socket);
    case RPL_WHOISUSER:
      return HostFromWhoisAutoban(hwndTab, socket);
    case RPL_WHOISSERVER:
    case RPL_WHOISIDLE:
    case RPL_WHOISCHANNELS:
    case RPL_WHOISACTUALLY:
      return HideWhois(hwndTab);
    case RPL_ENDOFWHOIS:
      return EndOfWhois(hwndTab);
    case RPL_NOTOPIC:
      return NoTopic(hwndTab);
    case RPL_TOPIC:
      return ShowTopic(hwndTab);
    case RPL_TOPICWHOTIME:
      return TopicSetBy(hwndTab);
    case RPL_INVITING:
      return InvitingUser(hwndTab);
    case RPL_NAMREPLY:
      return wypelnij_liste(hwndTab);
    case RPL_ENDOFNAMES:
      return koniec_listy(hwndTab);
    case RPL_BANLIST:
      return ban2list(hwndTab);
    case RPL_ENDOFBANLIST:
      return EndOfBanList(hwndTab);
    case RPL_MOTD:
    case RPL_MOTDSTART:
    case RPL_ENDOFMOTD:
      return Motd(hwndTab);
    case ERR_ERRONEUSNICKNAME:
    case ERR_NICKNAMEINUSE:
      return NickRefused(hwndTab, socket);
    default:
      return ShowInStatus(hwndTab);
  }
}
