// Formatted lines in the scrollback: what a coloured line costs to add, to
// paint and to keep beside a plain one, the worst case of a line that is
// all codes, and the link finder on long and hostile lines.
#include <malloc.h>

#include <string>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "base/links.h"
#include "bench.h"
#include "bench_home.h"
#include "platform/window.h"
#include "scrollback/color_edit.h"
#include "scrollback/line_store.h"
#include "storage/config.h"

namespace {

using namespace platform;

// A chat line as a client colouring its nicks sends it.
std::u16string ColouredLine(int i) {
  // Each literal is split right after \x03 because a hex escape takes every hex digit that
  // follows: unsplit, "\x0304a" would be read as one escape and swallow the colour number and the
  // first letter of the nick.
  static const char16_t* texts[] = {
      u"[12:34] <\x03"
      u"04alice\x03> did anyone try the \x02new\x02 build on the handheld yet?",
      u"[12:34] <\x03"
      u"12bob\x03> yes, see https://example.org/zorby/build for the notes",
      u"[12:34] * \x03"
      u"06carol\x03 waves",
      u"[12:34] <\x03"
      u"03dave\x03> a \x1Fsomewhat\x1F longer line that will certainly need to be wrapped into "
      u"two or three rows on a 240 pixel wide screen",
  };
  return texts[i % 4];
}

// 2,000 codes: every character in a colour and face of its own.
std::u16string AllCodes() {
  std::u16string line;
  // A pass appends 12 units, of which x, y, z and the space are text, so 500 passes give 2,000
  // characters. The two colour digits follow i: i = 37 writes 7,3.
  for (int i = 0; i < 500; ++i) {
    line += u"\x03";
    line += static_cast<char16_t>(u'0' + i % 10);
    line += u",";
    line += static_cast<char16_t>(u'0' + (i / 10) % 10);
    line +=
        u"\x02x\x1D"
        u"y\x16z \x0F";
  }
  return line;
}

struct Scene {
  // Declared first, so it is destroyed last: ResetWindowSystem in the destructor runs while the
  // home still exists.
  BenchHome home;
  HWND host = nullptr;
  HWND view = nullptr;

  Scene() {
    InstallHeadlessBackend(240, 320);
    ResetAppState();
    RegTworzKlucz();
    // Zero keeps every line, so the heap figures divide by lines that are all still stored. It has
    // to follow RegTworzKlucz, since the write fails quietly without the key.
    RegZapiszLONG(u"maxlines", 0);
    DomyslneKolory(App().colours);
    RegisterColorEdit();
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = u"FormatBenchHost";
    RegisterClass(&wc);
    host = CreateWindowEx(0, u"FormatBenchHost", u"", WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr, nullptr,
                          nullptr);
    view = CreateWindowEx(WS_EX_CLIENTEDGE, kColorEditClass, u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 17,
                          240, 248, host, nullptr, nullptr, nullptr);
  }
  ~Scene() { ResetWindowSystem(); }

  void Add(const std::u16string& line) {
    // SendMessage returns only once the view has handled the line, so a temporary string may be
    // passed in.
    SendMessage(view, UM_ADDLINE, App().colours[COL_NORMAL], reinterpret_cast<LPARAM>(line.c_str()));
  }
};

}  // namespace

ZORBY_BENCH(format_lines) {
  Scene s;
  // The timed adds take the view from 1,000 to 3,000 lines. Pumping first keeps the fill's pending
  // work off the clock.
  for (int i = 0; i < 1000; ++i) s.Add(ColouredLine(i));
  PumpMessages();
  constexpr int kAdd = 2000;
  const double add = bench::Seconds([&] {
    for (int i = 0; i < kAdd; ++i) s.Add(ColouredLine(i));
    // Inside the timing, so work the adds left queued is charged to them.
    PumpMessages();
  });
  out.push_back({"add one coloured line at 3k lines", add * 1e6 / kAdd, "us"});
  constexpr int kPaint = 300;
  const double paint = bench::Seconds([&] {
    for (int i = 0; i < kPaint; ++i) {
      s.Add(ColouredLine(i));
      // Paints at once; otherwise the invalidations of several adds would merge into one paint.
      UpdateWindow(s.view);
    }
  });
  out.push_back({"add and paint one coloured line", paint * 1e6 / kPaint, "us"});

  constexpr int kLines = 100000;
  malloc_trim(0);
  // uordblks counts bytes in use, so temporaries already freed by the second reading drop out of
  // the difference.
  const struct mallinfo2 before = mallinfo2();
  for (int i = 0; i < kLines; ++i) s.Add(ColouredLine(i));
  PumpMessages();
  const struct mallinfo2 after = mallinfo2();
  out.push_back({"heap per stored coloured line (3 to 5 spans, 70 chars of text)",
                 static_cast<double>(after.uordblks - before.uordblks) / kLines, "bytes"});
}

ZORBY_BENCH(format_worst_case) {
  Scene s;
  const std::u16string line = AllCodes();
  constexpr int kAdd = 200;
  const double add = bench::Seconds([&] {
    for (int i = 0; i < kAdd; ++i) s.Add(line);
    PumpMessages();
  });
  out.push_back({"add one line of 2,000 codes", add * 1e6 / kAdd, "us"});
  constexpr int kPaint = 50;
  const double paint = bench::Seconds([&] {
    for (int i = 0; i < kPaint; ++i) {
      s.Add(line);
      UpdateWindow(s.view);
    }
  });
  out.push_back({"add and paint one line of 2,000 codes", paint * 1e6 / kPaint, "us"});
  // A bare list without a window, alive across both readings so that what it holds is counted.
  LineList list;
  malloc_trim(0);
  const struct mallinfo2 before = mallinfo2();
  for (int i = 0; i < 1000; ++i) ColorEdit_AddLine(list, line, 0);
  const struct mallinfo2 after = mallinfo2();
  out.push_back({"heap per stored line of 2,000 codes (2,000 chars of text)",
                 static_cast<double>(after.uordblks - before.uordblks) / 1000, "bytes"});
}

ZORBY_BENCH(links_find) {
  // Returns nanoseconds per UTF-16 unit: 0.002 s for 20 runs over 10,000 units gives 10.
  const auto perChar = [](const std::u16string& text) {
    constexpr int kRuns = 20;
    std::size_t found = 0;
    const double seconds = bench::Seconds([&] {
      for (int i = 0; i < kRuns; ++i) found += FindLinks(text).size();
    });
    static volatile std::size_t sink = 0;  // keeps the calls from being dropped
    sink = sink + found;
    return seconds * 1e9 / (kRuns * static_cast<double>(text.size()));
  };
  std::u16string address = u"http://x.org/";
  // The prefix has 13 characters, so 9,987 are appended.
  address.append(10000 - address.size(), u'a');
  out.push_back({"find links: one 10,000-char address", perChar(address), "ns/char"});
  for (const std::u16string piece : {u"http://", u"(http://", u"www.", u"#.", u"http://)", u"(((("}) {
    // Linear work gives about the same figure at both lengths, quadratic work one ten times
    // larger.
    for (std::size_t length : {10000u, 100000u}) {
      std::u16string line;
      while (line.size() < length) line += piece;
      std::string name(piece.begin(), piece.end());
      out.push_back({"find links: \"" + name + "\" repeated to " + std::to_string(length / 1000) + "k chars",
                     perChar(line), "ns/char"});
    }
  }
}
