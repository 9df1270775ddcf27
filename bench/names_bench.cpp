// A NAMES reply for a 10,000-user channel through the framing, the
// dispatcher and the 353 handler into the channel's sorted list. Each line
// stays within the receive buffer's line length, so the reply takes 80 lines.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/app_state.h"
#include "bench.h"
#include "bench_home.h"
#include "bench_window.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "resources/bitmaps.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

namespace {

using namespace platform;

constexpr int kNicks = 10000;
// Must divide kNicks evenly: 10000 / 80 gives 125 nicks a line, and a remainder would be left out
// of the reply.
constexpr int kLines = 80;

LRESULT NamesMainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Nick numbers run on across the lines, so the second line starts with number 125. As each nick
// ends in its own number, none occurs twice.
std::u16string NamesReply() {
  std::u16string text;
  const int perLine = kNicks / kLines;
  for (int line = 0; line < kLines; ++line) {
    text += u":irc.example 353 me = #big :";
    for (int i = 0; i < perLine; ++i) {
      if (i) text += u' ';
      text += ScrambledNick(line * perLine + i);
    }
    text += u"\r\n";
  }
  return text + u":irc.example 366 me #big :End of NAMES list\r\n";
}

// Compares each neighbouring pair with PorownajNicki on the items' lParam values. Equal neighbours
// pass, and so does a list with fewer than two items, so the result means something only together
// with the count of nicks listed.
bool InListOrder(HWND list) {
  const int n = ListView_GetItemCount(list);
  LVITEM a;
  LVITEM b;
  for (int i = 1; i < n; ++i) {
    a.mask = b.mask = LVIF_PARAM;
    a.iItem = i - 1;
    b.iItem = i;
    if (!ListView_GetItem(list, &a) || !ListView_GetItem(list, &b)) return false;
    if (PorownajNicki(a.lParam, b.lParam, 0) > 0) return false;
  }
  return true;
}

}  // namespace

ZORBY_BENCH(names_reply_10000) {
  BenchHome home;
  InstallBenchScreen();
  RegTworzKlucz();
  // Written once home is in place and before the first line is processed, so the setting lands in
  // the temporary folder and holds for the whole run.
  RegZapiszLONG(u"tstamps", 0);
  HWND main = MakeBenchMain(u"NamesBenchMain", NamesMainProc);
  HWND tab = tworz_tab(main);
  App().registeredNick = u"me";
  // The JOIN carries the nick set just above and is handled outside the timing, so the measured
  // part is the NAMES reply alone.
  std::u16string join = u":me!m@h JOIN #big\r\n";
  przetwarzaj(tab, nullptr, nullptr, -1, join);
  PumpMessages();
  std::u16string reply = NamesReply();
  std::size_t longest = 0;
  // Each step measures from the start of a line to its '\n', so the '\r' is counted and the '\n'
  // is not: "ab\r\n" gives 3.
  for (std::size_t at = 0, end; (end = reply.find(u'\n', at)) != std::u16string::npos; at = end + 1) {
    longest = std::max(longest, end - at);
  }
  out.push_back({"longest 353 line", static_cast<double>(longest), "chars"});
  // No PumpMessages runs inside the timed call, so painting that is still queued when it returns
  // is not in the figures.
  const bench::Timing t = bench::Timed([&] { przetwarzaj(tab, nullptr, nullptr, -1, reply); });
  // The list is looked up by channel name after the reply, for the count and order checks below.
  HWND list = pobierz_hwndlisty(tab, u"#big");
  out.push_back({"NAMES of 10,000 nicks in 80 lines, into the sorted list", t.wall * 1000.0, "ms"});
  out.push_back({"NAMES of 10,000 nicks, CPU time of the same run", t.cpu * 1000.0, "ms"});
  out.push_back({"nicks listed", static_cast<double>(ListView_GetItemCount(list)), "nicks"});
  out.push_back({"list in the re-sort's order (1 yes)", InListOrder(list) ? 1.0 : 0.0, ""});
  // These resets run before home is destroyed, so the temporary folder is still there while
  // handlers, windows and state are cleared.
  ResetInboundHandlersForTest();
  ResetWindowSystem();
  ResetAppState();
}
