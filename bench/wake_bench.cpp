// What a chat user feels, measured end to end on loopback with the real main
// window (headless, real clock), nothing driven by hand: the time from the
// first byte of a burst to the client's answer to a PING sent after it and
// to the first frame that shows a line of it, and
// the time from one peer's message to its painted frame and to the PONG of a
// PING sent with it. Plus one settings read of each kind, as every line pays
// them.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "backend/headless/headless_backend.h"
#include "base/app_state.h"
#include "bench.h"
#include "bench_home.h"
#include "core/main_window.h"
#include "platform/paths.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "scrollback/color_edit_state.h"
#include "session/connection.h"
#include "storage/config.h"
#include "support/scripted_server.h"

namespace {

using namespace platform;
using Steady = std::chrono::steady_clock;

constexpr int kConnectCommand = 40008;
constexpr int kBurstLines = 100000;
constexpr int kRounds = 25;
// Bounds: nothing here may run away on a broken build.
constexpr auto kGiveUp = std::chrono::seconds(60);

std::size_t StatusLines() {
  ColorEditState* st = ColorEdit_State(App().hwndText, u"bench");
  return st ? st->lines.LineCount() : 0;
}

// The headless screen, noting when a frame with more status lines than
// `waitFor` was presented.
class StampingBackend : public HeadlessBackend {
 public:
  StampingBackend() : HeadlessBackend(240, 320, HeadlessBackend::Clock::Real) {}
  void Present(const Surface& screen) override {
    HeadlessBackend::Present(screen);
    if (waitFor != 0 && StatusLines() >= waitFor && !painted) {
      painted = true;
      paintedAt = Steady::now();
    }
  }
  std::size_t waitFor = 0;
  bool painted = false;
  Steady::time_point paintedAt;
};

// A started client connected to a scripted server, logged in.
struct Client {
  explicit Client(BenchHome&) {
    ResetAppState();
    auto backend = std::make_unique<StampingBackend>();
    screen = backend.get();
    SetBackend(std::move(backend));
    RegisterBuiltInResources();
    RegTworzKlucz();
    RegZapiszLONG(u"splashscr", 0);
    RegZapiszLONG(u"tstamps", 0);
    RegZapiszMsg(u"nick", u"bench", 120);
    RegZapiszLONG(u"server", 0);
    std::ofstream(DataDir() + "/servers.txt", std::ios::binary)
        << "Local\t127.0.0.1\t" << server.port() << "\t\r\n";
    MyRegisterClass(nullptr, u"ZORBY");
    CreateWindowEx(0, u"ZORBY", u"Zorby", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                   CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    PumpMessages();
    SendMessage(App().hwndMain, WM_COMMAND, kConnectCommand, 0);
    PumpMessages();
    ok = App().socket != -1 && server.Accept(3000);
    if (ok) server.ReadLines(2, 3000);
    // Let the first tick of timer 1 pass, as on a connection that has been idle.
    RunFor(1100);
  }
  ~Client() {
    if (App().socket != -1) WSzamknij(App().socket);
    ResetWindowSystem();
    ResetAppState();
  }
  // Runs the client until done() or the bound.
  template <typename Done>
  bool RunUntil(Done done) {
    const auto end = Steady::now() + kGiveUp;
    while (!done()) {
      if (Steady::now() > end) return false;
      RunFor(1);
    }
    return true;
  }

  scripted::Server server;
  StampingBackend* screen = nullptr;
  bool ok = false;
};

std::string Privmsg(int i) {
  std::string line = ":peer!user@peer.example PRIVMSG #bench :message " + std::to_string(i) + " ";
  line.resize(98, 'x');
  return line + "\r\n";
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const std::size_t at = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
  return v[at];
}

}  // namespace

ZORBY_BENCH(wake_burst_to_pong) {
  BenchHome home;
  Client client(home);
  if (!client.ok) return;
  std::string burst;
  for (int i = 0; i < kBurstLines; ++i) burst += Privmsg(i);
  burst += "PING :burst-done\r\n";
  std::atomic<bool> answered{false};
  double seconds = 0;
  // The first screen: the first frame presented with a line of the burst.
  client.screen->waitFor = StatusLines() + 1;
  client.screen->painted = false;
  Steady::time_point start;
  std::thread peer([&] {
    start = Steady::now();
    client.server.Send(burst);
    std::string got;
    while (got.find("PONG :burst-done") == std::string::npos && Steady::now() - start < kGiveUp)
      got += client.server.ReadLines(1, 1000);
    seconds = std::chrono::duration<double>(Steady::now() - start).count();
    answered = true;
  });
  client.RunUntil([&] { return answered.load(); });
  peer.join();
  out.push_back({"100,000 PRIVMSG lines, first byte to PONG", seconds * 1e3, "ms"});
  out.push_back({"100,000 PRIVMSG lines, first byte to PONG", kBurstLines / seconds, "lines/s"});
  if (client.screen->painted) {
    out.push_back({"100,000 PRIVMSG lines, first byte to the first frame showing one",
                   std::chrono::duration<double, std::milli>(client.screen->paintedAt - start).count(),
                   "ms"});
  }
}

ZORBY_BENCH(wake_message_latency) {
  BenchHome home;
  Client client(home);
  if (!client.ok) return;
  std::mt19937 random(18);
  // Moments spread over a whole period of timer 1.
  std::uniform_int_distribution<int> gap(0, 999);
  std::vector<double> toPong, toFrame;
  for (int round = 0; round < kRounds; ++round) {
    // A quiet moment of the client's own, then the peer speaks.
    const auto quietUntil = Steady::now() + std::chrono::milliseconds(gap(random));
    client.RunUntil([&] { return Steady::now() >= quietUntil; });
    client.screen->waitFor = StatusLines() + 1;
    client.screen->painted = false;
    std::atomic<bool> answered{false};
    Steady::time_point sent, ponged;
    std::thread peer([&] {
      sent = Steady::now();
      client.server.Send(Privmsg(round) + "PING :r" + std::to_string(round) + "\r\n");
      client.server.ReadLines(1, 5000);
      ponged = Steady::now();
      answered = true;
    });
    client.RunUntil([&] { return answered.load() && client.screen->painted; });
    peer.join();
    toPong.push_back(std::chrono::duration<double, std::milli>(ponged - sent).count());
    toFrame.push_back(std::chrono::duration<double, std::milli>(client.screen->paintedAt - sent).count());
  }
  out.push_back({"one message: to its PONG, median", Percentile(toPong, 0.5), "ms"});
  out.push_back({"one message: to its PONG, p99", Percentile(toPong, 0.99), "ms"});
  out.push_back({"one message: to its painted frame, median", Percentile(toFrame, 0.5), "ms"});
  out.push_back({"one message: to its painted frame, p99", Percentile(toFrame, 0.99), "ms"});
}

ZORBY_BENCH(wake_settings_reads) {
  BenchHome home;
  RegTworzKlucz();
  constexpr int kReads = 200000;
  const double number = bench::Seconds([] {
    for (int i = 0; i < kReads; ++i) (void)RegCzytajLONG(i % 2 ? u"tstamps" : u"logchan");
  });
  std::u16string text;
  const double list = bench::Seconds([&] {
    for (int i = 0; i < kReads; ++i) RegCzytajMsg(u"hlights", text, 2002);
  });
  out.push_back({"RegCzytajLONG, one read", number / kReads * 1e9, "ns"});
  out.push_back({"RegCzytajMsg, one read", list / kReads * 1e9, "ns"});
}
