// The connection's life: an attempt (open, connect, log in) with its timer
// bookkeeping, and the disconnect that closes the socket and tells every tab.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "base/capability_state.h"
#include "base/diag_log.h"
#include "base/irc_text.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "platform/winsock.h"
#include "session/connection.h"
#include "session/menu_items.h"
#include "session/rejoin.h"
#include "session/send_queue.h"
#include "session/tls_connect.h"
#include "storage/config.h"
#include "storage/one_off_server.h"
#include "storage/server_list.h"

using namespace platform;

// --- An attempt: its timers, then opening and connecting the socket ---

namespace {

constexpr char16_t kOpenCaller[] = u"WSotworz";
constexpr char16_t kUnableToConnect[] = u"*** Unable to connect (Connection refused)";
// The socket library version asked for: 1.1.
constexpr WORD kSocketsVersion = MAKEWORD(1, 1);

void ReportStartupFailure(int code) {
  const char16_t* call = u"WSAStartup";
  switch (code) {
    case WSASYSNOTREADY:
      call = u"WSAStartup WSASYSNOTREADY";
      break;
    case WSAVERNOTSUPPORTED:
      call = u"WSAStartup WSAVERNOTSUPPORTED";
      break;
    case WSAEPROCLIM:
      call = u"WSAStartup WSAEPROCLIM";
      break;
    case WSAEFAULT:
      call = u"WSAStartup WSAEFAULT";
      break;
    default:
      break;
  }
  WSASetLastError(code);
  LogSocketError(call, kOpenCaller);
}

// Closes the socket and matches the start of the socket library, also
// when no socket was opened.
int FailAttempt(SOCKET s) {
  if (s == INVALID_SOCKET)
    WSACleanup();
  else
    WSzamknij(s);
  return -1;
}

int UnableToConnect(HWND hwndTab, SOCKET s) {
  RIDodajLinie(hwndTab, u"", kUnableToConnect, App().colours[COL_INFO]);
  return FailAttempt(s);
}

// The refusal's own code goes to the log; the user sees the connect line, not an abort.
void LogRefusal(DWORD code, const char16_t* call) {
  SetLastError(code);
  LogError(call, kOpenCaller);
}

// Waits up to limitMs for a pending connect; true when the socket is connected.
bool WaitConnected(SOCKET s, int limitMs) {
  platform::fd_set writable;
  platform::fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s, &writable);
  FD_SET(s, &failed);
  const timeval limit{limitMs / 1000, (limitMs % 1000) * 1000};
  const int ready = select(0, nullptr, &writable, &failed, &limit);
  if (ready > 0 && FD_ISSET(s, &writable)) return true;
  if (ready > 0) {
    int code = 0;
    int size = sizeof code;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&code), &size) != 0)
      code = WSAECONNREFUSED;
    LogRefusal(static_cast<DWORD>(code), u"select");
  } else {
    // A timeout leaves the last error 0: logged, and no abort line.
    LogSocketError(u"select", kOpenCaller);
  }
  return false;
}

// What is left of the connect's limit for the TLS handshake.
int RemainingMs(std::chrono::steady_clock::time_point started) {
  const auto used =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
          .count();
  return static_cast<int>(kConnectTimeoutSeconds * 1000 - used);
}

HostResolver g_resolver = nullptr;

// "[::1]" is the literal inside the brackets; anything else stays as it is.
std::string Unbracketed(const std::string& host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

// The last address reports a failure as a lone one always did (with the
// abort line for a socket error); an earlier one only logs it and the next
// is tried.
void ReportOpenFailure(const char16_t* call, bool last) {
  if (last) {
    LogSocketError(call, kOpenCaller);
    return;
  }
  LogRefusal(static_cast<DWORD>(WSAGetLastError()), call);
  WSASetLastError(0);
}

enum class Outcome { Connected, Unable, Failed };

// One address with a socket of its own: connected within limitMs, refused
// or unanswered (Unable: "Unable to connect"), or a socket error (Failed).
Outcome ConnectOne(SOCKET s, const SocketAddress& to, int limitMs, bool last) {
  u_long nonBlocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
    ReportOpenFailure(u"ioctlsocket", last);
    return Outcome::Failed;
  }
  if (platform::connect(s, to.get(), to.length) == 0) return Outcome::Connected;
  const int code = WSAGetLastError();
  if (code == WSAECONNREFUSED) {
    LogRefusal(static_cast<DWORD>(code), u"connect");
    return Outcome::Unable;
  }
  if (code != WSAEWOULDBLOCK) {
    ReportOpenFailure(u"connect", last);
    return Outcome::Failed;
  }
  return WaitConnected(s, limitMs) ? Outcome::Connected : Outcome::Unable;
}

void StopReconnectDelay(UINT_PTR* timerReconnect, const char16_t* caller) {
  if (!*timerReconnect) return;
  if (KillTimer(App().hwndMain, TIMER_RECONNECT))
    *timerReconnect = 0;
  else
    LogError(u"KillTimer", caller);
}

int Attempt(HWND hwndTab, HMENU hMenu, UINT_PTR* timerReceive, UINT_PTR* timerReconnect,
            std::u16string& receiveBuffer, const std::vector<std::u16string>& keptChannels) {
  AppState& app = App();
  ZmienMenuNaRozlacz(hMenu);
  app.registeredNick.clear();
  UsunZakladkiOprocz(hwndTab, keptChannels);
  int s = WSotworz(hwndTab);
  if (s == -1) {
    rozlacz(hwndTab, hMenu, &s);
    const DWORD reconnect = RegCzytajLONG(u"reconnect");
    if (reconnect == 1 && !*timerReconnect) {
      *timerReconnect = SetTimer(app.hwndMain, TIMER_RECONNECT, kReconnectTimerMs, nullptr);
      if (!*timerReconnect) LogError(u"SetTimer2", u"polacz");
    } else if (reconnect == 0) {
      StopReconnectDelay(timerReconnect, u"polacz");
    }
    return -1;
  }
  receiveBuffer.clear();
  ResetReceiveStream();
  ResetSendQueue(s);
  StopReconnectDelay(timerReconnect, u"polacz");
  *timerReceive = SetTimer(app.hwndMain, TIMER_RECEIVE, kReceiveTimerMs, nullptr);
  if (!*timerReceive) LogError(u"SetTimer", u"polacz");
  app.connected = 1;
  WatchReceive(app.hwndMain, s);
  return s;
}

}  // namespace

int polacz(HWND hwndTab, HMENU hMenu, UINT_PTR* timerReceive, UINT_PTR* timerReconnect,
           std::u16string& receiveBuffer) {
  ForgetRejoin();
  return Attempt(hwndTab, hMenu, timerReceive, timerReconnect, receiveBuffer, {});
}

int PolaczPonownie(HWND hwndTab, HMENU hMenu, UINT_PTR* timerReceive, UINT_PTR* timerReconnect,
                   std::u16string& receiveBuffer) {
  return Attempt(hwndTab, hMenu, timerReceive, timerReconnect, receiveBuffer, ChannelsToRejoin());
}

int WSotworz(HWND hwndTab) {
  WSADATA data;
  if (const int code = WSAStartup(kSocketsVersion, &data); code != 0) ReportStartupFailure(code);
  std::string host;
  int port = 0;
  bool tls = false;
  // Only a port from 1 to 65535 is ever connected to (it goes out as 16 bits).
  if (!SrvConnectionData(host, port, tls) || port < 1 || port > 65535) {
    LogError(u"SrvConnectionData", kOpenCaller);
    MessageBox(App().hwndMain, u"Select an IRC server first!", u"Error!", MB_OK);
    return FailAttempt(INVALID_SOCKET);
  }
  const std::string literal = Unbracketed(host);
  std::vector<SocketAddress> addresses;
  const HostResolver resolve = g_resolver ? g_resolver : &ResolveHost;
  if (resolve(literal, static_cast<u_short>(port), addresses) != 0 || addresses.empty()) {
    LogSocketError(u"gethostbyname", kOpenCaller);
    return FailAttempt(INVALID_SOCKET);
  }
  // The TLS handshake shares the connect's limit.
  const auto started = std::chrono::steady_clock::now();
  SOCKET s = INVALID_SOCKET;
  Outcome outcome = Outcome::Failed;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    const bool last = i + 1 == addresses.size();
    const int left = RemainingMs(started);
    if (left <= 0) break;
    // Each address gets its share of what is left, so a silent one cannot
    // use up the time of those after it.
    const int share = std::max(1, left / static_cast<int>(addresses.size() - i));
    s = platform::socket(addresses[i].family(), SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
      ReportOpenFailure(u"socket", last);
      outcome = Outcome::Failed;
      continue;
    }
    outcome = ConnectOne(s, addresses[i], share, last);
    if (outcome == Outcome::Connected) break;
    if (!last) {
      if (closesocket(s) != 0) LogSocketError(u"closesocket", kOpenCaller);
      s = INVALID_SOCKET;
    }
  }
  if (outcome != Outcome::Connected) {
    if (outcome == Outcome::Unable) return UnableToConnect(hwndTab, s);
    return FailAttempt(s);
  }
  if (tls && !TlsPolacz(hwndTab, s, literal, port, RemainingMs(started))) return FailAttempt(s);
  u_long blocking = 0;
  if (ioctlsocket(s, FIONBIO, &blocking) != 0) {
    LogSocketError(u"ioctlsocket2", kOpenCaller);
    return FailAttempt(s);
  }
  if (!zaloguj(hwndTab, s, host, port)) return FailAttempt(s);
  return s;
}

void SetHostResolverForTest(HostResolver resolver) {
  g_resolver = resolver;
}

// --- The login: the connecting line, then the nick and user lines ---

namespace {

constexpr DWORD kNickBytes = 120;
constexpr DWORD kEmailBytes = 240;
constexpr DWORD kFullNameBytes = 500;

std::u16string Decimal(int value) {
  return FromUtf8(std::to_string(value));
}

// The password of the server being connected to: the selected record's
// fourth field; an irc:// link's one-off server has none.
std::u16string SelectedServerPassword() {
  std::string host;
  int port = 0;
  if (OneOffServer(host, port)) return {};
  ServerList list;
  if (!SrvCzytajPlik(list)) return {};
  const DWORD selected = RegCzytajLONG(u"server");
  const std::size_t index = selected == kMissingNumber ? 0 : selected;
  return index < list.size() ? list[index].password : std::u16string();
}

// A password with a blank (or a leading colon) goes as the trailing parameter.
std::u16string PassParameter(const std::u16string& password) {
  if (password.find(u' ') == std::u16string::npos && password[0] != u':') return password;
  return u":" + password;
}

// A new connection's negotiation: SASL takes the password when "sasl" is 1,
// as "account:password" or, without a colon, for the nick's account.
void StartNegotiation(int socket, const std::u16string& nick, std::u16string& password) {
  ResetCaps();
  CapNegotiation& caps = Caps();
  caps.phase = CapPhase::Listing;
  caps.socket = socket;
  caps.send = wys;
  caps.saslWanted = RegCzytajLONG(u"sasl") == 1 && !password.empty();
  if (!caps.saslWanted) return;
  const std::size_t colon = password.find(u':');
  caps.saslAccount = colon == std::u16string::npos ? nick : password.substr(0, colon);
  caps.saslPassword = colon == std::u16string::npos ? password : password.substr(colon + 1);
  std::fill(password.begin(), password.end(), u'\0');
  password.clear();
}

}  // namespace

int zaloguj(HWND hwndTab, int socket, std::string_view host, int port) {
  AppState& app = App();
  std::u16string nick;
  std::u16string email;
  std::u16string fullName;
  RegCzytajMsg(u"nick", nick, kNickBytes);
  RegCzytajMsg(u"email", email, kEmailBytes);
  RegCzytajMsg(u"fullname", fullName, kFullNameBytes);
  app.pendingNick = nick;
  std::u16string user;
  const std::u16string mailHost(podziel_adres(user, email));
  if (nick.empty() || user.empty() || mailHost.empty() || fullName.empty()) {
    MessageBox(app.hwndMain, u"First fill in an user options!", u"Error!", MB_OK);
    return 0;
  }
  RIDodajLinie(hwndTab, u"", u"*** Connecting to " + FromUtf8(host) + u" (" + Decimal(port) + u")",
               app.colours[COL_INFO]);
  // The server holds registration until "CAP END"; one that knows no CAP
  // ignores the line or refuses it and registers as ever.
  std::u16string password = SelectedServerPassword();
  std::u16string passLine = password.empty() ? std::u16string() : u"PASS " + PassParameter(password);
  StartNegotiation(socket, nick, password);
  wys(socket, u"CAP LS 302");
  ArmCapLimit();
  std::u16string nickLine = u"nick " + nick;
  std::u16string userLine = u"user " + user + u" " + mailHost + u" zorby :" + fullName;
  CapNegotiation& caps = Caps();
  // Whether SASL can take the password only the LS reply tells: until then
  // registration waits, its PASS kept for a server that offers no SASL.
  if (caps.saslWanted) {
    caps.heldPass = std::move(passLine);
    caps.heldRegistration = {std::move(nickLine), std::move(userLine)};
    return 1;
  }
  if (!passLine.empty()) wys(socket, passLine);
  std::fill(passLine.begin(), passLine.end(), u'\0');
  wys(socket, nickLine);
  wys(socket, userLine);
  return 1;
}

// --- Disconnecting ---

namespace {

// Longer than any name the tab set keeps.
constexpr int kTabNameBound = 256;

}  // namespace

int rozlacz(HWND hwndTab, HMENU hMenu, int* socket) {
  ZmienMenuNaPolacz(hMenu);
  // Counted before the socket closes: closing it forgets its queue.
  DropSendQueue(hwndTab);
  WSzamknij(*socket);
  *socket = -1;
  DisplayDisconnected(hwndTab);
  return 1;
}

int WSzamknij(int socket) {
  if (socket == -1) return 1;
  ForgetSendQueue(socket);
  if (closesocket(socket) != 0) LogSocketError(u"closesocket", u"WSzamknij");
  if (WSACleanup() != 0) LogSocketError(u"WSACleanup", u"WSzamknij");
  return 1;
}

int DisplayDisconnected(HWND hwndTab) {
  const COLORREF colour = App().colours[COL_INFO];
  // The names first: a line must not be written into a tab list that changes under it.
  std::vector<std::u16string> names{u""};
  const int count = hwndTab ? TabCtrl_GetItemCount(hwndTab) : 0;
  for (int i = 1; i < count; ++i) names.push_back(pobierz_nazwe(hwndTab, i, kTabNameBound));
  for (const std::u16string& name : names) RIDodajLinie(hwndTab, name, u"*** Disconnected", colour);
  return 1;
}
