// What typing costs in the input line: one keystroke into an edit field that
// already holds a long line, painted; and opening a combo box's list.
#include <string>

#include "backend/headless/headless_backend.h"
#include "bench.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

using namespace platform;

// Installs the headless backend before any window exists; controls_typing relies on this when it
// casts CurrentBackend() to HeadlessBackend.
HWND MakeHost() {
  InstallHeadlessBackend();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = u"BenchHost";
  wc.hbrBackground = GetStockBrush(WHITE_BRUSH);
  RegisterClass(&wc);
  return CreateWindowEx(0, u"BenchHost", u"", WS_VISIBLE, 0, 0, 240, 320, nullptr, nullptr, nullptr, nullptr);
}

// Only queues the character; the caller has to run PumpMessages for it to be handled.
void PushChar(HeadlessBackend& b, char16_t c) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::u16string(1, c);
  b.Push(e);
}

}  // namespace

ZORBY_BENCH(controls_typing) {
  HWND host = MakeHost();
  auto& backend = static_cast<HeadlessBackend&>(CurrentBackend());
  HWND edit = CreateWindowEx(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 280, 220,
                             20, host, nullptr, nullptr, nullptr);
  // The limit has to stay above 200, or the extra letter typed into the full line would be
  // refused.
  SendMessage(edit, EM_LIMITTEXT, 250, 0);
  // Typed text goes to the window with the focus, so without this the keys would miss the edit
  // field.
  SetFocus(edit);
  PumpMessages();
  constexpr int kKeys = 2000;
  // Each key: type one letter, then take it back, so the line stays 200 long.
  const std::u16string line(200, u'x');
  SetWindowText(edit, line.c_str());
  // An empty selection at 200 puts the caret behind the last character, so each letter is appended
  // and the backspace after it removes that same letter.
  SendMessage(edit, EM_SETSEL, 200, 200);
  PumpMessages();
  double seconds = bench::Seconds([&] {
    for (int i = 0; i < kKeys; ++i) {
      // Even steps type, odd steps erase: the length goes 200, 201, 200. An even kKeys therefore
      // ends with the line as it began.
      PushChar(backend, i % 2 ? u'\b' : u'a');
      PumpMessages();
    }
  });
  out.push_back({"keystroke into a 200-character line, painted", seconds / kKeys * 1e6, "us"});
  ResetWindowSystem();
}

ZORBY_BENCH(controls_dropdown) {
  HWND host = MakeHost();
  HWND combo = CreateWindowEx(0, WC_COMBOBOX, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 280, 220, 120,
                              host, nullptr, nullptr, nullptr);
  for (int i = 0; i < 100; ++i) {
    // The letter repeats after 26 items, so item 26 reads "history line A" again, like item 0.
    const std::u16string t = u"history line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26));
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
  }
  PumpMessages();
  constexpr int kTimes = 500;
  double seconds = bench::Seconds([&] {
    for (int i = 0; i < kTimes; ++i) {
      SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
      // Pumping after the opening and again after the closing keeps the painting of both inside
      // the measured time; one pump at the end could skip painting the open list.
      PumpMessages();
      SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
      PumpMessages();
    }
  });
  out.push_back({"open and close a 100-item combo list, painted", seconds / kTimes * 1e6, "us"});
  ResetWindowSystem();
}
