// The connection's life: an attempt (open, connect, log in) with its timer
// bookkeeping, and the disconnect that closes the socket and tells every tab.
#include <chrono>
#include <string>
#include <vector>

#include "base/app_state.h"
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
#include "session/tls_connect.h"
#include "storage/config.h"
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

int FailAttempt(SOCKET s) {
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

// Waits for a pending connect; true when the socket is connected.
bool WaitConnected(SOCKET s) {
  platform::fd_set writable;
  platform::fd_set failed;
  FD_ZERO(&writable);
  FD_ZERO(&failed);
  FD_SET(s, &writable);
  FD_SET(s, &failed);
  const timeval limit{kConnectTimeoutSeconds, 0};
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

void StopReconnectDelay(UINT_PTR* timerReconnect, const char16_t* caller) {
  if (!*timerReconnect) return;
  if (KillTimer(App().hwndMain, TIMER_RECONNECT))
    *timerReconnect = 0;
  else
    LogError(u"KillTimer", caller);
}

}  // namespace

int polacz(HWND hwndTab, HMENU hMenu, UINT_PTR* timerReceive, UINT_PTR* timerReconnect,
           std::u16string& receiveBuffer) {
  AppState& app = App();
  ZmienMenuNaRozlacz(hMenu);
  app.registeredNick.clear();
  usun_zakladki(hwndTab);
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
  StopReconnectDelay(timerReconnect, u"polacz");
  *timerReceive = SetTimer(app.hwndMain, TIMER_RECEIVE, kReceiveTimerMs, nullptr);
  if (!*timerReceive) LogError(u"SetTimer", u"polacz");
  app.connected = 1;
  WatchReceive(app.hwndMain, s);
  return s;
}

int WSotworz(HWND hwndTab) {
  WSADATA data;
  if (const int code = WSAStartup(kSocketsVersion, &data); code != 0) ReportStartupFailure(code);
  const SOCKET s = platform::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) {
    LogSocketError(u"socket", kOpenCaller);
    WSACleanup();  // the start above is matched even without a socket
    return -1;
  }
  std::string host;
  int port = 0;
  bool tls = false;
  // Only a port from 1 to 65535 is ever connected to (it goes out as 16 bits).
  if (!SrvConnectionData(host, port, tls) || port < 1 || port > 65535) {
    LogError(u"SrvConnectionData", kOpenCaller);
    MessageBox(App().hwndMain, u"Select an IRC server first!", u"Error!", MB_OK);
    return FailAttempt(s);
  }
  std::vector<SocketAddress> addresses;
  if (ResolveHost(host, static_cast<u_short>(port), addresses) != 0 || addresses.empty()) {
    LogSocketError(u"gethostbyname", kOpenCaller);
    return FailAttempt(s);
  }
  u_long nonBlocking = 1;
  if (ioctlsocket(s, FIONBIO, &nonBlocking) != 0) {
    LogSocketError(u"ioctlsocket", kOpenCaller);
    return FailAttempt(s);
  }
  const SocketAddress& to = addresses.front();
  // The TLS handshake shares the connect's limit.
  const auto started = std::chrono::steady_clock::now();
  if (platform::connect(s, to.get(), to.length) != 0) {
    const int code = WSAGetLastError();
    if (code == WSAECONNREFUSED) {
      LogRefusal(static_cast<DWORD>(code), u"connect");
      return UnableToConnect(hwndTab, s);
    }
    if (code != WSAEWOULDBLOCK) {
      LogSocketError(u"connect", kOpenCaller);
      return FailAttempt(s);
    }
    if (!WaitConnected(s)) return UnableToConnect(hwndTab, s);
  }
  if (tls && !TlsPolacz(hwndTab, s, host, port, RemainingMs(started))) return FailAttempt(s);
  u_long blocking = 0;
  if (ioctlsocket(s, FIONBIO, &blocking) != 0) {
    LogSocketError(u"ioctlsocket2", kOpenCaller);
    return FailAttempt(s);
  }
  if (!zaloguj(hwndTab, s, host, port)) return FailAttempt(s);
  return s;
}

// --- The login: the connecting line, then the nick and user lines ---

namespace {

constexpr DWORD kNickBytes = 120;
constexpr DWORD kEmailBytes = 240;
constexpr DWORD kFullNameBytes = 500;

std::u16string Decimal(int value) {
  return FromUtf8(std::to_string(value));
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
  wys(socket, u"nick " + nick);
  wys(socket, u"user " + user + u" " + mailHost + u" zorby :" + fullName);
  return 1;
}

// --- Disconnecting ---

namespace {

// Longer than any name the tab set keeps.
constexpr int kTabNameBound = 256;

}  // namespace

int rozlacz(HWND hwndTab, HMENU hMenu, int* socket) {
  ZmienMenuNaPolacz(hMenu);
  WSzamknij(*socket);
  *socket = -1;
  DisplayDisconnected(hwndTab);
  return 1;
}

int WSzamknij(int socket) {
  if (socket == -1) return 1;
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
