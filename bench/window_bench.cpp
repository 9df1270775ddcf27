// The window system's costs: messages through the queue, timers, repainting a tree.
#include "backend/headless/headless_backend.h"
#include "bench.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Counts the messages CountingProc handles itself. The timer measurement divides it by the elapsed
// time, so it has to start from zero there.
long g_handled = 0;

// WM_APP and WM_TIMER end here, which keeps the handler's own work out of the timings. Everything
// else, erase and paint included, takes the default path.
LRESULT CountingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_APP || msg == WM_TIMER) {
    ++g_handled;
    return 0;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

HWND SetUpMainWindow() {
  InstallHeadlessBackend();
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = u"BenchWnd";
  wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
  RegisterClass(&wc);
  return CreateWindowEx(0, u"BenchWnd", u"", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace

ZORBY_BENCH(window_messages) {
  HWND main = SetUpMainWindow();
  // Drains what creating the window queued, so the first measurement does not pay for it.
  PumpMessages();
  constexpr int kPosted = 200000;
  g_handled = 0;
  double posted = bench::Seconds([&] {
    for (int i = 0; i < kPosted; ++i) PostMessage(main, WM_APP, 0, 0);
    PumpMessages();
  });
  out.push_back({"posted messages dispatched", kPosted / posted, "msg/s"});

  constexpr int kSent = 1000000;
  double sent = bench::Seconds([&] {
    for (int i = 0; i < kSent; ++i) SendMessage(main, WM_APP, 0, 0);
  });
  out.push_back({"sent messages", kSent / sent, "msg/s"});

  // Ten timers over 100 s of virtual time.
  for (UINT_PTR id = 1; id <= 10; ++id) SetTimer(main, id, static_cast<UINT>(90 + id * 10), nullptr);
  // Drops the WM_APP messages counted above; only ticks may enter the rate.
  g_handled = 0;
  // The periods run from 90 + 1 * 10 = 100 ms to 190 ms, so the fastest timer alone is due 1000
  // times in these 100000 ms.
  double timers = bench::Seconds([] { RunFor(100000); });
  out.push_back({"timer ticks fired (virtual clock)", g_handled / timers, "tick/s"});
  ResetWindowSystem();
}

ZORBY_BENCH(window_repaint) {
  HWND main = SetUpMainWindow();
  // A tree like the client's: 4 rows of 6 children, each with 2 children.
  for (int i = 0; i < 24; ++i) {
    // Child 13 lands in column 1, row 2, at x = 40, y = 140.
    HWND child = CreateWindowEx(0, u"BenchWnd", u"", WS_CHILD | WS_VISIBLE, (i % 6) * 40, (i / 6) * 70, 40,
                                70, main, nullptr, nullptr, nullptr);
    for (int j = 0; j < 2; ++j) {
      CreateWindowEx(0, u"BenchWnd", u"", WS_CHILD | WS_VISIBLE, 5, 5 + j * 30, 30, 25, child, nullptr,
                     nullptr, nullptr);
    }
  }
  PumpMessages();
  constexpr int kRounds = 2000;
  double seconds = bench::Seconds([&] {
    for (int i = 0; i < kRounds; ++i) {
      InvalidateRect(main, nullptr, TRUE);
      PumpMessages();
    }
  });
  // The tree is 1 main window, 24 children and 48 grandchildren, hence 73; the result is
  // microseconds per round.
  out.push_back({"repaint 73 windows filling 240x320 (erase+paint)", seconds / kRounds * 1e6, "us"});
  ResetWindowSystem();
}
