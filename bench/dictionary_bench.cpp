// The word-completion dictionary at 100,000 learnt words: what one keystroke
// costs (open dict.dat, walk the typed word, rebuild the list of completions,
// close) and what learning one sent line of 20 words costs.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench.h"
#include "bench_home.h"
#include "platform/paths.h"
#include "platform/textconv.h"
#include "storage/config.h"
#include "whisper/dictionary.h"

namespace {

constexpr int kWords = 100000;
constexpr int kWordsPerLine = 20;
constexpr int kKeystrokes = 20000;
constexpr int kLines = 500;
// The most completions the main input box asks for.
constexpr int kMaximum = 5;

// A small deterministic generator, so that every run measures the same file.
struct Random {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  std::uint32_t Below(std::uint32_t n) { return Next() % n; }
};

// Words built from syllables share prefixes as a language's words do; some
// are commands or channels.
std::u16string MakeWord(Random& r) {
  static const char* const kOnsets[] = {"b", "c", "d", "f", "g", "h",  "k",  "l",  "m",  "n",  "p",  "r",
                                        "s", "t", "v", "w", "z", "st", "tr", "ch", "sh", "pr", "gr", "bl"};
  static const char* const kVowels[] = {"a", "e", "i", "o", "u", "y", "ai", "ou", "ee", "ie"};
  std::string word;
  const std::uint32_t kind = r.Below(20);
  if (kind == 0) word = "/";
  if (kind == 1) word = "#";
  const std::uint32_t syllables = 1 + r.Below(4);
  for (std::uint32_t i = 0; i < syllables; ++i) {
    word += kOnsets[r.Below(std::size(kOnsets))];
    word += kVowels[r.Below(std::size(kVowels))];
  }
  if (r.Below(3) == 0) word += "nrstlk"[r.Below(6)];
  if (r.Below(8) == 0) word += std::to_string(r.Below(100));
  return std::u16string(word.begin(), word.end());
}

std::vector<std::u16string> DistinctWords(Random& r, int count, std::set<std::u16string>& seen) {
  std::vector<std::u16string> words;
  while (static_cast<int>(words.size()) < count) {
    std::u16string w = MakeWord(r);
    if (w.size() >= kDictMinWord && seen.insert(w).second) words.push_back(std::move(w));
  }
  return words;
}

std::u16string LineOf(const std::vector<std::u16string>& words, std::size_t from) {
  std::u16string line;
  for (std::size_t i = from; i < from + kWordsPerLine && i < words.size(); ++i) {
    if (!line.empty()) line += u' ';
    line += words[i];
  }
  return line;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

}  // namespace

ZORBY_BENCH(dictionary) {
  BenchHome home;
  RegTworzKlucz();
  DbTworzSlownik(1);
  Random r{20240601u};
  std::set<std::u16string> seen;
  const std::vector<std::u16string> words = DistinctWords(r, kWords, seen);

  const bench::Timing build = bench::Timed([&] {
    for (std::size_t i = 0; i < words.size(); i += kWordsPerLine) DbDodajLinie(LineOf(words, i));
  });
  const std::string path = platform::ToUtf8(DictFilePath());
  out.push_back({"building: 100,000 words learnt, 20 a line", build.cpu, "s cpu"});
  out.push_back(
      {"dict.dat with 100,000 words", static_cast<double>(std::filesystem::file_size(path)) / 1024.0, "KiB"});

  // Keystrokes: every prefix of randomly chosen stored words, as typed.
  std::vector<std::u16string> typed;
  while (static_cast<int>(typed.size()) < kKeystrokes) {
    const std::u16string& w = words[r.Below(kWords)];
    for (std::size_t n = 1; n <= w.size() && static_cast<int>(typed.size()) < kKeystrokes; ++n) {
      typed.push_back(w.substr(0, n));
    }
  }
  CompletionList list;
  std::vector<double> eachWall;
  std::vector<double> eachCpu;
  eachWall.reserve(typed.size());
  eachCpu.reserve(typed.size());
  std::size_t listed = 0;
  const bench::Timing keys = bench::Timed([&] {
    for (const std::u16string& t : typed) {
      const bench::Timing one = bench::Timed([&] { DbLookup(list, t, kMaximum, u"DbMonitorujSlowo"); });
      eachWall.push_back(one.wall);
      eachCpu.push_back(one.cpu);
      listed += list.words.size();
    }
  });
  out.push_back({"keystroke: lookup + list rebuild, max 5 (mean)", keys.cpu / kKeystrokes * 1e6, "us cpu"});
  out.push_back({"keystroke: lookup + list rebuild, max 5 (mean)", keys.wall / kKeystrokes * 1e6, "us wall"});
  out.push_back({"keystroke: 99th percentile", Percentile(eachCpu, 0.99) * 1e6, "us cpu"});
  out.push_back({"keystroke: 99th percentile", Percentile(eachWall, 0.99) * 1e6, "us wall"});
  // The wall figure of the slowest one includes the machine's other work.
  out.push_back({"keystroke: slowest", Percentile(eachCpu, 1.0) * 1e6, "us cpu"});
  out.push_back({"keystroke: slowest", Percentile(eachWall, 1.0) * 1e6, "us wall"});
  out.push_back({"keystroke: completions listed (mean)", static_cast<double>(listed) / kKeystrokes, "rows"});

  // Sent lines of 20 words: new words (each appends a chain) and known ones.
  const std::vector<std::u16string> fresh = DistinctWords(r, kLines * kWordsPerLine, seen);
  const bench::Timing learnNew = bench::Timed([&] {
    for (std::size_t i = 0; i < fresh.size(); i += kWordsPerLine) DbDodajLinie(LineOf(fresh, i));
  });
  out.push_back({"learning a 20-word line of new words", learnNew.cpu / kLines * 1e3, "ms cpu"});
  out.push_back({"learning a 20-word line of new words", learnNew.wall / kLines * 1e3, "ms wall"});
  const bench::Timing learnKnown = bench::Timed([&] {
    for (int i = 0; i < kLines; ++i) DbDodajLinie(LineOf(words, r.Below(kWords - kWordsPerLine)));
  });
  out.push_back({"learning a 20-word line of known words", learnKnown.cpu / kLines * 1e3, "ms cpu"});
  out.push_back({"learning a 20-word line of known words", learnKnown.wall / kLines * 1e3, "ms wall"});
}
