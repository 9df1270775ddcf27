// What a big channel costs in the user list: 10,000 nicks arriving in 20
// NAMES batches (the list painted after each), one nick at a time and one
// call a batch, then finding, renaming and removing nicks in the full list,
// and one full repaint.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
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
#include "resources/bitmaps.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

namespace {

using namespace platform;

constexpr int kNicks = 10000;
constexpr int kBatches = 20;

HWND MakeChannel() {
  InstallBenchScreen();
  HWND main = MakeBenchMain(u"BenchMain", TabDrawingMainProc);
  HWND tab = tworz_tab(main);
  dodaj_zakladke(tab, u"#big");
  TabCtrl_SetCurSel(tab, 1);
  ZmienZakladke(tab);
  PumpMessages();
  return tab;
}

std::vector<std::u16string> ScrambledNicks() {
  std::vector<std::u16string> nicks;
  for (int i = 0; i < kNicks; ++i) nicks.push_back(ScrambledNick(i));
  return nicks;
}

// A row only when a fill lost nicks.
void CheckFilled(HWND tab, std::vector<bench::Row>& out) {
  const int count = ListView_GetItemCount(pobierz_hwndlisty(tab, u"#big"));
  if (count != kNicks) out.push_back({"WRONG item count", 1.0 * count, ""});
}

// Fills the channel's list in 20 batches, painting after each; seconds.
double FillInBatches(HWND tab, const std::vector<std::u16string>& nicks) {
  const std::size_t perBatch = nicks.size() / kBatches;
  return bench::Seconds([&] {
    for (int b = 0; b < kBatches; ++b) {
      for (std::size_t i = b * perBatch; i < (b + 1) * perBatch; ++i) DodajDoListyOpt(tab, u"#big", nicks[i]);
      PumpMessages();  // the list painted after each batch
    }
  });
}

// The same in 20 batches of one call each, as a NAMES line adds its nicks.
double FillBatched(HWND tab, const std::vector<std::u16string>& nicks) {
  const std::size_t perBatch = nicks.size() / kBatches;
  return bench::Seconds([&] {
    for (int b = 0; b < kBatches; ++b) {
      const std::vector<std::u16string_view> batch(
          nicks.begin() + static_cast<std::ptrdiff_t>(b * perBatch),
          nicks.begin() + static_cast<std::ptrdiff_t>((b + 1) * perBatch));
      DodajDoListyWiele(tab, u"#big", batch);
      PumpMessages();
    }
  });
}

}  // namespace

ZORBY_BENCH(userlist_fill_batched) {
  BenchHome home;
  HWND tab = MakeChannel();
  const std::vector<std::u16string> nicks = ScrambledNicks();
  const double fill = FillBatched(tab, nicks);
  out.push_back({"10,000 nicks in 20 batches of one call, painted after each", fill * 1e3, "ms"});
  CheckFilled(tab, out);
  ResetWindowSystem();
}

// The same nicks arriving already in their final order: every insertion is
// an append, so what the list view spends shifting its items is left out.
ZORBY_BENCH(userlist_fill_in_order) {
  BenchHome home;
  HWND tab = MakeChannel();
  std::vector<std::u16string> nicks = ScrambledNicks();
  std::stable_sort(nicks.begin(), nicks.end(), [](const std::u16string& a, const std::u16string& b) {
    NickEntry x;
    NickEntry y;
    x.sortKey = a[0] == u'@' ? u"0" + a.substr(1) : a[0] == u'+' ? u"1" + a.substr(1) : a;
    y.sortKey = b[0] == u'@' ? u"0" + b.substr(1) : b[0] == u'+' ? u"1" + b.substr(1) : b;
    return PorownajNicki(x, y) < 0;
  });
  const double fill = FillInBatches(tab, nicks);
  out.push_back({"10,000 nicks already in order (appends only), 20 batches", fill * 1e3, "ms"});
  ResetWindowSystem();
}

ZORBY_BENCH(userlist_fill) {
  BenchHome home;
  HWND tab = MakeChannel();
  const std::vector<std::u16string> nicks = ScrambledNicks();
  const double fill = FillInBatches(tab, nicks);
  out.push_back({"10,000 nicks in 20 batches, painted after each", fill * 1e3, "ms"});
  CheckFilled(tab, out);
  HWND list = pobierz_hwndlisty(tab, u"#big");

  constexpr int kFinds = 2000;
  int found = 0;
  const double find = bench::Seconds([&] {
    for (int i = 0; i < kFinds; ++i) found += znajdz_na_liscie(tab, u"#big", nicks[(i * 7919) % kNicks]) >= 0;
  });
  out.push_back({"find one nick among 10,000", find / kFinds * 1e6, "us"});
  if (found != kFinds) out.push_back({"WRONG finds", 1.0 * found, ""});

  constexpr int kRenames = 1000;
  const double rename = bench::Seconds([&] {
    for (int i = 0; i < kRenames; ++i) {
      const std::u16string& from = nicks[static_cast<std::size_t>(i)];
      std::u16string to = u"renamed" + from.substr(from[0] == u'@' || from[0] == u'+' ? 1 : 0);
      ZmienNickNaLiscie(tab, u"#big", from, to);
    }
  });
  out.push_back({"rename one nick among 10,000", rename / kRenames * 1e6, "us"});

  const double paint = bench::Seconds([&] {
    InvalidateRect(list, nullptr, TRUE);
    PumpMessages();
  });
  out.push_back({"repaint the 10,000-nick list", paint * 1e3, "ms"});

  constexpr int kRemoves = 1000;
  const double remove = bench::Seconds([&] {
    for (int i = kNicks - kRemoves; i < kNicks; ++i)
      usun_z_listy(tab, u"#big", nicks[static_cast<std::size_t>(i)]);
  });
  out.push_back({"remove one nick among 10,000", remove / kRemoves * 1e6, "us"});
  ResetWindowSystem();
}
