// How soon SDL's event wait ends when a watched socket becomes readable: the
// watcher thread's wake-up event, on SDL's dummy video driver (no display).
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "backend/sdl/sdl_backend.h"
#include "bench.h"

namespace {

using Steady = std::chrono::steady_clock;
constexpr int kRounds = 200;

}  // namespace

ZORBY_BENCH(sdl_socket_wake) {
  // The last argument 0 keeps a driver already named in the environment. Both must be set before
  // Create, as SDL looks at them when it starts.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string error;
  auto sdl = platform::SdlBackend::Create(240, 320, 1, error);
  int pair[2];
  if (!sdl || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) return;
  platform::InputEvent e;
  // Empties the queue of start-up events, which could otherwise end the first timed wait early.
  while (sdl->WaitEvent(e, 0)) {
  }
  std::vector<double> wake;
  for (int round = 0; round < kRounds; ++round) {
    const int fds[] = {pair[0]};
    // Written by the peer thread and read here only after join, which orders the two accesses.
    Steady::time_point sent;
    std::thread peer([&] {
      // Gives this thread time to enter the wait before the byte arrives.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      sent = Steady::now();
      (void)!::write(pair[1], "x", 1);
    });
    const bool got = sdl->WaitEventOrSocket(e, 1000, fds);
    const auto woke = Steady::now();
    peer.join();
    // Takes the byte out again, or the socket would still be readable when the next round starts.
    char byte;
    (void)!::read(pair[0], &byte, 1);
    if (got) wake.push_back(std::chrono::duration<double, std::micro>(woke - sent).count());
  }
  ::close(pair[0]);
  ::close(pair[1]);
  if (wake.empty()) return;
  std::sort(wake.begin(), wake.end());
  // With all 200 rounds counted, the median is index 100 and the p99 below is index 198, the
  // second slowest.
  out.push_back({"SDL wait woken by a readable socket, median", wake[wake.size() / 2], "us"});
  out.push_back({"SDL wait woken by a readable socket, p99", wake[wake.size() * 99 / 100], "us"});
}
