#include "core/url_start.h"

#include <algorithm>
#include <iterator>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/messages.h"
#include "base/settings_key.h"
#include "core/single_instance.h"
#include "platform/dialog.h"
#include "platform/textcase.h"
#include "platform/textconv.h"
#include "platform/window.h"
#include "session/connection.h"
#include "session/menu_items.h"
#include "session/send_queue.h"
#include "storage/config.h"
#include "storage/one_off_server.h"
#include "storage/server_list.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"StartFromUrl";
constexpr char16_t kHandedCaller[] = u"OpenHandedUrl";
// The main window's timers share one id space.
constexpr bool TimerIdsDistinct() {
  constexpr UINT_PTR ids[] = {TIMER_RECEIVE,    TIMER_RECONNECT, TIMER_BANLIST, TIMER_CONTINUERECEIVE,
                              kInstanceTimerId, TIMER_SENDQUEUE, TIMER_URLJOIN, TIMER_URLCONNECT};
  for (std::size_t i = 0; i < std::size(ids); ++i)
    for (std::size_t j = i + 1; j < std::size(ids); ++j)
      if (ids[i] == ids[j]) return false;
  return true;
}
static_assert(TimerIdsDistinct());

// Filled by StartFromUrl and read by the timer callback, whose fixed signature has no room for the
// name. A later start overwrites it.
std::u16string& ChannelToJoin() {
  static std::u16string channel;
  return channel;
}

IrcUrl& UrlAfterDisconnect() {
  static IrcUrl url;
  return url;
}

// The port as a port list writes it: "+6697" for TLS.
std::u16string PortItemText(const IrcUrl& url) {
  return (url.tls ? u"+" : u"") + FromUtf8(std::to_string(url.port));
}

// A plain item never matches a TLS link, nor a "+" item a plain one.
bool Listed(const ServerRecord& r, const IrcUrl& url) {
  if (CompareNoCase(r.server, FromUtf8(url.host)) != 0) return false;
  const std::vector<PortItem> ports = SrvTworzTbPortowTls(r.ports);
  return std::find(ports.begin(), ports.end(), PortItem{url.port, url.tls}) != ports.end();
}

// The new server appended to the list and selected; false when it could not be kept.
bool KeepInList(ServerList& list, const IrcUrl& url) {
  const std::u16string host = FromUtf8(url.host);
  list.push_back({host.substr(0, kNetworkChars), host.substr(0, kServerChars), PortItemText(url), u""});
  if (!SrvZapiszPlik(list)) return false;
  const auto index = static_cast<DWORD>(list.size() - 1);
  RegZapiszLONG(u"server", index);  // reports its own failure
  return RegCzytajLONG(u"server") == index;
}

void ChooseServer(HWND hwndMain, const IrcUrl& url) {
  ServerList list;
  if (!SrvCzytajPlik(list)) LogError(u"SrvCzytajPlik", kCaller);
  const bool listed =
      std::any_of(list.begin(), list.end(), [&](const ServerRecord& r) { return Listed(r, url); });
  if (!listed) {
    const std::u16string question =
        u"Add " + FromUtf8(url.host) + u":" + PortItemText(url) + u" to the server list?";
    if (MessageBox(hwndMain, question.c_str(), u"Server", MB_YESNO | MB_ICONQUESTION) == IDYES &&
        KeepInList(list, url)) {
      ClearOneOffServer();
      return;
    }
  }
  // A listed server is used without changing the user's selection.
  SetOneOffServer(url.host, PortItemText(url));
}

void JoinWhenRegistered(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  AppState& app = App();
  if (app.socket == -1 || app.registeredNick.empty()) return;
  if (!KillTimer(hwnd, id)) LogError(u"KillTimer", kCaller);
  QueueUserLine(app.socket, u"JOIN " + ChannelToJoin());
}

void JoinLater(HWND hwndMain, const IrcUrl& url, const char16_t* caller) {
  if (url.channel.empty()) return;
  ChannelToJoin() = FromUtf8(url.channel);
  if (!SetTimer(hwndMain, TIMER_URLJOIN, kUrlJoinPollMs, JoinWhenRegistered)) LogError(u"SetTimer", caller);
}

// The server the client connects to now: same host and the same TLS-ness
// (the port is drawn from a list, so it is not compared).
bool InUse(const IrcUrl& url) {
  std::string host;
  int port = 0;
  bool tls = false;
  if (!SrvConnectionData(host, port, tls)) return false;
  return tls == url.tls && CompareNoCase(FromUtf8(host), FromUtf8(url.host)) == 0;
}

// A pending reconnect would turn the connect command into its cancel.
void StopReconnect(HWND hwndMain) {
  AppState& app = App();
  if (!app.timerReconnect) return;
  if (!KillTimer(hwndMain, TIMER_RECONNECT)) LogError(u"KillTimer", kHandedCaller);
  app.timerReconnect = 0;
}

void ConnectWhenDisconnected(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  if (App().socket != -1) return;
  if (!KillTimer(hwnd, id)) LogError(u"KillTimer", kHandedCaller);
  StopReconnect(hwnd);
  StartFromUrl(hwnd, UrlAfterDisconnect());
}

}  // namespace

// Returns the first argument that both looks like a link and parses. A malformed link is passed
// over and its error text dropped; each argument gets a fresh IrcUrl, so a failed parse leaves
// nothing behind for the next.
std::optional<IrcUrl> FindStartUrl(const std::vector<std::u16string>& args) {
  for (const std::u16string& arg : args) {
    const std::string text = ToUtf8(arg);
    IrcUrl url;
    std::string error;
    if (IsIrcUrl(text) && ParseIrcUrl(text, url, error)) return url;
  }
  return std::nullopt;
}

void StartFromUrl(HWND hwndMain, const IrcUrl& url) {
  ChooseServer(hwndMain, url);
  JoinLater(hwndMain, url, kCaller);
  if (!PostMessage(hwndMain, WM_COMMAND, IDM_CONNECT, 0)) LogError(u"PostMessage", kCaller);
}

void OpenHandedUrl(HWND hwndMain, const IrcUrl& url) {
  AppState& app = App();
  if (app.socket == -1) {
    StopReconnect(hwndMain);
    StartFromUrl(hwndMain, url);
    return;
  }
  if (InUse(url)) {
    JoinLater(hwndMain, url, kHandedCaller);
    return;
  }
  // The user's own Disconnect: the connection ends at the receive poll's next tick.
  UrlAfterDisconnect() = url;
  SendMessage(hwndMain, UM_DISCONNECT, 0, 0);
  if (!SetTimer(hwndMain, TIMER_URLCONNECT, kUrlJoinPollMs, ConnectWhenDisconnected))
    LogError(u"SetTimer", kHandedCaller);
}
