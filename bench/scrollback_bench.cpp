// The scrollback's costs: adding a line as the view grows, memory per line,
// lines per second added and painted; the full re-measuring beside it.
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "bench.h"
#include "bench_home.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

namespace {

using namespace platform;

// A settings store of the benchmark's own, removed afterwards.
std::u16string ChatLine(int i) {
  static const char16_t* texts[] = {
      u"<alice> did anyone try the new build on the handheld yet?",
      u"<bob> yes, it connects fine and the scrollback is smooth now",
      u"* carol waves",
      u"<dave> a somewhat longer line that will certainly need to be wrapped into two or three rows on a "
      u"240 pixel wide screen",
  };
  std::u16string line = u"[12:34] ";
  line += texts[i % 4];
  return line;
}

struct Scene {
  BenchHome home;
  HWND host = nullptr;
  HWND view = nullptr;
  int added = 0;

  // `kept`: "maxlines", 0 for every line.
  explicit Scene(DWORD kept = 0) {
    InstallHeadlessBackend(240, 320);
    ResetAppState();
    RegTworzKlucz();
    RegZapiszLONG(u"maxlines", kept);
    DomyslneKolory(App().colours);
    RegisterColorEdit();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"BenchHost";
    RegisterClass(&wc);
    host =
        CreateWindowEx(0, u"BenchHost", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr, nullptr);
    view = CreateWindowEx(WS_EX_CLIENTEDGE, kColorEditClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 17,
                          240, 248, host, nullptr, nullptr, nullptr);
  }
  ~Scene() { ResetWindowSystem(); }

  void Add() {
    const std::u16string line = ChatLine(added++);
    SendMessage(view, UM_ADDLINE, App().colours[COL_NORMAL], reinterpret_cast<LPARAM>(line.c_str()));
  }
  void FillTo(int n) {
    while (added < n) {
      Add();
      if (added % 1000 == 0) PumpMessages();
    }
    PumpMessages();
  }
};

// Microseconds per added line at a given fill, with the screen refreshed
// after every line (the worst case: one paint per line).
double MicrosPerLine(Scene& s, int lines, bool paintEach) {
  const double seconds = bench::Seconds([&] {
    for (int i = 0; i < lines; ++i) {
      s.Add();
      if (paintEach) UpdateWindow(s.view);
    }
    PumpMessages();
  });
  return seconds * 1e6 / lines;
}

std::string Count(int n) {
  if (n >= 1000000) return std::to_string(n / 1000000) + "M";
  return n >= 1000 ? std::to_string(n / 1000) + "k" : std::to_string(n);
}

}  // namespace

ZORBY_BENCH(scrollback_add) {
  ColorEdit_SetLayoutCache(true);
  {
    Scene s;
    for (int fill : {1000, 10000, 100000}) {
      s.FillTo(fill);
      out.push_back({"add one line at " + Count(fill) + " lines", MicrosPerLine(s, 2000, false), "us"});
      out.push_back(
          {"add and paint one line at " + Count(fill) + " lines", MicrosPerLine(s, 300, true), "us"});
    }
  }
  // The same without the cache: every add measures every line again.
  ColorEdit_SetLayoutCache(false);
  {
    Scene s;
    for (int fill : {1000, 3000}) {
      s.FillTo(fill);
      out.push_back(
          {"uncached: add one line at " + Count(fill) + " lines", MicrosPerLine(s, 50, false), "us"});
    }
  }
  ColorEdit_SetLayoutCache(true);
}

ZORBY_BENCH(scrollback_memory) {
  Scene s;
  s.FillTo(10);
  constexpr int kLines = 100000;
  malloc_trim(0);
  const struct mallinfo2 before = mallinfo2();
  for (int i = 0; i < kLines; ++i) s.Add();
  PumpMessages();
  const struct mallinfo2 after = mallinfo2();
  const double perLine = static_cast<double>(after.uordblks - before.uordblks) / kLines;
  out.push_back({"heap per stored line (text of 69 chars on average)", perLine, "bytes"});
}

// The heap the view holds as a burst goes on, every line kept and with the
// default cap of 20,000: the capped one stays flat from 100k to 1M lines.
ZORBY_BENCH(scrollback_cap) {
  for (DWORD kept : {0u, 20000u}) {
    Scene s(kept);
    s.FillTo(10);
    malloc_trim(0);
    const std::size_t base = mallinfo2().uordblks;
    const std::string which = kept ? ", 20,000 kept" : ", all kept";
    for (int fill : {10000, 100000, 1000000}) {
      const double seconds = bench::Seconds([&] { s.FillTo(fill); });
      const double heap = static_cast<double>(mallinfo2().uordblks - base);
      out.push_back({"view heap at " + Count(fill) + " lines" + which, heap / (1024 * 1024), "MiB"});
      if (fill == 1000000)
        out.push_back({"lines added up to 1M" + which, (fill - 100000) / seconds, "lines/s"});
    }
  }
}

ZORBY_BENCH(scrollback_throughput) {
  Scene s;
  constexpr int kLines = 100000;
  // Lines arriving in bursts, the screen refreshed every 100 lines.
  const double burst = bench::Seconds([&] {
    for (int i = 0; i < kLines; ++i) {
      s.Add();
      if (i % 100 == 99) PumpMessages();
    }
    PumpMessages();
  });
  out.push_back({"lines added and painted (paint every 100 lines)", kLines / burst, "lines/s"});
  constexpr int kEach = 3000;
  const double each = bench::Seconds([&] {
    for (int i = 0; i < kEach; ++i) {
      s.Add();
      UpdateWindow(s.view);
    }
  });
  out.push_back({"lines added and painted (paint every line)", kEach / each, "lines/s"});
  // A new width wraps every stored line wider than the view again; going
  // back to the width before (the input panel's toggle) reuses its heights.
  const double narrower = bench::Seconds([&] { MoveWindow(s.view, 0, 17, 180, 248, FALSE); });
  const double back = bench::Seconds([&] { MoveWindow(s.view, 0, 17, 240, 248, FALSE); });
  out.push_back({"width change to a new width at 103k lines", narrower * 1e3, "ms"});
  out.push_back({"width change back to the width before", back * 1e3, "ms"});
}
