// Numeric replies: registration first, then the handler of each number.
#include "protocol/numerics.h"

#include "base/app_state.h"
#include "display/pipeline.h"
#include "platform/textcase.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "protocol/sender.h"
#include "storage/config.h"

using namespace platform;

namespace {

// MOTD lines are shown only while "skipmotd" reads 0.
int Motd(HWND hwndTab) {
  if (RegCzytajLONG(u"skipmotd") != 0) return 1;
  return ShowInStatus(hwndTab);
}

}  // namespace

std::u16string_view FirstWord(std::u16string_view text) {
  return text.substr(0, text.find(u' '));
}

int ShowInStatus(HWND hwndTab) {
  RIDodajLinie(hwndTab, u"", pobierz_token(3), SlotColour(COL_NORMAL));
  return 1;
}

int potwierdz_nick() {
  AppState& app = App();
  if (app.pendingNick.empty() || CompareNoCase(pobierz_token(2), app.pendingNick) != 0) return 1;
  app.registeredNick = app.pendingNick;
  app.pendingNick.clear();
  return 1;
}

int reply_Numeric(HWND hwndTab, HWND /*hwndEdit*/, int socket) {
  const long n = ReadDecimal(pobierz_token(1));
  if (App().registeredNick.empty()) potwierdz_nick();
  switch (n) {
    case 301:
      return UserIsAway(hwndTab);
    case 303:
      return reply_ISON(hwndTab, socket);
    case 311:
      return HostFromWhoisAutoban(hwndTab, socket);
    case 312:
    case 317:
    case 319:
    case 338:
      return HideWhois(hwndTab);
    case 318:
      return EndOfWhois(hwndTab);
    case 331:
      return NoTopic(hwndTab);
    case 332:
      return ShowTopic(hwndTab);
    case 333:
      return TopicSetBy(hwndTab);
    case 341:
      return InvitingUser(hwndTab);
    case 353:
      return wypelnij_liste(hwndTab);
    case 366:
      return koniec_listy(hwndTab);
    case 367:
      return ban2list(hwndTab);
    case 368:
      return EndOfBanList(hwndTab);
    case 372:
    case 375:
    case 376:
      return Motd(hwndTab);
    case 432:
    case 433:
      return NickRefused(hwndTab, socket);
    default:
      return ShowInStatus(hwndTab);
  }
}
