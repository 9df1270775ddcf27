// Membership and mode messages on a big channel: the cost of one MODE, NICK
// or QUIT as the channel's list grows, from the received line through the
// dispatcher to the re-sorted list and the shown line.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "bench.h"
#include "bench_home.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/controls.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"
#include "protocol/handlers.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

namespace {

using namespace platform;

// Nicks spread over the alphabet: "usera0", "userb1", ...
std::u16string Nick(int i) {
  std::u16string nick = u"user";
  nick.push_back(static_cast<char16_t>(u'a' + i % 26));
  for (char c : std::to_string(i)) nick.push_back(static_cast<char16_t>(c));
  return nick;
}

// A main window with the tab control, one channel of n members.
struct Channel {
  BenchHome home;
  HWND main = nullptr;
  HWND tab = nullptr;
  int members;

  explicit Channel(int n) : members(n) {
    InstallHeadlessBackend(240, 320);
    ResetAppState();
    DomyslneKolory(App().colours);
    RegisterColorEdit();
    RegisterUserListClass();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"BenchMain";
    RegisterClass(&wc);
    main = CreateWindowEx(0, u"BenchMain", u"Zorby", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr,
                          nullptr);
    CreateWindowEx(0, WC_BUTTON, u"", WS_CHILD, 150, 100, 10, 20, main, reinterpret_cast<HMENU>(127), nullptr,
                   nullptr);
    tab = tworz_tab(main);
    App().hwndTab = tab;
    App().registeredNick = u"me";
    dodaj_zakladke(tab, u"#big");
    for (int i = 0; i < n; ++i) DodajDoListyOpt(tab, u"#big", (i % 50 == 0 ? u"@" : u"") + Nick(i));
    PumpMessages();
  }
  ~Channel() {
    ResetInboundHandlersForTest();
    ResetWindowSystem();
  }

  void Receive(const std::u16string& line) {
    std::u16string buffer = line + u"\r\n";
    przetwarzaj(tab, nullptr, nullptr, -1, buffer);
  }
};

// Microseconds per message over `rounds` messages built by make(i).
template <typename F>
double MicrosEach(Channel& c, int rounds, F make) {
  const double seconds = bench::Seconds([&] {
    for (int i = 0; i < rounds; ++i) {
      c.Receive(make(i));
      if (i % 100 == 99) PumpMessages();
    }
    PumpMessages();
  });
  return seconds * 1e6 / rounds;
}

std::string Count(int n) {
  return std::to_string(n / 1000) + "k";
}

}  // namespace

ZORBY_BENCH(membership_modes) {
  for (int n : {1000, 10000, 50000}) {
    Channel c(n);
    const int rounds = 400;
    // Members spread over the list; each is opped and deopped in turn.
    auto member = [&](int i) { return Nick((i * 7919) % n); };
    out.push_back({"MODE +o in a " + Count(n) + " channel",
                   MicrosEach(c, rounds, [&](int i) { return u":op!o@h MODE #big +o " + member(i); }), "us"});
    out.push_back(
        {"MODE -o+v in a " + Count(n) + " channel",
         MicrosEach(c, rounds,
                    [&](int i) { return u":op!o@h MODE #big -o+v " + member(i) + u" " + member(i); }),
         "us"});
    out.push_back(
        {"NICK in a " + Count(n) + " channel",
         MicrosEach(c, rounds, [&](int i) { return u":" + member(i) + u"!u@h NICK " + member(i) + u"_"; }),
         "us"});
    out.push_back({"QUIT in a " + Count(n) + " channel",
                   MicrosEach(c, rounds, [&](int i) { return u":" + member(i) + u"_!u@h QUIT :bye"; }),
                   "us"});
    // The lookup alone, which every one of them starts with.
    int found = 0;
    const int lookups = 100000;
    const double seconds = bench::Seconds([&] {
      for (int i = 0; i < lookups; ++i) found += znajdz_na_liscie(c.tab, u"#big", member(i + rounds)) >= 0;
    });
    out.push_back(
        {"find a nick in a " + Count(n) + " channel (" + std::to_string(found * 100 / lookups) + "% found)",
         seconds * 1e6 / lookups, "us"});
  }
}
