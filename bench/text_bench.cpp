// Text measuring and drawing speed with the scrollback's 13-pixel font.
#include <chrono>
#include <string>
#include <vector>

#include "bench.h"
#include "bench_canvas.h"
#include "platform/gdi.h"

using namespace platform;

namespace {

const std::u16string kLine =
    u"[12:34] <somebody> the quick brown fox jumps over the lazy dog, again and again";

// Runs fn in batches until about `budget` seconds passed; returns calls per second.
template <typename F>
double CallsPerSecond(F&& fn, double budget = 0.6) {
  long calls = 0;
  const double seconds = bench::Seconds([&] {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < budget) {
      for (int i = 0; i < 200; ++i) fn();
      calls += 200;
    }
  });
  return calls / seconds;
}

}  // namespace

ZORBY_BENCH(text) {
  BenchCanvas c;
  const int n = static_cast<int>(kLine.size());
  std::vector<int> dx(kLine.size());
  int fit = 0;
  SIZE size;
  const double measures =
      CallsPerSecond([&] { GetTextExtentExPoint(c.dc, kLine.c_str(), n, 240, &fit, dx.data(), &size); });
  out.push_back({"text: characters measured (GetTextExtentExPoint)", measures * n, "chars/s"});

  const double draws =
      CallsPerSecond([&] { ExtTextOut(c.dc, 0, 100, 0, nullptr, kLine.c_str(), 40, nullptr); });
  out.push_back({"text: characters drawn (ExtTextOut, 13 px)", draws * 40, "chars/s"});

  // A full 240 x 320 screen: 24 rows of 13 pixels, one text call per row.
  const double screens = CallsPerSecond(
      [&] {
        for (int row = 0; row < 24; ++row)
          ExtTextOut(c.dc, 0, row * 13, 0, nullptr, kLine.c_str(), 40, nullptr);
      },
      0.6);
  out.push_back({"text: 240x320 screen of text (24 rows)", 1000.0 / screens, "ms"});

  const double creates = CallsPerSecond([&] {
    LOGFONT lf;
    lf.lfHeight = 13;
    HFONT f = CreateFontIndirect(&lf);
    DeleteObject(f);
  });
  out.push_back({"text: CreateFontIndirect + DeleteObject (cached face)", creates, "calls/s"});
}

// The first sight of characters no face has: each costs a fallback search.
ZORBY_BENCH(text_fallback) {
  BenchCanvas c;
  std::u16string missing;
  for (char16_t u = 0xE000; u < 0xE000 + 200; ++u) missing.push_back(u);  // private use: in no installed face
  SIZE size;
  const double seconds = bench::Seconds([&] { GetTextExtentPoint32(c.dc, missing.c_str(), 200, &size); });
  out.push_back({"text: first measure of a character no face has", seconds * 1e6 / 200, "us/char"});
}
