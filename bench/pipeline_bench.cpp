// What one shown line costs on its way through the display pipeline: stamp,
// tab lookup, settings read, the view's add, the new-text mark; logging off.
#include <string>

#include "base/app_state.h"
#include "bench.h"
#include "bench_home.h"
#include "bench_window.h"
#include "display/pipeline.h"
#include "display/tabs.h"
#include "display/userlist.h"
#include "platform/commctrl.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/window.h"
#include "resources/bitmaps.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

using namespace platform;

ZORBY_BENCH(pipeline_lines) {
  BenchHome home;
  InstallBenchScreen();
  RegZapiszLONG(u"tstamps", 1);  // fails quietly without the key: then stamps are on anyway
  HWND main = MakeBenchMain(u"PipelineMain", TabDrawingMainProc);
  HWND tab = tworz_tab(main);
  for (const char16_t* name : {u"#one", u"#two", u"#three", u"alice", u"bob"}) dodaj_zakladke(tab, name);
  TabCtrl_SetCurSel(tab, 3);
  ZmienZakladke(tab);
  PumpMessages();
  const std::u16string text = u"<someone> a line of ordinary chat, about sixty characters long";
  constexpr int kLines = 20000;
  const double shown = bench::Seconds([&] {
    for (int i = 0; i < kLines; ++i) {
      RIDodajLinie(tab, u"#THREE", text, App().colours[COL_NORMAL]);
      if (i % 500 == 499) PumpMessages();
    }
    PumpMessages();
  });
  out.push_back({"lines into the shown tab, painted every 500", kLines / shown, "lines/s"});
  const double hidden = bench::Seconds([&] {
    for (int i = 0; i < kLines; ++i) RIDodajLinie(tab, u"bob", text, App().colours[COL_NORMAL]);
    PumpMessages();
  });
  out.push_back({"lines into a tab not shown (new-text mark)", kLines / hidden, "lines/s"});
  ResetWindowSystem();
}
