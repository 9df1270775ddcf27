// Searching a full store: 100,000 chat lines of about 70 characters, a word
// found in 1% of them and one found in none, in one-byte and in UTF-16 lines.
#include <algorithm>
#include <string>

#include "bench.h"
#include "platform/textconv.h"
#include "scrollback/find.h"
#include "scrollback/line_store.h"

namespace {

constexpr int kLines = 100000;

// ~70 characters; every hundredth line holds "Zorby". `wide` puts one
// character beyond U+00FF in each line, so the store keeps it as UTF-16.
std::u16string ChatLine(int i, bool wide) {
  static const char16_t* texts[] = {
      u"<alice> did anyone try the new build on the handheld yet today?",
      u"<bob> yes, it connects fine and the scrollback is smooth now",
      u"* carol waves at everybody in the channel and goes for a coffee",
      u"<dave> a somewhat longer line that will need to be wrapped on it",
  };
  std::u16string line = u"[12:" + platform::FromUtf8(std::to_string(i % 60)) + u"] ";
  line += texts[i % 4];
  if (i % 100 == 42) line.replace(line.size() - 6, 5, u"ZORBY");
  if (wide) line += u" \u2014";
  return line;
}

double MillisToSearch(const LineList& lines, std::u16string_view text, std::size_t& found) {
  FindState find;
  // The best of a few runs: the figure is the loop's, not the machine's noise.
  double best = 1e9;
  for (int run = 0; run < 5; ++run) {
    const bench::Timing t = bench::Timed([&] { found = Find_Start(find, lines, text); });
    best = std::min(best, t.cpu);
  }
  return best * 1e3;
}

}  // namespace

ZORBY_BENCH(find) {
  for (bool wide : {false, true}) {
    LineList lines;
    for (int i = 0; i < kLines; ++i) ColorEdit_AddLine(lines, ChatLine(i, wide), 0);
    const std::string kind = wide ? " (UTF-16 lines)" : " (one-byte lines)";
    std::size_t found = 0;
    const double hit = MillisToSearch(lines, u"zorby", found);
    out.push_back({"search 100k lines, word in 1%" + kind, hit, "ms"});
    out.push_back({"  matches found" + kind, static_cast<double>(found), "matches"});
    const double miss = MillisToSearch(lines, u"nowhere", found);
    out.push_back({"search 100k lines, no match" + kind, miss, "ms"});
    const double common = MillisToSearch(lines, u"e", found);
    out.push_back({"search 100k lines, one common letter" + kind, common, "ms"});
    out.push_back({"  matches found" + kind, static_cast<double>(found), "matches"});
    ColorEdit_DeleteAllLines(lines);
  }
}
