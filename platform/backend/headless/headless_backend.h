// The screen in memory: for tests (virtual clock) and for scripted runs
// without a display (real clock).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  enum class Clock { Virtual, Real };
  // Called by WaitEvent when no pushed event is waiting; it may wait up to
  // timeoutMs (negative: as long as it likes) and returns true with an event,
  // false when the time passed without one.
  using EventSource = std::function<bool(InputEvent& out, int timeoutMs)>;

  explicit HeadlessBackend(int width = 240, int height = 320, Clock clock = Clock::Virtual);

  SIZE ScreenSize() const override;
  void Present(const Surface& screen) override;
  // Virtual clock with nothing queued and no source: the clock jumps by
  // timeoutMs and false is returned; waiting forever throws std::logic_error
  // (a test that would hang).
  bool WaitEvent(InputEvent& out, int timeoutMs) override;
  // With sockets: pushed input first, then a readable socket (looked at
  // without waiting), then the source or the clock. The virtual clock never
  // waits for a socket in real time: a socket that is not readable when the
  // wait begins lets the clock jump as before, which keeps tests
  // deterministic once their data has arrived. The real clock waits on the
  // sockets for the time given.
  bool WaitEventOrSocket(InputEvent& out, int timeoutMs, std::span<const int> sockets) override;
  std::uint64_t NowMs() const override;
  // Lets ms pass for an event source: the virtual clock jumps; the real one
  // waits, ending early when a socket of the current wait becomes readable.
  void PassTime(std::uint64_t ms);
  void SetClipboardText(const std::u16string& text) override;
  std::u16string GetClipboardText() const override;
  // A silent device: the samples are counted and dropped. With the audio made
  // unavailable (SetAudioAvailable(false)) it refuses them, as a machine
  // without a sound device does.
  bool PlaySamples(std::vector<std::int16_t> samples) override;
  void SetAudioAvailable(bool available) { audioAvailable_ = available; }

  void Push(InputEvent e);
  void SetEventSource(EventSource source);
  void AdvanceClock(std::uint64_t ms);  // virtual clock only
  void Resize(int width, int height);   // also queues a Resize event

  const Surface& LastPresented() const { return lastPresented_; }
  int PresentCount() const { return presentCount_; }
  std::size_t SamplesPlayed() const { return samplesPlayed_; }
  Clock clock() const { return clock_; }

 private:
  int width_;
  int height_;
  Clock clock_;
  std::uint64_t virtualNow_ = 0;
  std::uint64_t realStart_ = 0;
  std::deque<InputEvent> queue_;
  EventSource source_;
  std::vector<int> waitSockets_;  // while the source is asked inside WaitEventOrSocket
  Surface lastPresented_;
  int presentCount_ = 0;
  std::u16string clipboard_;
  std::size_t samplesPlayed_ = 0;
  bool audioAvailable_ = true;
};

// Installs a fresh headless backend and returns it (tests call this first).
HeadlessBackend& InstallHeadlessBackend(int width = 240, int height = 320,
                                        HeadlessBackend::Clock clock = HeadlessBackend::Clock::Virtual);

}  // namespace platform
