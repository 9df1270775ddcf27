// What cutting, tokenising and routing received text costs per line, the
// handlers left out (each route only counts its lines).
#include <string>
#include <vector>

#include "bench.h"
#include "platform/textconv.h"
#include "protocol/dispatcher.h"
#include "protocol/framing.h"

namespace {

long g_lines = 0;
int Count(const InboundContext&) {
  ++g_lines;
  return 1;
}

// A burst as a busy channel sends it, cut into 1024-byte receives.
std::vector<std::u16string> Receives(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    switch (i % 4) {
      case 0:
        text +=
            ":nick" + std::to_string(i % 97) + "!u@host.example PRIVMSG #chan :some ordinary chat text\r\n";
        break;
      case 1:
        text += ":srv.example 353 me = #chan :@op +voice nick1 nick2 nick3 nick4\r\n";
        break;
      case 2:
        text += ":nick!u@host JOIN :#chan\r\n";
        break;
      default:
        text += "PING :srv.example\r\n";
        break;
    }
  }
  std::vector<std::u16string> out;
  for (std::size_t at = 0; at < text.size(); at += 1024)
    out.push_back(platform::FromUtf8(text.substr(at, 1024)));
  return out;
}

}  // namespace

ZORBY_BENCH(framing) {
  constexpr int kLines = 200000;
  const auto receives = Receives(kLines);
  for (int r = 0; r < static_cast<int>(Route::Count); ++r)
    SetInboundHandlerForTest(static_cast<Route>(r), Count);
  ResetFraming();
  g_lines = 0;
  std::u16string buffer;
  const double s = bench::Seconds([&] {
    for (const auto& chunk : receives) {
      buffer += chunk;
      przetwarzaj(nullptr, nullptr, nullptr, -1, buffer);
    }
  });
  ResetInboundHandlersForTest();
  out.push_back({"framing + tokenizer + routing", g_lines / s, "lines/s"});
}
