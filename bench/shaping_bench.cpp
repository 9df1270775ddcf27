// Shaped text at its worst: a run of combining marks, long mixed-direction
// lines, emoji sequences; each measured and drawn with the 13-pixel font.
#include <string>
#include <vector>

#include "bench.h"
#include "bench_canvas.h"
#include "platform/gdi.h"

using namespace platform;

namespace {

// Microseconds for one measure and one draw of the text, each of a text not
// seen before (a changing last unit defeats the shaped-text cache).
double MicrosPerLine(BenchCanvas& c, std::u16string text, int rounds) {
  std::vector<int> dx(text.size());
  int fit = 0;
  SIZE size;
  const double seconds = bench::Seconds([&] {
    for (int i = 0; i < rounds; ++i) {
      text.back() = static_cast<char16_t>(u'a' + i % 26);
      GetTextExtentExPoint(c.dc, text.c_str(), static_cast<int>(text.size()), 240, &fit, dx.data(), &size);
      ExtTextOut(c.dc, 0, 100, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    }
  });
  return seconds * 1e6 / rounds;
}

}  // namespace

ZORBY_BENCH(text_shaping) {
  BenchCanvas c;
  std::u16string marks = u"a";
  for (int i = 0; i < 10000; ++i) marks.push_back(static_cast<char16_t>(0x0300 + i % 0x70));
  marks.push_back(u'x');
  out.push_back({"shaping: 10,000 combining marks, measure + draw", MicrosPerLine(c, marks, 20), "us"});

  std::u16string mixed;
  while (mixed.size() < 2000)
    mixed += u"see http://x.y/\u05D0\u05D1?q=12 \u0633\u0644\u0627\u0645 3.5% \u202Eab ";
  out.push_back(
      {"shaping: 2,000-unit mixed-direction line, measure + draw", MicrosPerLine(c, mixed, 50), "us"});

  std::u16string emoji;
  for (int i = 0; i < 20; ++i)
    emoji += u"\U0001F1EB\U0001F1F7\U0001F44D\U0001F3FD\U0001F469\u200D\U0001F467 ";
  out.push_back(
      {"shaping: 20 x (flag, skin tone, ZWJ pair), measure + draw", MicrosPerLine(c, emoji, 200), "us"});

  const std::u16string arabic =
      u"[12:34] <someone> \u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A "
      u"\u0627\u0644\u0642\u0646\u0627\u0629 42 !";
  out.push_back({"shaping: chat line with Arabic, measure + draw", MicrosPerLine(c, arabic, 2000), "us"});
}
