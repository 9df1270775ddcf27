// The login: the connecting line, then the nick and user lines.
#include <string>

#include "base/app_state.h"
#include "display/pipeline.h"
#include "platform/dialog.h"
#include "platform/textconv.h"
#include "base/irc_text.h"
#include "session/connection.h"
#include "storage/config.h"

using namespace platform;

namespace {

// Upper limits handed to RegCzytajMsg for the three settings read below.
constexpr DWORD kNickBytes = 120;
constexpr DWORD kEmailBytes = 240;
constexpr DWORD kFullNameBytes = 500;

std::u16string Decimal(int value) { return FromUtf8(std::to_string(value)); }

}  // namespace

int zaloguj(HWND hwndTab, int socket, std::string_view host, int port) {
  AppState& app = App();
  std::u16string nick;
  std::u16string email;
  std::u16string fullName;
  RegCzytajMsg(u"nick", nick, kNickBytes);
  RegCzytajMsg(u"email", email, kEmailBytes);
  RegCzytajMsg(u"fullname", fullName, kFullNameBytes);
  // Stored before the completeness check, so a login that returns 0 has replaced pendingNick as
  // well, even with an empty nick.
  app.pendingNick = nick;
  std::u16string user;
  // The address is split in two: user is filled in and the host part is returned, so a missing
  // half fails the check below.
  const std::u16string mailHost(podziel_adres(user, email));
  if (nick.empty() || user.empty() || mailHost.empty() || fullName.empty()) {
    MessageBox(app.hwndMain, u"First fill in an user options!", u"Error!", MB_OK);
    return 0;
  }
  RIDodajLinie(hwndTab, u"", u"*** Connecting to " + FromUtf8(host) + u" (" + Decimal(port) + u")",
               app.colours[COL_INFO]);
  // wys blanks any CR or LF inside a setting, so each call stays one line. The full name goes
  // last, after a colon, because it may contain spaces.
  wys(socket, u"nick " + nick);
  wys(socket, u"user " + user + u" " + mailHost + u" zorby :" + fullName);
  return 1;
}
