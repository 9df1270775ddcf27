// A small thread that waits on the sockets the message loop watches and
// wakes SDL's event wait with one event when one of them becomes readable:
// SDL cannot wait on descriptors of its own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace platform {

class SocketWatcher {
 public:
  // wakeEvent: the SDL event type pushed when a socket is ready.
  explicit SocketWatcher(Uint32 wakeEvent);
  ~SocketWatcher();
  SocketWatcher(const SocketWatcher&) = delete;
  SocketWatcher& operator=(const SocketWatcher&) = delete;

  // Watches fds until one is readable or closed, then pushes one wake event
  // and watches nothing until the next call; an empty list stops watching.
  // Returns false when the thread could not start (nothing is watched then).
  bool Watch(std::span<const int> fds);

 private:
  bool Start();
  void Run();
  void Poke();

  Uint32 wakeEvent_;
  std::mutex mutex_;
  std::vector<int> fds_;
  bool armed_ = false;
  bool stop_ = false;
  std::uint64_t generation_ = 0;  // bumped by every change of what is watched
  int pokeFd_ = -1;               // an eventfd that interrupts the thread's wait
  std::thread thread_;
};

}  // namespace platform
