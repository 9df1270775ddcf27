// What a user waits for in the "Settings" dialog: opening it (every page
// built and loaded, the first page painted) and OK (every page saved as one
// batch, servers.txt rewritten, the notify list and the background reloaded).
#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "bench.h"
#include "bench_home.h"
#include "bench_window.h"
#include "options/colour_picker.h"
#include "options/options_dialog.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "storage/config.h"

namespace {

using namespace platform;

HWND MakeOptionsMain() {
  InstallBenchScreen();
  RegisterBuiltInResources();
  RegTworzKlucz();
  OpTworzOldNewCol(nullptr);
  OpTworzGreyPal(nullptr);
  OpTworzBigPal(nullptr);
  HWND main = MakeBenchMain(u"BenchOptionsMain", DefWindowProc);
  PumpMessages();
  return main;
}

}  // namespace

ZORBY_BENCH(options_dialog) {
  BenchHome home;
  HWND main = MakeOptionsMain();
  auto& backend = static_cast<HeadlessBackend&>(CurrentBackend());
  constexpr int kRuns = 50;
  const double open = bench::Seconds([&] {
    for (int i = 0; i < kRuns; ++i) {
      HWND dlg = CreateDialogParam(nullptr, IDD_OPTIONS, main, &opcje, 0);
      ShowWindow(dlg, SW_SHOW);
      PumpMessages();
      DestroyWindow(dlg);
      PumpMessages();
    }
  });
  out.push_back({"Settings opened: six pages built and loaded, painted", open / kRuns * 1e3, "ms"});
  // OK once the loop waits, that is after the first paint.
  const double openAndSave = bench::Seconds([&] {
    for (int i = 0; i < kRuns; ++i) {
      backend.SetEventSource([](InputEvent&, int timeout) {
        if (timeout != 0) PostMessage(GetActiveWindow(), WM_COMMAND, IDOK, 0);
        return false;
      });
      DialogBoxParam(nullptr, IDD_OPTIONS, main, &opcje, 0);
    }
  });
  backend.SetEventSource(nullptr);
  out.push_back({"Settings opened, painted and saved with OK", openAndSave / kRuns * 1e3, "ms"});
  out.push_back({"  of which OK (saving)", (openAndSave - open) / kRuns * 1e3, "ms"});
  ResetWindowSystem();
}
