// Desktop notifications: the setting, whether the user already sees the
// client, the rate limit, and the tap that brings the client to the tab.
#include "display/desktop_notices.h"

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "base/app_state.h"
#include "base/diag_log.h"
#include "base/irc_format.h"
#include "display/tabs.h"
#include "platform/commctrl.h"
#include "platform/notify.h"
#include "platform/timefn.h"
#include "platform/window.h"
#include "storage/config.h"

using namespace platform;

namespace {

constexpr char16_t kCaller[] = u"PokazPowiadomienie";
constexpr char16_t kBurstTitle[] = u"Zorby";
// Tabs of the notifications that can still be tapped, by cookie.
constexpr std::size_t kTabsKept = 64;

struct Notice {
  std::u16string title;
  std::u16string body;
  std::u16string tabName;
};

struct Notices {
  bool everShown = false;
  DWORD lastShown = 0;
  // What came within the gap after the last notification.
  std::vector<Notice> pending;
  UINT_PTR burstTimer = 0;
  bool failureLogged = false;
  UINT_PTR nextCookie = 1;
  std::deque<std::pair<UINT_PTR, std::u16string>> tabs;
};

Notices& N() {
  static Notices notices;
  return notices;
}

// What the notification shows of server text: no formatting codes, no
// control characters, and not more than a screenful.
std::u16string Plain(std::u16string_view text) {
  std::u16string plain = StripIrcFormatting(text);
  for (char16_t& c : plain) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u' ';
  }
  if (plain.size() > kNoticeBodyMax) {
    std::size_t cut = kNoticeBodyMax;
    if (plain[cut - 1] >= 0xD800 && plain[cut - 1] <= 0xDBFF) --cut;  // not half a pair
    plain.resize(cut);
    plain += u"\u2026";
  }
  return plain;
}

void ShowTab(UINT_PTR cookie) {
  for (const auto& [c, name] : N().tabs) {
    if (c != cookie) continue;
    HWND tab = App().hwndTab;
    const int index = tab ? znajdz_zakladke(tab, name) : -1;
    if (index >= 0 && index != TabCtrl_GetCurSel(tab)) {
      TabCtrl_SetCurSel(tab, index);
      ZmienZakladke(tab);
    }
    break;
  }
  if (App().hwndMain && !SetForegroundWindow(App().hwndMain)) LogError(u"SetForegroundWindow", kCaller);
}

void Raise(const Notice& notice) {
  auto& n = N();
  n.everShown = true;
  n.lastShown = GetTickCount();
  const UINT_PTR cookie = n.nextCookie++;
  n.tabs.emplace_back(cookie, notice.tabName);
  if (n.tabs.size() > kTabsKept) n.tabs.pop_front();
  SetNoticeActivated(ShowTab);
  if (ShowDesktopNotice(notice.title, notice.body, cookie)) {
    n.failureLogged = false;
    return;
  }
  // Without a notification service the client goes on; said once until one
  // is reached again.
  if (n.failureLogged) return;
  n.failureLogged = true;
  LogError(u"ShowDesktopNotice", kCaller);
}

void RaiseBurst() {
  auto& n = N();
  if (n.pending.empty()) return;
  if (n.pending.size() == 1) {
    const Notice one = n.pending.front();
    n.pending.clear();
    Raise(one);
    return;
  }
  Notice burst = n.pending.back();
  for (const Notice& p : n.pending) {
    if (p.title != burst.title) burst.title = kBurstTitle;
  }
  const std::string count = std::to_string(n.pending.size());
  burst.body = std::u16string(count.begin(), count.end()) + u" new messages";
  n.pending.clear();
  Raise(burst);
}

bool ClientInFront() {
  return ScreenInFront() && GetActiveWindow() != nullptr;
}

void BurstTick(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  N().burstTimer = 0;
  // Back in front meanwhile: the user sees the lines themselves.
  if (ClientInFront()) {
    N().pending.clear();
    return;
  }
  RaiseBurst();
}

void Offer(Notice notice) {
  if (RegCzytajLONG(u"notify_desktop") == 0) return;
  if (ClientInFront()) return;
  auto& n = N();
  const DWORD now = GetTickCount();
  const DWORD since = now - n.lastShown;
  if (!n.everShown || (since >= kNoticeGapMs && n.pending.empty())) {
    Raise(notice);
    return;
  }
  n.pending.push_back(std::move(notice));
  if (n.burstTimer) return;
  const DWORD wait = since >= kNoticeGapMs ? USER_TIMER_MINIMUM : kNoticeGapMs - since;
  n.burstTimer = SetTimer(nullptr, 0, wait, BurstTick);
  if (!n.burstTimer) {
    LogError(u"SetTimer", kCaller);
    n.pending.clear();
  }
}

}  // namespace

void NoticeHighlight(std::u16string_view nick, std::u16string_view tabName, std::u16string_view text) {
  const bool channel = !tabName.empty() && (tabName[0] == u'#' || tabName[0] == u'&');
  std::u16string title = Plain(nick) + (channel ? u" in " + Plain(tabName) : std::u16string(u" (private)"));
  Offer(Notice{std::move(title), Plain(text), std::u16string(tabName)});
}

void NoticePrivate(std::u16string_view nick, std::u16string_view text) {
  Offer(Notice{Plain(nick) + u" (private)", Plain(text), std::u16string(nick)});
}

void NoticeInvite(std::u16string_view nick, std::u16string_view channel) {
  Offer(Notice{Plain(nick) + u" (private)", u"invites you to join " + Plain(channel), std::u16string()});
}

void ForgetDesktopNotices() {
  auto& n = N();
  if (n.burstTimer) KillTimer(nullptr, n.burstTimer);
  n = Notices{};
}
